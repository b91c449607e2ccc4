#include "program/entrees.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace fm {

std::optional<Rejeu> lire_fichier_rejeu(const std::string& chemin, std::string& erreur) {
    // Far more than any session's keys: a larger file is no replay.
    constexpr std::streamsize TAILLE_MAX = 64 << 20;
    std::ifstream f(chemin, std::ios::binary);
    if (!f) {
        erreur = "cannot read " + chemin + ": " + std::strerror(errno ? errno : EIO);
        return std::nullopt;
    }
    std::string texte(static_cast<std::size_t>(TAILLE_MAX) + 1, '\0');
    f.read(texte.data(), TAILLE_MAX + 1);
    if (f.bad()) {
        erreur = "cannot read " + chemin;
        return std::nullopt;
    }
    texte.resize(static_cast<std::size_t>(f.gcount()));
    if (static_cast<std::streamsize>(texte.size()) > TAILLE_MAX) {
        erreur = chemin + ": far too large to be a replay file";
        return std::nullopt;
    }
    std::optional<Rejeu> r = lire_rejeu(texte, erreur);
    if (!r) erreur = chemin + ": " + erreur;
    return r;
}

bool entree_parle() {
    if (isatty(STDIN_FILENO)) return false;
    char tampon[4096];
    for (int essais = 0; essais < 64; ++essais) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) return false;
        const ssize_t n = read(STDIN_FILENO, tampon, sizeof tampon);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i)
            if (tampon[i] != ' ' && tampon[i] != '\t' && tampon[i] != '\n' && tampon[i] != '\r') return true;
    }
    return false;
}

}  // namespace fm
