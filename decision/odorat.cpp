#include "platform/couleurs.hpp"
#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "colony/voisins.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

// The eight rays from (x, y): food next to the ant weighs ODEUR_CONTACT, food
// two to PORTEE_ODORAT pixels out along the ray 1; only the nearest pixel can
// show another ant.
// The walls next to the ant are noted on the way, for the wall look.
// Rare in a step: kept out of line, which leaves the common path its registers.
[[gnu::cold, gnu::noinline]] void sentir_rayons(std::int16_t x, std::int16_t y) {
    for (int k = 1; k <= 8; ++k) {
        std::int16_t px = static_cast<std::int16_t>(x + xd[k]);
        std::int16_t py = static_cast<std::int16_t>(y + yd[k]);
        const std::int16_t voisin = _getpixel(px, py);
        if (voisin == NOURRITURE) nourriture[k] += ODEUR_CONTACT;
        else if (voisin == FOURMI) fourmis_voisines |= static_cast<std::uint16_t>(1u << k);
        else if (voisin == MUR) murs_voisins |= static_cast<std::uint16_t>(1u << k);
        for (int d = 2; d <= PORTEE_ODORAT; ++d) {
            px = static_cast<std::int16_t>(px + xd[k]);
            py = static_cast<std::int16_t>(py + yd[k]);
            if (_getpixel(px, py) == NOURRITURE) nourriture[k] += 1;
        }
        nour_detect += nourriture[k];
    }
}

// sentir_rayons PORTEE_ODORAT pixels or more inside every edge, where no ray
// leaves the screen: the raster read straight, without a bounds check.
void sentir_rayons_dedans(std::int16_t x, std::int16_t y) {
    const std::uint8_t* const p = &raster[y][x];
    unsigned fourmis = 0, murs = 0;
    for (int k = 1; k <= 8; ++k) {
        const std::int32_t pas = DECALAGE[k];
        const std::uint8_t voisin = p[pas];
        std::int16_t n = voisin == NOURRITURE ? ODEUR_CONTACT : 0;
        fourmis |= static_cast<unsigned>(voisin == FOURMI) << k;
        murs |= static_cast<unsigned>(voisin == MUR) << k;
        for (int d = 2; d <= PORTEE_ODORAT; ++d) n = static_cast<std::int16_t>(n + (p[d * pas] == NOURRITURE));
        nourriture[k] = n;
        nour_detect = static_cast<std::int16_t>(nour_detect + n);
    }
    fourmis_voisines = static_cast<std::uint16_t>(fourmis);
    murs_voisins = static_cast<std::uint16_t>(murs);
}

}  // namespace

void sentir() {
    nour_detect = 0;
    for (auto& n : nourriture) n = 0;
    const std::int16_t x = x_fourmi[num];
    const std::int16_t y = y_fourmi[num];
    fourmis_voisines = murs_voisins = 0;
    if (x >= PORTEE_ODORAT && x < LARGEUR - PORTEE_ODORAT && y >= PORTEE_ODORAT && y < HAUTEUR - PORTEE_ODORAT) {
        // The tiles' counts look as far as the rays reach.
        static_assert(PORTEE_ODORAT <= TUILE);
        if (suivie_absente_autour(x, y)) {
            // No food within the reach of the rays: every smell stays 0, and
            // only the eight neighbours matter, for another ant or a wall.
            unsigned fourmis = 0, murs = 0;
            voisins_de_couleurs(x, y, FOURMI, fourmis, MUR, murs);
            fourmis_voisines = static_cast<std::uint16_t>(fourmis);
            murs_voisins = static_cast<std::uint16_t>(murs);
        } else {
            sentir_rayons_dedans(x, y);
        }
    } else {
        sentir_rayons(x, y);
    }
    presence_fourmi = fourmis_voisines != 0;
    if (pas_fourmi[num] <= parametres.odorat_jusqua && nour_detect != 0) detect_nourriture();
    if (nour_detect > mem_fourmi[num]) {
        mem_fourmi[num] = nour_detect;
        xdes_fourmi[num] = x;
        ydes_fourmi[num] = y;
    }
}

void detect_nourriture() {
    nourriture[1] += nourriture[5] + nourriture[8];
    nourriture[2] += nourriture[6] + nourriture[7];
    nourriture[3] += nourriture[7] + nourriture[8];
    nourriture[4] += nourriture[5] + nourriture[6];
    std::int16_t dir_nour = 1;
    for (std::int16_t i = 2; i <= 4; ++i)
        if (nourriture[i] > nourriture[dir_nour]) dir_nour = i;
    vot[dir_nour] += VOTE_ODEUR * nourriture[dir_nour];
}

}  // namespace fm
