#include "program/entrees.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "program/ecriture.hpp"
#include "program/lecture.hpp"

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

Entree entree_parle() {
    if (isatty(STDIN_FILENO)) return Entree::muette;
    char tampon[4096];
    for (int essais = 0; essais < 64; ++essais) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        // A timeout (0) and an error (-1) both count as silence.
        if (poll(&p, 1, 200) <= 0) return Entree::muette;
        const ssize_t n = read(STDIN_FILENO, tampon, sizeof tampon);
        if (n <= 0) return Entree::muette;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = tampon[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
            // One byte decides: "-x" is still nombre.
            return (c >= '0' && c <= '9') || c == '+' || c == '-' ? Entree::nombre : Entree::autre;
        }
    }
    return Entree::muette;
}

}  // namespace fm
