/*
 * Checks the pseudo-random sequence, then the tile counts that follow one colour on the raster.
 * The drawings of one table run in order on the same screen, so each starts from what the earlier
 * ones left: the overwriting entries have something to overwrite only because of those before
 * them. After each drawing verifier_suivie recounts the raster pixel by pixel and compares that
 * with suivie_autour and with the answers of suivie_absente_autour.
 */
#include "platform/plateforme.hpp"

#include <utility>

#include "tests/outils.hpp"

namespace fm::test {
namespace {

using Plateforme = Colonie;

TEST_F(Plateforme, RandFollowsTheKnownSequence) {
    srand(1);
    EXPECT_EQ(rand(), 41);
    EXPECT_EQ(rand(), 18467);
    EXPECT_EQ(rand(), 6334);
}

// The counts of the followed colour around each tile, worked out from the
// raster itself.
void verifier_suivie(const char* apres) {
    // One counter serves both checks below, so a drawing that upsets many tiles reports three
    // failures at most.
    int differentes = 0;
    for (int ty = 0; ty < TUILES_Y; ++ty)
        for (int tx = 0; tx < TUILES_X; ++tx) {
            int n = 0;
            // The window is the tile and its eight neighbours. For ty = 0 it starts at y = -TUILE,
            // and the bounds tested in the sum come before the raster is read.
            for (int y = (ty - 1) * TUILE; y < (ty + 2) * TUILE; ++y)
                for (int x = (tx - 1) * TUILE; x < (tx + 2) * TUILE; ++x)
                    n += x >= 0 && x < LARGEUR && y >= 0 && y < HAUTEUR &&
                         raster[y][x] == COULEUR_SUIVIE;
            if (suivie_autour[ty][tx] != n && ++differentes <= 3)
                ADD_FAILURE() << "after " << apres << ": tile (" << tx << ", " << ty << ") counts "
                              << suivie_autour[ty][tx] << ", the raster holds " << n;
        }
    // What the scans rely on: no pixel within 8 either way is missed.
    for (int y = 0; y < HAUTEUR; ++y)
        for (int x = 0; x < LARGEUR; ++x) {
            // The check goes one way: a place near a followed pixel must not be reported clear,
            // while a place reported as not clear may well be.
            if (raster[y][x] != COULEUR_SUIVIE) continue;
            for (int v = y - 8; v <= y + 8; ++v)
                for (int u = x - 8; u <= x + 8; ++u)
                    if (u >= 0 && u < LARGEUR && v >= 0 && v < HAUTEUR && suivie_absente_autour(u, v) &&
                        ++differentes <= 3)
                        ADD_FAILURE() << "after " << apres << ": (" << u << ", " << v
                                      << ") reported clear of (" << x << ", " << y << ")";
        }
}

void point(int x, int y, int couleur) {
    _setcolor(static_cast<std::int16_t>(couleur));
    _setpixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

TEST_F(Plateforme, FollowedColourCountsFollowEveryDrawing) {
    struct Dessin {
        const char* nom;
        void (*faire)();
    };
    const Dessin dessins[] = {
        {"graphics mode", [] { _setvideomode(18); }},
        {"pixels at the corners and edges of tiles",
         [] {
             for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {7, 7}, {8, 8}, {639, 0}, {0, 479}})
                 point(x, y, COULEUR_SUIVIE);
         }},
        {"the same pixel again", [] { point(8, 8, COULEUR_SUIVIE); }},
        {"followed pixels overwritten", [] { point(7, 7, 15); point(0, 0, 0); }},
        {"another colour overwritten", [] { point(7, 7, COULEUR_SUIVIE); }},
        {"a code with the same low bits", [] { point(100, 100, COULEUR_SUIVIE + 16); }},
        {"off the screen", [] { point(-1, 5, COULEUR_SUIVIE); point(640, 5, COULEUR_SUIVIE); }},
        {"rectangle", [] { _setcolor(COULEUR_SUIVIE); _rectangle(2, 20, 30, 60, 50); }},
        {"outlined ellipse", [] { _setcolor(COULEUR_SUIVIE); _ellipse(2, 300, 200, 340, 230); }},
        {"rectangle over the others", [] { _setcolor(4); _rectangle(2, 16, 24, 64, 56); }},
        {"food blocks of text",
         [] {
             // 0xDB is the full block of code page 437. Three cells of 8 by 16 from row 10, column
             // 27 cover x 208 to 231 and y 144 to 159.
             _settextcolor(COULEUR_SUIVIE);
             _settextposition(10, 27);
             _outtext("\xDB\xDB\xDB");
         }},
        {"cleared screen", [] { _clearscreen(0); }},
    };
    for (const Dessin& d : dessins) {
        d.faire();
        verifier_suivie(d.nom);
    }
}

}  // namespace
}  // namespace fm::test
