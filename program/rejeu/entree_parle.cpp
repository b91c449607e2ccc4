// Whether standard input speaks, on a system that polls its descriptors
// (the Node build has its own, program/rejeu/web/entree_node.cpp).
#include <poll.h>
#include <unistd.h>

#include "program/rejeu/entrees.hpp"

namespace fm {

Entree entree_parle() {
    if (isatty(STDIN_FILENO)) return Entree::muette;
    char tampon[4096];
    for (int essais = 0; essais < 64; ++essais) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) return Entree::muette;
        const ssize_t n = read(STDIN_FILENO, tampon, sizeof tampon);
        if (n <= 0) return Entree::muette;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = tampon[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
            return (c >= '0' && c <= '9') || c == '+' || c == '-' ? Entree::nombre : Entree::autre;
        }
    }
    return Entree::muette;
}

}  // namespace fm
