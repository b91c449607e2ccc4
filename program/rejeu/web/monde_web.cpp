// The world picture in the WebAssembly build, which reads no PNG: --world is
// refused with the reason, before anything runs.
#include "program/rejeu/monde.hpp"

#include "program/ecriture/ecriture.hpp"

namespace fm {

std::optional<std::vector<std::uint8_t>> monde_de_png(const std::string&, const std::string& nom,
                                                      std::string& erreur) {
    erreur = texte_affichable(nom) + ": this build of the program reads no PNG picture (--world)";
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> lire_monde(const std::string& chemin, std::string& erreur) {
    return monde_de_png({}, chemin, erreur);
}

}  // namespace fm
