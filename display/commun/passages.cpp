#include "display/commun/passages.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>

#include "platform/couleurs.hpp"
#include "platform/figures.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

constexpr int CASES_X = LARGEUR / CASE_CHALEUR, CASES_Y = HAUTEUR / CASE_CHALEUR;
// The tracks of the last RECENTES cycles are light, the older dark.
constexpr std::size_t RECENTES = DUREE_TRACES / 4;
constexpr std::uint8_t TRACE_RECENTE = 7, TRACE_ANCIENNE = 8;
// A pixel's places in the tracks, counted in one word: the newest quarter's
// in its low half, the older in its high half (neither half comes near its
// bound: DUREE_TRACES cycles of as many places as there are ants).
constexpr std::uint64_t UNE_RECENTE = 1, UNE_ANCIENNE = std::uint64_t{1} << 32;
// The layers hold 0 where they show nothing: none of their colours is the ground's.
static_assert(SOL == 0);

// Over ground only: walls, food, the nest and the ants stay as they are.
void marquer(std::uint8_t* image_monde, int pas, int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= LARGEUR || y >= HAUTEUR) return;
    std::uint8_t& p = image_monde[static_cast<std::ptrdiff_t>(y) * pas + x];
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
    // The size is added before k is taken off so that the unsigned sum cannot wrap: from slot 2 of
    // 1000, 5 cycles ago is slot 997. The ring must not be empty.
    return anneau_[(dernier_ + anneau_.size() - k) % anneau_.size()];
}

// The loops below keep the tables' addresses apart: a store of a code may
// alias anything, and the compiler would read them again at every place.
void Passages::compter(const Places& p, int pas) {
    std::uint16_t* const visites = visites_.data();
    std::uint8_t* const chaleur = chaleur_.data();
    const auto* const fin = p.data() + p.size();
    for (const auto* q = p.data() + (p.empty() ? 0 : 1); q < fin; ++q) {
        const int x = q->first, y = q->second;
        if (x < 0 || y < 0 || x >= LARGEUR || y >= HAUTEUR) continue;
        std::uint16_t& v = visites[y / CASE_CHALEUR * CASES_X + x / CASE_CHALEUR];
        // The colour changes only at the counts where couleur_chaleur's
        // steps are, 1, 8, 32 and 128, and at the wrap to 0: powers of two.
        const unsigned avant = v;
        v = static_cast<std::uint16_t>(v + pas);
        const unsigned haut = pas > 0 ? v : avant;
        if ((haut & (haut - 1)) != 0) continue;
        const std::uint8_t c = couleur_chaleur(v);
        if (c == couleur_chaleur(static_cast<int>(avant))) continue;
        std::uint8_t* o = chaleur + static_cast<std::ptrdiff_t>(y / CASE_CHALEUR * CASE_CHALEUR) * LARGEUR +
                          x / CASE_CHALEUR * CASE_CHALEUR;
        for (int k = 0; k < CASE_CHALEUR; ++k, o += LARGEUR)
            for (int j = 0; j < CASE_CHALEUR; ++j) o[j] = c;
    }
}

void Passages::vieillir(const Places& p, std::uint64_t pas) {
    std::uint64_t* const passes = passes_.data();
    std::uint8_t* const traces = traces_.data();
    const auto* const fin = p.data() + p.size();
    for (const auto* q = p.data() + (p.empty() ? 0 : 1); q < fin; ++q) {
        const int x = q->first, y = q->second;
        if (x < 0 || y < 0 || x >= LARGEUR || y >= HAUTEUR) continue;
        const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(y) * LARGEUR + x;
        const std::uint64_t n = passes[k] += pas;
        traces[k] = (n & 0xffffffffU) != 0 ? TRACE_RECENTE : n != 0 ? TRACE_ANCIENNE : 0;
    }
}

void Passages::noter(int nombre, std::int64_t cycle) {
    if (cycle_ >= 0 && cycle != cycle_ + 1) oublier();
    cycle_ = cycle;
    if (anneau_.empty()) {
        anneau_.resize(DUREE_CHALEUR);
        visites_.assign(static_cast<std::size_t>(CASES_X) * CASES_Y, 0);
        passes_.assign(static_cast<std::size_t>(LARGEUR) * HAUTEUR, 0);
        chaleur_.assign(static_cast<std::size_t>(LARGEUR) * HAUTEUR, 0);
        traces_.assign(static_cast<std::size_t>(LARGEUR) * HAUTEUR, 0);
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
    // The newest places come into the tracks, those of RECENTES cycles ago
    // grow dark, those of DUREE_TRACES cycles ago leave them.
    vieillir(p, UNE_RECENTE);
    if (nombre_ > RECENTES) vieillir(il_y_a(RECENTES), UNE_ANCIENNE - UNE_RECENTE);
    if (nombre_ > static_cast<std::size_t>(DUREE_TRACES)) vieillir(il_y_a(DUREE_TRACES), 0 - UNE_ANCIENNE);
}

void Passages::oublier() {
    anneau_.clear();
    anneau_.shrink_to_fit();
    visites_.clear();
    visites_.shrink_to_fit();
    for (auto* v : {&chaleur_, &traces_}) {
        v->clear();
        v->shrink_to_fit();
    }
    passes_.clear();
    passes_.shrink_to_fit();
    nombre_ = dernier_ = 0;
    cycle_ = -1;
}

void Passages::dessiner_chaleur(std::uint8_t* image_monde, int pas) const {
    if (visites_.empty()) return;
    for (int cy = 0; cy < CASES_Y; ++cy)
        for (int cx = 0; cx < CASES_X; ++cx) {
            const std::uint8_t c = couleur_chaleur(visites_[static_cast<std::size_t>(cy * CASES_X + cx)]);
            if (c == SOL) continue;
            for (int y = cy * CASE_CHALEUR; y < (cy + 1) * CASE_CHALEUR; ++y)
                for (int x = cx * CASE_CHALEUR; x < (cx + 1) * CASE_CHALEUR; ++x) marquer(image_monde, pas, x, y, c);
        }
}

void Passages::dessiner_traces(std::uint8_t* image_monde, int pas) const {
    const std::size_t n = std::min<std::size_t>(nombre_, DUREE_TRACES);
    // A track is drawn on bare ground only: the newest first, so that a
    // place walked lately shows as lately, whatever older walks passed there.
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t c = k < RECENTES ? TRACE_RECENTE : TRACE_ANCIENNE;
        const Places& p = il_y_a(k);
        for (std::size_t i = 1; i < p.size(); ++i) marquer(image_monde, pas, p[i].first, p[i].second, c);
    }
}

namespace {

// Each pixel of the line from the ant to its destination, in order
// (Bresenham), given to `f`; never more steps than the screen's sides.
template <class F>
void suivre_ligne(const LigneFourmi& l, F f) {
    int x = l.x, y = l.y;
    const int dx = std::abs(l.xdes - x), dy = -std::abs(l.ydes - y);
    const int sx = x < l.xdes ? 1 : -1, sy = y < l.ydes ? 1 : -1;
    int erreur = dx + dy;
    for (int k = 0; k <= LARGEUR + HAUTEUR; ++k) {
        f(x, y);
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

}  // namespace

void dessiner_destinations(std::uint8_t* image_monde, int pas, int nombre, int selection) {
    for (int i = selection != 0 ? selection : 1; i <= (selection != 0 ? selection : nombre); ++i) {
        const LigneFourmi l = ligne_fourmi(i);
        if (l.num == 0 || (selection == 0 && l.etat == EtatFourmi::au_nid)) continue;
        const std::uint8_t c = couleur_memoire(l.mem);
        suivre_ligne(l, [&](int x, int y) { marquer(image_monde, pas, x, y, c); });
    }
}

void tracer_destinations(std::uint8_t* calque, int nombre, int selection) {
    // Over the world each line keeps to the ground the ones before left:
    // drawn here from the last ant, each over those after it, the first wins.
    const int premiere = selection != 0 ? selection : 1, derniere = selection != 0 ? selection : nombre;
    for (int i = derniere; i >= premiere; --i) {
        const LigneFourmi l = ligne_fourmi(i);
        if (l.num == 0 || (selection == 0 && l.etat == EtatFourmi::au_nid)) continue;
        const std::uint8_t c = couleur_memoire(l.mem);
        int x = l.x, y = l.y;
        const int dx = std::abs(l.xdes - x), dy = -std::abs(l.ydes - y);
        const int sx = x < l.xdes ? 1 : -1, sy = y < l.ydes ? 1 : -1;
        int erreur = dx + dy;
        auto dedans = [](int a, int b) { return a >= 0 && b >= 0 && a < LARGEUR && b < HAUTEUR; };
        if (dedans(x, y) && dedans(l.xdes, l.ydes)) {
            // Both ends on the screen, and so every pixel between; the line
            // ends long before the bound of the steps. Along its longer
            // side, every step of the rule moves one pixel (checked for all
            // the lines the screen holds): the steps are counted, and only
            // the other side's move is tested.
            std::uint8_t* p = calque + static_cast<std::ptrdiff_t>(y) * LARGEUR + x;
            const std::ptrdiff_t px = sx, py = sy * LARGEUR;
            if (dx >= -dy) {
                for (int n = dx;; --n) {
                    *p = c;
                    if (n == 0) break;
                    const int e2 = 2 * erreur;
                    erreur += dy;
                    p += px;
                    if (e2 <= dx) {
                        erreur += dx;
                        p += py;
                    }
                }
            } else {
                for (int n = -dy;; --n) {
                    *p = c;
                    if (n == 0) break;
                    const int e2 = 2 * erreur;
                    erreur += dx;
                    p += py;
                    if (e2 >= dy) {
                        erreur += dy;
                        p += px;
                    }
                }
            }
            continue;
        }
        suivre_ligne(l, [&](int a, int b) {
            if (dedans(a, b)) calque[static_cast<std::ptrdiff_t>(b) * LARGEUR + a] = c;
        });
    }
}

}  // namespace fm
