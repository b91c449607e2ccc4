#include "display/commun/passages.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/couleurs.hpp"
#include "platform/figures.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

constexpr int CASES_X = LARGEUR / CASE_CHALEUR, CASES_Y = HAUTEUR / CASE_CHALEUR;

// Over ground only: walls, food, the nest and the ants stay as they are.
void marquer(std::uint8_t* monde, int pas, int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= LARGEUR || y >= HAUTEUR) return;
    std::uint8_t& p = monde[static_cast<std::ptrdiff_t>(y) * pas + x];
    if (p == SOL) p = c;
}

}  // namespace

std::uint8_t couleur_memoire(int mem) {
    if (mem <= 1) return 8;
    if (mem < 30) return 1;
    if (mem < 50) return 9;
    return 11;
}

std::uint8_t couleur_chaleur(int n) {
    if (n <= 0) return SOL;
    if (n < 8) return 1;     // blue
    if (n < 32) return 5;    // magenta
    if (n < 128) return 12;  // light red
    return 14;               // yellow
}

const Passages::Places& Passages::il_y_a(std::size_t k) const {
    return anneau_[(dernier_ + anneau_.size() - k) % anneau_.size()];
}

void Passages::compter(const Places& p, int pas) {
    for (std::size_t i = 1; i < p.size(); ++i) {
        const auto [x, y] = p[i];
        if (x < 0 || y < 0 || x >= LARGEUR || y >= HAUTEUR) continue;
        std::uint16_t& v = visites_[static_cast<std::size_t>(y / CASE_CHALEUR * CASES_X + x / CASE_CHALEUR)];
        v = static_cast<std::uint16_t>(v + pas);
    }
}

void Passages::noter(int nombre, std::int64_t cycle) {
    if (cycle_ >= 0 && cycle != cycle_ + 1) oublier();
    cycle_ = cycle;
    if (anneau_.empty()) {
        anneau_.resize(DUREE_CHALEUR);
        visites_.assign(static_cast<std::size_t>(CASES_X) * CASES_Y, 0);
    }
    // The oldest place gives its room to the newest.
    dernier_ = (dernier_ + 1) % anneau_.size();
    Places& p = anneau_[dernier_];
    if (nombre_ == anneau_.size()) compter(p, -1);
    else ++nombre_;
    p.resize(static_cast<std::size_t>(std::max(nombre, 0)) + 1);
    for (int i = 1; i <= nombre; ++i) {
        const LigneFourmi l = ligne_fourmi(i);
        p[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(l.x), static_cast<std::int16_t>(l.y)};
    }
    compter(p, 1);
}

void Passages::oublier() {
    anneau_.clear();
    anneau_.shrink_to_fit();
    visites_.clear();
    visites_.shrink_to_fit();
    nombre_ = dernier_ = 0;
    cycle_ = -1;
}

void Passages::dessiner_chaleur(std::uint8_t* monde, int pas) const {
    if (visites_.empty()) return;
    for (int cy = 0; cy < CASES_Y; ++cy)
        for (int cx = 0; cx < CASES_X; ++cx) {
            const std::uint8_t c = couleur_chaleur(visites_[static_cast<std::size_t>(cy * CASES_X + cx)]);
            if (c == SOL) continue;
            for (int y = cy * CASE_CHALEUR; y < (cy + 1) * CASE_CHALEUR; ++y)
                for (int x = cx * CASE_CHALEUR; x < (cx + 1) * CASE_CHALEUR; ++x) marquer(monde, pas, x, y, c);
        }
}

void Passages::dessiner_traces(std::uint8_t* monde, int pas) const {
    const std::size_t n = std::min<std::size_t>(nombre_, DUREE_TRACES);
    // The oldest first, so that the newer are drawn over them.
    for (std::size_t k = n; k-- > 0;) {
        const std::uint8_t c = k < DUREE_TRACES / 4 ? 7 : 8;
        const Places& p = il_y_a(k);
        for (std::size_t i = 1; i < p.size(); ++i) marquer(monde, pas, p[i].first, p[i].second, c);
    }
}

void dessiner_destinations(std::uint8_t* monde, int pas, int nombre, int selection) {
    for (int i = selection != 0 ? selection : 1; i <= (selection != 0 ? selection : nombre); ++i) {
        const LigneFourmi l = ligne_fourmi(i);
        if (l.num == 0 || (selection == 0 && l.etat == EtatFourmi::au_nid)) continue;
        const std::uint8_t c = couleur_memoire(l.mem);
        // Bresenham from the ant to its destination.
        int x = l.x, y = l.y;
        const int dx = std::abs(l.xdes - x), dy = -std::abs(l.ydes - y);
        const int sx = x < l.xdes ? 1 : -1, sy = y < l.ydes ? 1 : -1;
        int erreur = dx + dy;
        for (int k = 0; k <= LARGEUR + HAUTEUR; ++k) {
            marquer(monde, pas, x, y, c);
            if (x == l.xdes && y == l.ydes) break;
            const int e2 = 2 * erreur;
            if (e2 >= dy) {
                erreur += dy;
                x += sx;
            }
            if (e2 <= dx) {
                erreur += dx;
                y += sy;
            }
        }
    }
}

}  // namespace fm
