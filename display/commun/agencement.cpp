#include "display/commun/agencement.hpp"

#include <algorithm>

namespace fm {

namespace {

constexpr int LP = LARGEUR_PANNEAU;

bool tient_cote(int l, int h, int e, int p) { return LARGEUR * e + LP * p <= l && HAUTEUR * std::max(e, p) <= h; }
bool tient_dessous(int l, int h, int e, int p) {
    return std::max(LARGEUR * e, LP * p) <= l && HAUTEUR * (e + p) <= h;
}

// The world alone at the largest scale up to `echelle_max` that fits (1 at least).
int echelle_seule(int l, int h, int echelle_max) {
    return std::clamp(std::min(l / LARGEUR, h / HAUTEUR), 1, echelle_max);
}

// The two together `largeur` x `hauteur`, centred; the world at their top left.
void centrer(Agencement& a, int l, int h) {
    a.x = std::max(0, (l - a.largeur) / 2);
    a.y = std::max(0, (h - a.hauteur) / 2);
}

}  // namespace

Agencement agencer(int l, int h, bool panneau, int echelle_max) {
    echelle_max = std::clamp(echelle_max, 1, 8);
    Agencement a;
    if (!panneau) {
        a.echelle = echelle_seule(l, h, echelle_max);
        a.largeur = LARGEUR * a.echelle;
        a.hauteur = HAUTEUR * a.echelle;
        centrer(a, l, h);
        return a;
    }
    for (int e = echelle_max; e >= 1; --e)
        for (int p = e; p >= 1; --p) {
            a.echelle = e;
            a.echelle_panneau = p;
            if (tient_cote(l, h, e, p)) {
                a.place = PlacePanneau::cote;
                a.largeur = LARGEUR * e + LP * p;
                a.hauteur = HAUTEUR * e;
                centrer(a, l, h);
                // The panel's top level with the world's.
                a.xp = a.x + LARGEUR * e;
                a.yp = a.y;
                return a;
            }
            if (tient_dessous(l, h, e, p)) {
                a.place = PlacePanneau::dessous;
                a.largeur = LARGEUR * e;
                a.hauteur = HAUTEUR * (e + p);
                centrer(a, l, h);
                a.xp = a.x;
                a.yp = a.y + HAUTEUR * e;
                return a;
            }
        }
    // Nothing fits: the world as if alone but to the left, the panel over
    // it at the window's right edge, so that it hides as little as it can.
    a.place = PlacePanneau::dessus;
    a.echelle = echelle_seule(l, h, echelle_max);
    a.echelle_panneau = std::clamp(std::min(l / LP, h / HAUTEUR), 1, a.echelle);
    const int ensemble = LARGEUR * a.echelle + LP * a.echelle_panneau;
    a.largeur = std::max(LARGEUR * a.echelle, std::min(l, ensemble));
    a.hauteur = HAUTEUR * a.echelle;
    centrer(a, l, h);
    a.xp = std::max(0, a.x + a.largeur - LP * a.echelle_panneau);
    a.yp = a.y;
    return a;
}

int echelle_avec_panneau(int l, int h, bool panneau) {
    for (int e = 8; e >= 1; --e)
        if (panneau ? tient_cote(l, h, e, 1) || tient_dessous(l, h, e, 1) : LARGEUR * e <= l && HAUTEUR * e <= h)
            return e;
    return 0;
}

std::pair<int, int> taille_naturelle(int libre_l, int libre_h, bool panneau, int echelle_max) {
    const Agencement a = agencer(libre_l, libre_h, panneau, echelle_max);
    return {a.largeur, a.hauteur};
}

std::pair<int, int> taille_apres_panneau(int l, int h, std::pair<int, int> avant, std::pair<int, int> apres,
                                         int libre_l, int libre_h) {
    return {std::clamp(l + apres.first - avant.first, LARGEUR, std::max(LARGEUR, libre_l)),
            std::clamp(h + apres.second - avant.second, HAUTEUR, std::max(HAUTEUR, libre_h))};
}

std::optional<std::pair<int, int>> pixel_panneau(int x, int y, const Agencement& a) {
    if (!a.panneau() || x < a.xp || y < a.yp) return std::nullopt;
    const int px = (x - a.xp) / a.echelle_panneau, py = (y - a.yp) / a.echelle_panneau;
    if (px >= LP || py >= HAUTEUR) return std::nullopt;
    return std::pair{px, py};
}

std::optional<std::pair<int, int>> pixel_sous(int x, int y, const Agencement& a) {
    // Left of or above the world: a division would round toward it.
    if (x < a.x || y < a.y || pixel_panneau(x, y, a)) return std::nullopt;
    const int px = (x - a.x) / a.echelle, py = (y - a.y) / a.echelle;
    if (px >= LARGEUR || py >= HAUTEUR) return std::nullopt;
    return std::pair{px, py};
}

}  // namespace fm
