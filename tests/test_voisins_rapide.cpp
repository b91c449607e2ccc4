// The neighbours of a colour read as three words of the raster (the fast
// path of the smell and the contacts), against the eight pixels one by one.
#include "colony/voisins.hpp"

#include "platform/couleurs.hpp"

#include "tests/outils.hpp"

namespace fm::test {
namespace {

using Voisins = Colonie;

// Every pattern of the colour among the eight neighbours, with the pixels
// read beside them (the pixel itself, the column two to the right) holding
// it too, and codes that share bits with it around: only the eight count.
TEST_F(Voisins, FindEveryPatternOfTheColour) {
    monde_vide(1);
    struct Lieu {
        int x, y;
    };
    // Codes one bit away from the ant's, and one with the same low seven bits.
    for (const int autre : {0, 14, 31, 143, static_cast<int>(MUR)})
    for (const Lieu l : {Lieu{1, 1}, Lieu{320, 225}, Lieu{LARGEUR - 3, HAUTEUR - 2}}) {
        for (unsigned motif = 0; motif < 256; ++motif) {
            for (int v = -1; v <= 1; ++v)
                for (int u = -1; u <= 2; ++u) peindre(l.x + u, l.y + v, autre);
            peindre(l.x, l.y, FOURMI);
            for (int v = -1; v <= 1; ++v) peindre(l.x + 2, l.y + v, FOURMI);
            unsigned attendu = 0;
            for (int i = 1; i <= 8; ++i) {
                if (!(motif >> (i - 1) & 1)) continue;
                peindre(l.x + xd[i], l.y + yd[i], FOURMI);
                attendu |= 1u << i;
            }
            ASSERT_EQ(voisins_de_couleur(l.x, l.y, FOURMI), attendu)
                << "at (" << l.x << ", " << l.y << "), pattern " << motif << ", around " << autre;
            // Two colours from one read, as the smell takes them: the ants, and
            // the walls in every other neighbour when walls are around.
            unsigned fourmis = 0, murs = 0;
            voisins_de_couleurs(l.x, l.y, FOURMI, fourmis, MUR, murs);
            ASSERT_EQ(fourmis, attendu) << "pattern " << motif << ", around " << autre;
            ASSERT_EQ(murs, autre == MUR ? ~attendu & 0x1FEu : 0u) << "pattern " << motif << ", around " << autre;
        }
    }
}

}  // namespace
}  // namespace fm::test
