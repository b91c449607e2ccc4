/*
 * Gathers a replay's inputs: one function loads the file into memory under a size bound and hands
 * the text to lire_rejeu, the other classifies standard input by its first non-blank byte. They
 * share no state, but the second consumes the bytes it reads.
 */
#include "program/entrees.hpp"

#include <poll.h>
#include <unistd.h>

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
    // The last, short read fails yet still has a gcount, so its bytes are kept; the next read
    // yields 0 and ends the loop.
    while (texte.size() <= TAILLE_MAX && f.read(morceau, sizeof morceau).gcount() > 0)
        texte.append(morceau, static_cast<std::size_t>(f.gcount()));
    // Reaching the end sets eof and fail, not bad, so only a real read error stops here.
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
