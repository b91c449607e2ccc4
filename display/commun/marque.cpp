#include "display/commun/marque.hpp"

#include <cstddef>
#include <cstdlib>

#include "display/commun/calque.hpp"
#include "platform/plateforme.hpp"

namespace fm {

void dessiner_marque(std::uint8_t* image, int pas, int x, int y) {
    // An ant off the world (through a gap in the wall) has no mark.
    if (x < 0 || y < 0 || x >= LARGEUR || y >= HAUTEUR) return;
    for (int dy = -RAYON_MARQUE; dy <= RAYON_MARQUE; ++dy)
        for (int dx = -RAYON_MARQUE; dx <= RAYON_MARQUE; ++dx) {
            if (std::abs(dx) != RAYON_MARQUE && std::abs(dy) != RAYON_MARQUE) continue;
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= LARGEUR || py >= HAUTEUR) continue;
            image[static_cast<std::ptrdiff_t>(py) * pas + px] = COULEUR_MARQUE;
        }
}

}  // namespace fm
