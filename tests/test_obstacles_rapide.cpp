// The wall look given the walls the smell noted (regarder_murs) against the
// rule that reads the four neighbours itself (regard_obstacle).
#include <cstdint>

#include "platform/couleurs.hpp"
#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

using ObstaclesRapide = Colonie;

// Every pattern of walls among the four neighbours (diagonals walled too,
// which neither looks at), every preferred move (0 as well, which names no
// neighbour), a run of wall following not started, ending or going on, step
// counters on both sides of a band of 200 and past 9800, in the middle and
// at the screen's edges.
TEST_F(ObstaclesRapide, SameVotesAndRunAsTheRule) {
    monde_vide(1);
    struct Lieu {
        int x, y;
    };
    for (const Lieu l : {Lieu{100, 100}, Lieu{0, 460}, Lieu{LARGEUR - 1, 0}, Lieu{LARGEUR - 3, 300}})
    for (unsigned motif = 0; motif < 16; ++motif)
    for (std::int16_t des = 0; des <= 4; ++des)
    for (std::int16_t suivi : {0, 1, 2})
    for (std::int16_t pas : {150, 250, 9900}) {
        vider_monde();
        num = 1;
        peindre(l.x + 1, l.y + 1, MUR);
        for (int i = 1; i <= 4; ++i)
            if (motif >> (i - 1) & 1) peindre(l.x + xd[i], l.y + yd[i], MUR);
        poser_fourmi(1, l.x, l.y, pas);
        const auto preparer = [&] {
            obstacle[1] = suivi;
            dir_des = des;
            for (int k = 1; k <= 4; ++k) vot[k] = 10 * k;
        };
        preparer();
        regard_obstacle();
        const std::int32_t v[5] = {0, vot[1], vot[2], vot[3], vot[4]};
        const std::int16_t o = obstacle[1];
        sentir();
        preparer();
        regarder_murs(murs_voisins);
        for (int k = 1; k <= 4; ++k)
            ASSERT_EQ(vot[k], v[k]) << "walls " << motif << ", move " << des << ", run " << suivi
                                    << ", at (" << l.x << ", " << l.y << ")";
        ASSERT_EQ(obstacle[1], o);
    }
}

}  // namespace
}  // namespace fm::test
