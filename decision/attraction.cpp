#include <cmath>
#include <cstdlib>

#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "screen/plateforme.hpp"

namespace fm {

std::int16_t meilleur_trajet(std::int16_t xd, std::int16_t yd, std::int16_t x, std::int16_t y) {
    const std::int16_t difx = static_cast<std::int16_t>(xd - x);
    const std::int16_t dify = static_cast<std::int16_t>(yd - y);
    auto poids = [](std::int16_t haut, std::int16_t bas, std::int16_t gauche_,
                    std::int16_t droite_) {
        dir[1] = haut;
        dir[2] = bas;
        dir[3] = gauche_;
        dir[4] = droite_;
    };
    // On the target's row or column: 4 toward it, 1 away, 2 across; on the
    // target itself no pull at all, and up as the preferred move.
    if (difx == 0 || dify == 0) {
        if (difx == 0 && dify == 0) { poids(0, 0, 0, 0); return 1; }
        if (difx == 0 && dify < 0) { poids(4, 1, 2, 2); return 1; }
        if (difx == 0) { poids(1, 4, 2, 2); return 2; }
        if (difx < 0) { poids(2, 2, 4, 1); return 3; }
        poids(2, 2, 1, 4);
        return 4;
    }
    const int adx = std::abs(difx), ady = std::abs(dify);
    if (difx < 0 && dify > 0) {
        if (adx > dify) { poids(2, 3, 4, 1); return 3; }
        poids(1, 4, 3, 2);
        return 2;
    }
    if (difx < 0 && dify < 0) {
        if (adx > ady) { poids(3, 2, 4, 1); return 3; }
        poids(4, 1, 3, 2);
        return 1;
    }
    if (difx > 0 && dify < 0) {
        if (difx > ady) { poids(3, 2, 1, 4); return 4; }
        poids(4, 1, 2, 3);
        return 1;
    }
    if (difx > dify) { poids(2, 3, 1, 4); return 4; }
    poids(1, 4, 2, 3);
    return 2;
}

namespace {

void ajouter_poids(float ratio) {
    for (int k = 1; k <= 4; ++k)
        vot[k] += arrondi(static_cast<double>(dir[k]) * static_cast<double>(ratio));
}

}  // namespace

void destination() {
    const float ratio = static_cast<float>(2000.0 / pas_fourmi[num]);
    dir_des = meilleur_trajet(xdes_fourmi[num], ydes_fourmi[num], x_fourmi[num], y_fourmi[num]);
    ajouter_poids(ratio);
}

void retour_fourmiliere() {
    const float ratio = static_cast<float>(pas_fourmi[num] / 2000.0);
    dir_retour = meilleur_trajet(xf, yf, x_fourmi[num], y_fourmi[num]);
    ajouter_poids(ratio);
}

void choix_dest(std::int16_t i) {
    const double dist = rand() / 32767.0 * 230 + 20;
    const double angle = rand() / 32767.0 * 6.283185307179586;
    mem_fourmi[i] = 1;
    xdes_fourmi[i] = static_cast<std::int16_t>(320 + arrondi(std::cos(angle) * dist));
    ydes_fourmi[i] = static_cast<std::int16_t>(225 + arrondi(std::sin(angle) * dist));
}

}  // namespace fm
