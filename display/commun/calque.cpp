#include "display/commun/calque.hpp"

#include <cstddef>

#include "platform/couleurs.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

std::vector<std::pair<int, int>> anneau() {
    // The pixels whose distance from the centre rounds to 4.
    std::vector<std::pair<int, int>> p;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int d = dx * dx + dy * dy;
            if (d >= 13 && d <= 20) p.emplace_back(dx, dy);
        }
    return p;
}

std::vector<std::pair<int, int>> marque() {
    // A cross of two diagonals, its centre left open so that what is there shows.
    std::vector<std::pair<int, int>> p;
    for (int k = 1; k <= 3; ++k) {
        p.emplace_back(k, k);
        p.emplace_back(-k, -k);
        p.emplace_back(k, -k);
        p.emplace_back(-k, k);
    }
    return p;
}

void poser(std::uint8_t* image_monde, int pas, int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= LARGEUR || y >= HAUTEUR) return;
    image_monde[static_cast<std::ptrdiff_t>(y) * pas + x] = c;
}

}  // namespace

// Light blue at the nest, light magenta lost, light cyan along a wall,
// light green remembering, and searching white as every ant in the raster.
std::uint8_t couleur_etat(EtatFourmi e) { return SERIES_ETATS[static_cast<int>(e)].couleur; }

const char* mot_etat(EtatFourmi e) { return SERIES_ETATS[static_cast<int>(e)].nom; }

const char* nom_etat(EtatFourmi e) {
    switch (e) {
    case EtatFourmi::au_nid: return "at_nest";
    case EtatFourmi::perdue: return "lost";
    case EtatFourmi::mur: return "wall";
    case EtatFourmi::memoire: return "remembering";
    case EtatFourmi::cherche: return "searching";
    }
    return "";
}

const std::vector<std::pair<int, int>>& points_anneau() {
    static const std::vector<std::pair<int, int>> p = anneau();
    return p;
}

const std::vector<std::pair<int, int>>& points_marque() {
    static const std::vector<std::pair<int, int>> p = marque();
    return p;
}

void dessiner_calque(std::uint8_t* image_monde, int pas, int nombre, bool couleurs_etat, const LigneFourmi& selection) {
    if (couleurs_etat) {
        for (int i = 1; i <= nombre; ++i) {
            const LigneFourmi l = ligne_fourmi(i);
            if (l.num == 0 || l.x < 0 || l.y < 0 || l.x >= LARGEUR || l.y >= HAUTEUR) continue;
            std::uint8_t& p = image_monde[static_cast<std::ptrdiff_t>(l.y) * pas + l.x];
            // Only where the raster shows an ant: one in the nest's ring, or
            // hidden under another, stays as it is drawn.
            if (p == FOURMI) p = couleur_etat(l.etat);
        }
    }
    if (selection.num == 0) return;
    for (auto [dx, dy] : points_marque()) poser(image_monde, pas, selection.xdes + dx, selection.ydes + dy, COULEUR_SELECTION);
    for (auto [dx, dy] : points_anneau()) poser(image_monde, pas, selection.x + dx, selection.y + dy, COULEUR_SELECTION);
}

}  // namespace fm
