// The move read and drawn straight from the raster inside the screen,
// against the rule: every pixel through _getpixel and _setpixel.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/couleurs.hpp"
#include "colony/ecran.hpp"
#include "colony/etat.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

using EcranRapide = Colonie;

// What a move can change: the pixels around the ant, the tile counts, the
// ant, the drawing colour.
struct Apres {
    std::vector<std::int16_t> pixels;
    std::vector<std::uint16_t> tuiles;
    std::int16_t x, y, pas, couleur;
    bool operator==(const Apres&) const = default;
};

Apres apres(int x, int y) {
    Apres a;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            a.pixels.push_back(_getpixel(static_cast<std::int16_t>(x + dx), static_cast<std::int16_t>(y + dy)));
    a.tuiles.assign(&suivie_autour[0][0], &suivie_autour[0][0] + TUILES_X * TUILES_Y);
    a.x = x_fourmi[1];
    a.y = y_fourmi[1];
    a.pas = pas_fourmi[1];
    a.couleur = couleur_trait;
    return a;
}

// Every colour under the ant and where it goes, every direction, step
// counters near the top of their range, at the corners and edges (the rule
// itself there) and inside, among random pixels so that the tile counts of
// food move.
TEST_F(EcranRapide, TheMoveAsTheRuleDrawsIt) {
    monde_vide(1);
    num = 1;
    std::mt19937 alea(15);
    const int lieux[][2] = {{1, 1}, {638, 478}, {1, 478}, {320, 225}, {100, 300}, {8, 7},
                            {0, 0}, {639, 479}, {0, 200}, {400, 479}};
    const std::uint8_t couleurs[] = {SOL, MUR, NOURRITURE, NID, FOURMI, 3};
    const int pas_possibles[] = {1, 32567, 32568, 32767};
    int cas = 0;
    for (const auto& l : lieux)
        for (std::int16_t j = 1; j <= 8; ++j)
            for (std::uint8_t dessous : couleurs)
                for (std::uint8_t cible : couleurs) {
                    const int pas = pas_possibles[cas++ % 4];
                    const unsigned graine = static_cast<unsigned>(alea());
                    // The same world and ant for both.
                    auto placer = [&] {
                        vider_monde();
                        std::mt19937 a(graine);
                        for (int k = 0; k < 12; ++k)
                            peindre(l[0] - 2 + static_cast<int>(a() % 5), l[1] - 2 + static_cast<int>(a() % 5),
                                    couleurs[a() % 6]);
                        peindre(l[0], l[1], dessous);
                        peindre(l[0] + xd[j], l[1] + yd[j], cible);
                        x_fourmi[1] = static_cast<std::int16_t>(l[0]);
                        y_fourmi[1] = static_cast<std::int16_t>(l[1]);
                        pas_fourmi[1] = static_cast<std::int16_t>(pas);
                        couleur_trait = 7;
                    };
                    placer();
                    affiche_fourmi_bornee(j);
                    const Apres attendu = apres(l[0], l[1]);
                    placer();
                    affiche_fourmi(j);
                    ASSERT_TRUE(apres(l[0], l[1]) == attendu)
                        << "ant at (" << l[0] << ", " << l[1] << "), direction " << j << ", on "
                        << int(dessous) << ", toward " << int(cible) << ", step counter " << pas;
                }
}

}  // namespace
}  // namespace fm::test
