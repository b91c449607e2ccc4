#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "communication/memoire.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"

namespace fm {

std::int32_t calcul_vot() {
    vot[1] = vot[2] = vot[3] = vot[4] = 1;
    sentir();
    attirances();
    // A tie goes to the nest.
    // Written either way, so that no branch has to guess.
    dir_des = vot[dir_retour] >= vot[dir_des] ? dir_retour : dir_des;
    // The neighbours are those sentir read: nothing is drawn in between.
    if (presence_fourmi == 1) rencontres(fourmis_voisines);
    regarder_murs(murs_voisins);
    if (pas_fourmi[num] > 1 && obstacle[num] == 0) retour_arriere();
    if (pas_fourmi[num] > parametres.perdu_apres) deplac_perdu();
    return vot[1] + vot[2] + vot[3] + vot[4];
}

namespace {

// The wheel spans the draws 0 ... ALEA_MAX.
float tempo_de(std::int32_t vot_tot) { return static_cast<float>(ALEA_MAX_REEL / vot_tot); }

// tempo_de for the usual totals, worked out once, and in fixed point: for a
// total below 4096, tempo is at least 8, so it is a whole number of 2^-20 and
// tempo x 2^24 is a whole number.
struct Tempos {
    static constexpr std::int32_t TOTAUX = 4096;
    float tempo[TOTAUX];
    std::int64_t fixe[TOTAUX];
    Tempos() : tempo{}, fixe{} {
        for (std::int32_t t = 1; t < TOTAUX; ++t) {
            tempo[t] = tempo_de(t);
            fixe[t] = static_cast<std::int64_t>(static_cast<double>(tempo[t]) * 16777216.0);
        }
    }
};
const Tempos tempos;

}  // namespace

std::int32_t part_roue(std::int32_t vote, std::int32_t vot_tot) {
    // The vote's range in one unsigned comparison: 0 ... vot_tot.
    if (vot_tot >= 1 && vot_tot < Tempos::TOTAUX &&
        static_cast<std::uint32_t>(vote) <= static_cast<std::uint32_t>(vot_tot)) {
        // vote x tempo is then exact, and 0 or at least 8, where arrondi is
        // the nearest whole number, halves up: the same in integers.
        return static_cast<std::int32_t>((vote * tempos.fixe[vot_tot] + (1 << 23)) >> 24);
    }
    const float tempo =
        vot_tot >= 1 && vot_tot < Tempos::TOTAUX ? tempos.tempo[vot_tot] : tempo_de(vot_tot);
    return arrondi(static_cast<double>(vote) * static_cast<double>(tempo));
}

std::int16_t choix_direction(std::int32_t vot_tot) {
    // The draw, 0 ... ALEA_MAX, is exact in single precision, and rounding a
    // wheel position to single precision keeps it on the same side of such
    // a whole number: comparing them as floats is comparing them as integers.
    // The first j whose wheel position is not below the draw, 4 at most, is
    // worked out without a branch: the draw is random, so branches mispredict.
    const auto t = static_cast<std::uint32_t>(vot_tot);
    // Every vote within 0 ... total when their bits together are: that
    // holds whenever no vote is negative, since then a | b <= a + b.
    const auto bits = static_cast<std::uint32_t>(vot[1] | vot[2] | vot[3] | vot[4]);
    if (t - 1 < Tempos::TOTAUX - 1 && bits <= t) {
        // part_roue for four votes in its integer range, the total checked once.
        const std::int64_t f = tempos.fixe[vot_tot];
        const auto part = [f](std::int32_t v) { return static_cast<std::int32_t>((v * f + (1 << 23)) >> 24); };
        const std::int32_t r1 = part(vot[1]);
        const std::int32_t r2 = r1 + part(vot[2]);
        const std::int32_t r3 = r2 + part(vot[3]);
        const std::int32_t alea = rand();
        // No share is negative here, so the wheel only rises: each position
        // below the draw counts on its own.
        return static_cast<std::int16_t>(1 + (r1 < alea) + (r2 < alea) + (r3 < alea));
    }
    std::int32_t roue[5] = {0, 0, 0, 0, 0};
    for (int i = 1; i <= 4; ++i) roue[i] = roue[i - 1] + part_roue(vot[i], vot_tot);
    const std::int32_t alea = rand();
    const bool d1 = roue[1] < alea;
    const bool d2 = d1 & (roue[2] < alea);
    const bool d3 = d2 & (roue[3] < alea);
    return static_cast<std::int16_t>(1 + d1 + d2 + d3);
}

}  // namespace fm
