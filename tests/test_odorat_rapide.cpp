// The smell's fast paths (the rays read straight from the raster away from
// the edges, the neighbours read as words where no food is near, the walls
// noted on the way) against the rule: the 48 pixels of the rays read one by
// one through _getpixel.
#include <cstdint>
#include <random>

#include "platform/couleurs.hpp"
#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

using OdoratRapide = Colonie;

struct Senti {
    std::int16_t nourriture[9] = {};
    std::int16_t total = 0;
    unsigned fourmis = 0, murs = 0;
};

// The rule, pixel by pixel: 4 for food next to the ant, 1 for food two to six
// pixels out along the ray; the nearest pixel may hold an ant or a wall.
Senti selon_la_regle(int x, int y) {
    Senti s;
    for (int k = 1; k <= 8; ++k) {
        for (int d = 1; d <= 6; ++d) {
            const std::int16_t c = _getpixel(static_cast<std::int16_t>(x + d * xd[k]),
                                             static_cast<std::int16_t>(y + d * yd[k]));
            if (c == NOURRITURE) s.nourriture[k] = static_cast<std::int16_t>(s.nourriture[k] + (d == 1 ? 4 : 1));
            if (d == 1 && c == FOURMI) s.fourmis |= 1u << k;
            if (d == 1 && c == MUR) s.murs |= 1u << k;
        }
        s.total = static_cast<std::int16_t>(s.total + s.nourriture[k]);
    }
    return s;
}

// Random surroundings on every side of the screen and in its middle, with
// and without food near (where there is none, the words of the neighbours
// are read instead of the rays), the ant's pixel and the pixels beyond the
// rays' reach painted too.
TEST_F(OdoratRapide, RaysWallsAndAntsAsTheRuleReadsThem) {
    monde_vide(1);
    num = 1;
    struct Lieu {
        int x, y;
    };
    const Lieu lieux[] = {{6, 6},   {7, 100},  {320, 225}, {LARGEUR - 7, HAUTEUR - 7},
                          {5, 240}, {100, 5},  {LARGEUR - 6, 50}, {200, HAUTEUR - 6},
                          {0, 0},   {1, 300},  {LARGEUR - 1, HAUTEUR - 1}, {LARGEUR - 3, 20}};
    const int couleurs[] = {SOL, NOURRITURE, FOURMI, MUR, NID, 14};
    std::mt19937 alea(15);
    for (const Lieu l : lieux) {
        for (int essai = 0; essai < 300; ++essai) {
            vider_monde();
            num = 1;
            // One case in three without food, others from sparse to dense.
            const int part_nourriture = essai % 3 == 0 ? 0 : 1 + essai % 40;
            for (int v = -8; v <= 8; ++v)
                for (int u = -8; u <= 8; ++u) {
                    const int x = l.x + u, y = l.y + v;
                    if (x < 0 || x >= LARGEUR || y < 0 || y >= HAUTEUR) continue;
                    int c = couleurs[alea() % 6];
                    if (c == NOURRITURE && static_cast<int>(alea() % 40) >= part_nourriture) c = SOL;
                    peindre(x, y, c);
                }
            poser_fourmi(1, l.x, l.y, 3000);  // past 2000: the smells stay as read
            mem_fourmi[1] = 1000;
            const Senti attendu = selon_la_regle(l.x, l.y);
            sentir();
            for (int k = 1; k <= 8; ++k)
                ASSERT_EQ(nourriture[k], attendu.nourriture[k])
                    << "ray " << k << " at (" << l.x << ", " << l.y << "), case " << essai;
            ASSERT_EQ(nour_detect, attendu.total);
            ASSERT_EQ(fourmis_voisines, attendu.fourmis) << "at (" << l.x << ", " << l.y << ")";
            ASSERT_EQ(murs_voisins, attendu.murs) << "at (" << l.x << ", " << l.y << ")";
            ASSERT_EQ(presence_fourmi, attendu.fourmis != 0);
        }
    }
}

}  // namespace
}  // namespace fm::test
