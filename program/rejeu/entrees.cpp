#include "program/rejeu/entrees.hpp"

#include <cerrno>
#include <cstring>

#include "program/ecriture/ecriture.hpp"
#include "program/ecriture/lecture.hpp"

namespace fm {

std::optional<Rejeu> lire_fichier_rejeu(const std::string& chemin, std::string& erreur) {
    // Far more than any session's keys: a larger file is no replay. What is
    // read grows with the file, never to the bound at once.
    constexpr std::size_t TAILLE_MAX = 64 << 20;
    const std::optional<std::string> texte = lire_entree(chemin, TAILLE_MAX, "a replay file", erreur);
    if (!texte) return std::nullopt;
    std::optional<Rejeu> r = lire_rejeu(*texte, erreur);
    if (!r) erreur = texte_affichable(chemin) + ": " + texte_affichable(erreur);
    return r;
}

}  // namespace fm
