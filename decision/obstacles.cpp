#include "platform/couleurs.hpp"
#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"

namespace fm {

void regard_obstacle() {
    bool obstacle_trouve = false;
    const std::int16_t x = x_fourmi[num];
    const std::int16_t y = y_fourmi[num];
    bool mur[5];
    if (x >= 1 && x < LARGEUR - 1 && y >= 1 && y < HAUTEUR - 1) {
        // Inside the screen the four neighbours are read straight from the raster.
        const std::uint8_t* const p = &raster[y][x];
        mur[1] = p[-LARGEUR] == MUR;
        mur[2] = p[LARGEUR] == MUR;
        mur[3] = p[-1] == MUR;
        mur[4] = p[1] == MUR;
    } else {
        for (int i = 1; i <= 4; ++i)
            mur[i] = _getpixel(static_cast<std::int16_t>(x + xd[i]),
                               static_cast<std::int16_t>(y + yd[i])) == MUR;
    }
    for (std::int16_t i = 1; i <= 4; ++i) {
        if (mur[i]) {
            vot[i] = 1;
            if (i == dir_des) obstacle_trouve = true;
        }
    }
    if (obstacle_trouve && obstacle[num] == 0) {
        obstacle[num] = 2;
        contourner_obstacle();
    } else if (obstacle[num] > 0) {
        --obstacle[num];
        contourner_obstacle();
    }
}

// regard_obstacle, given the walls among the four neighbours as sentir read
// them (bit i for direction i): nothing is drawn between the two.
void regarder_murs(unsigned murs) {
    murs &= 0x1E;
    if (murs != 0) {
        for (std::int16_t i = 1; i <= 4; ++i)
            if (murs >> i & 1) vot[i] = 1;
    }
    const bool obstacle_trouve =
        static_cast<std::uint16_t>(dir_des) <= 4 && (murs >> dir_des & 1) != 0;
    // Read once: every 16-bit store could be to num or the entry, for the compiler.
    const std::int16_t n = num;
    const std::int16_t reste = obstacle[n];
    if (obstacle_trouve && reste == 0) {
        obstacle[n] = 2;
        contourner_obstacle();
    } else if (reste > 0) {
        obstacle[n] = static_cast<std::int16_t>(reste - 1);
        contourner_obstacle();
    }
}

// Rare in a step: kept out of line, which leaves the common path its registers.
[[gnu::cold, gnu::noinline]] void contourner_obstacle() {
    const std::int16_t pas = pas_fourmi[num];
    // Right for even bands of steps, left for odd ones, and always right
    // from PAS_MUR_DROITE on.
    const std::int16_t* parla = (pas >= PAS_MUR_DROITE || (pas / parametres.bande_mur) % 2 == 0) ? droite : gauche;
    std::int16_t i = dir_des;
    int j = 0;
    while (vot[parla[i]] == 1 && j < 4) {
        i = parla[i];
        ++j;
    }
    vot[1] = vot[2] = vot[3] = vot[4] = 1;
    if (j < 4) {
        const std::int16_t choisi = parla[i];
        vot[choisi] = VOTE_CONTOURNEMENT;
        // Only turning back prolongs the run, on the step that ends it.
        if (obstacle[num] == 0 && choisi == oppose[dir_des]) obstacle[num] = 1;
    }
}

void retour_arriere() { vot[oppose[dir_fourmi[num]]] = 1; }

// Rare in a step: kept out of line, which leaves the common path its registers.
[[gnu::cold, gnu::noinline]] void deplac_perdu() {
    const std::int16_t n = num;
    const std::int16_t reste = perdu[n];
    if (reste == 0) {
        vot[1] = vot[2] = vot[3] = vot[4] = 1;
        perdu[n] = DUREE_PERTE;
    } else {
        const std::int16_t apres = static_cast<std::int16_t>(reste - 1);
        perdu[n] = apres;
        if (apres > ERRANCE_JUSQUA) vot[1] = vot[2] = vot[3] = vot[4] = 1;
    }
}

}  // namespace fm
