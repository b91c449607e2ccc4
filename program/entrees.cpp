#include "program/entrees.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "program/ecriture.hpp"

namespace fm {

std::optional<Rejeu> lire_fichier_rejeu(const std::string& chemin, std::string& erreur) {
    // Far more than any session's keys: a larger file is no replay. What is
    // read grows with the file, never to the bound at once.
    constexpr std::size_t TAILLE_MAX = 64 << 20;
    std::ifstream f(chemin, std::ios::binary);
    if (!f) {
        erreur = "cannot read " + texte_affichable(chemin) + ": " + std::strerror(errno ? errno : EIO);
        return std::nullopt;
    }
    std::string texte;
    char morceau[1 << 16];
    while (texte.size() <= TAILLE_MAX && f.read(morceau, sizeof morceau).gcount() > 0)
        texte.append(morceau, static_cast<std::size_t>(f.gcount()));
    if (f.bad()) {
        erreur = "cannot read " + texte_affichable(chemin);
        return std::nullopt;
    }
    if (texte.size() > TAILLE_MAX) {
        erreur = texte_affichable(chemin) + ": far too large to be a replay file";
        return std::nullopt;
    }
    std::optional<Rejeu> r = lire_rejeu(texte, erreur);
    if (!r) erreur = texte_affichable(chemin) + ": " + texte_affichable(erreur);
    return r;
}

}  // namespace fm
