// The scene on the graphics screen, and the ants moving over it.
#include <cstdint>
#include <vector>

#include "colony/etat.hpp"
#include "colony/ecran.hpp"
#include "colony/parametres.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

using Ecran = Colonie;

// The nest ring, as offsets from the centre, one octant of each pixel.
const int anneau[9][2] = {{0, 6}, {1, 6}, {2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 2}, {6, 1}, {6, 0}};

// The scene drawn from the generator's state `etat`, built here from the
// picture it must show.
std::vector<std::uint8_t> scene_attendue(std::uint32_t etat) {
    std::vector<std::uint8_t> s(static_cast<std::size_t>(LARGEUR) * HAUTEUR, 0);
    auto pose = [&](int x, int y, int c) { s[static_cast<std::size_t>(y) * LARGEUR + x] = static_cast<std::uint8_t>(c); };
    for (int x = 0; x <= 639; ++x) pose(x, 0, 4), pose(x, 450, 4);
    for (int y = 0; y <= 450; ++y) pose(0, y, 4), pose(639, y, 4);
    etat_alea = etat;
    for (int i = 0; i < 100; ++i) {
        const long r1 = rand(), r2 = rand();
        pose(static_cast<int>(r1 * 639 / 32767), static_cast<int>(r2 * 450 / 32767), 6);
    }
    for (int y = 144; y <= 159; ++y)
        for (int x = 208; x <= 231; ++x) pose(x, y, 6);
    for (int y = 96; y <= 143; ++y)
        for (int x = 512; x <= 551; ++x) pose(x, y, 6);
    pose(320, 225, 8);
    for (const auto& o : anneau)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                pose(320 + sx * o[0], 225 + sy * o[1], 8);
                pose(320 + sy * o[1], 225 + sx * o[0], 8);
            }
    return s;
}

void comparer_scene(std::uint32_t etat) {
    const std::vector<std::uint8_t> attendue = scene_attendue(etat);
    etat_alea = etat;
    init_ecran();
    EXPECT_EQ(mode_video, 18);
    int differents = 0;
    for (int y = 0; y < HAUTEUR; ++y)
        for (int x = 0; x < LARGEUR; ++x)
            if (raster[y][x] != attendue[static_cast<std::size_t>(y) * LARGEUR + x] && ++differents <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(raster[y][x])
                              << ", expected " << int(attendue[static_cast<std::size_t>(y) * LARGEUR + x]);
    EXPECT_EQ(differents, 0);
    // The scene takes the first 200 draws of the run.
    std::uint32_t apres = etat;
    for (int i = 0; i < 200; ++i) apres = apres * 214013u + 2531011u;
    EXPECT_EQ(etat_alea, apres);
}

TEST_F(Ecran, TheSceneHoldsWallFoodAndNestPixelForPixel) {
    for (unsigned graine : {0u, 7u, 999u, 65535u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << graine);
        srand(graine);
        comparer_scene(etat_alea);
    }
}

TEST_F(Ecran, ScatteredFoodReachesTheEdgesOfTheField) {
    // Food on the wall line replaces the wall; on the nest it is covered,
    // inside the ring it stays.
    struct Cas {
        int r1, r2, x, y, couleur;
    } cas[] = {{32767, 32767, 639, 450, 6}, {51, 72, 0, 0, 6},      {52, 73, 1, 1, 6},
               {16384, 16384, 319, 225, 6}, {16102, 16384, 314, 225, 8}, {16410, 16384, 320, 225, 8}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "draws " << c.r1 << ", " << c.r2);
        forcer_tirages({c.r1, c.r2});
        comparer_scene(etat_alea);
        EXPECT_EQ(_getpixel(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y)), c.couleur);
    }
}

TEST_F(Ecran, TheFoodBlocksAndTheNestRingHaveTheirSizes) {
    init_ecran();
    int premier = 0, second = 0, nid = 0;
    for (int y = 0; y < HAUTEUR; ++y)
        for (int x = 0; x < LARGEUR; ++x) {
            if (raster[y][x] == 6 && x >= 208 && x <= 231 && y >= 144 && y <= 159) ++premier;
            if (raster[y][x] == 6 && x >= 512 && x <= 551 && y >= 96 && y <= 143) ++second;
            if (raster[y][x] == 8) ++nid;
        }
    EXPECT_EQ(premier, 384);
    EXPECT_EQ(second, 1920);
    EXPECT_EQ(nid, 33);  // 32 ring pixels and the centre
}

// A world given is the whole scene, drawn with the tile counts kept, and
// takes the crumbs' draws all the same.
TEST_F(Ecran, AWorldGivenIsTheSceneAndTakesTheSameDraws) {
    std::vector<std::uint8_t> m(static_cast<std::size_t>(LARGEUR) * HAUTEUR, SOL);
    for (int x = 100; x < 540; ++x) m[static_cast<std::size_t>(240) * LARGEUR + x] = MUR;
    for (int i = 0; i < 50; ++i) m[static_cast<std::size_t>(30 + i) * LARGEUR + 600] = NOURRITURE;
    for (int miettes : {100, 0, 7}) {
        SCOPED_TRACE(miettes);
        monde = m;
        parametres.miettes = static_cast<std::int16_t>(miettes);
        srand(11);
        std::uint32_t apres = etat_alea;
        for (int i = 0; i < 2 * miettes; ++i) apres = apres * 214013u + 2531011u;
        init_ecran();
        EXPECT_EQ(etat_alea, apres);
        EXPECT_EQ(std::vector<std::uint8_t>(&raster[0][0], &raster[0][0] + m.size()), m);
        EXPECT_EQ(total_suivie, 50);
        const std::uint32_t tuiles = [] {
            std::uint32_t t = 0;
            for (auto& ligne : suivie_autour)
                for (auto v : ligne) t += v;
            return t;
        }();
        recompter_tuiles();
        std::uint32_t recomptees = 0;
        for (auto& ligne : suivie_autour)
            for (auto v : ligne) recomptees += v;
        EXPECT_EQ(tuiles, recomptees);
    }
    // The colony's reset gives the colony's own scene back.
    reinitialiser_colonie();
    EXPECT_TRUE(monde.empty());
}

// ------------------------------------------------------------------ moves

class Deplacement : public Colonie {
protected:
    void SetUp() override {
        Colonie::SetUp();
        monde_vide(2);
        num = 1;
    }
    static int pixel(int x, int y) {
        return _getpixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    }
};

struct CasMouvement {
    const char* nom;
    int x, y;          // the ant
    int sous;          // colour under the ant (15 for a drawn ant, 8 on the nest)
    std::int16_t j;    // the move
    int cible;         // colour of the target pixel
    bool bouge;
    int pas_apres;     // from 10
    int ancien_apres;  // colour of the ant's old pixel afterwards
    int cible_apres;   // colour of the target pixel afterwards (when on the screen)
};

const CasMouvement mouvements[] = {
    {"onto ground", 100, 100, 15, 1, 0, true, 10, 0, 15},
    {"into a wall", 100, 100, 15, 2, 4, false, 10, 15, 4},
    {"into another ant", 100, 100, 15, 3, 15, false, 10, 15, 15},
    {"onto food", 100, 100, 15, 4, 6, true, 210, 0, 15},
    {"onto the nest", 100, 100, 15, 4, 8, true, 10, 0, 8},
    {"from the nest onto ground", 100, 100, 8, 1, 0, true, 10, 8, 15},
    {"from the nest into a wall", 100, 100, 8, 1, 4, false, 10, 8, 4},
    {"from the nest into an ant", 100, 100, 8, 2, 15, false, 10, 8, 15},
    {"from the nest onto the nest", 100, 100, 8, 3, 8, true, 10, 8, 8},
    {"below the wall", 300, 451, 15, 2, 0, true, 10, 0, 15},
};

TEST_F(Deplacement, AMoveIsMadeRefusedOrEatsAsTheTargetColourSays) {
    for (const CasMouvement& c : mouvements) {
        SCOPED_TRACE(c.nom);
        vider_monde();
        poser_fourmi(1, c.x, c.y, 10);
        peindre(c.x, c.y, c.sous);
        const int xc = c.x + xd[c.j], yc = c.y + yd[c.j];
        peindre(xc, yc, c.cible);
        affiche_fourmi(c.j);
        EXPECT_EQ(x_fourmi[1], c.bouge ? xc : c.x);
        EXPECT_EQ(y_fourmi[1], c.bouge ? yc : c.y);
        EXPECT_EQ(pas_fourmi[1], c.pas_apres);
        EXPECT_EQ(pixel(c.x, c.y), c.ancien_apres);
        EXPECT_EQ(pixel(xc, yc), c.cible_apres);
    }
}

TEST_F(Deplacement, AnAntOffTheScreenMovesUndrawn) {
    // Through a gap in the wall and off the bottom of the screen.
    poser_fourmi(1, 300, 479, 10);
    affiche_fourmi(2);
    EXPECT_EQ(y_fourmi[1], 480);
    EXPECT_EQ(pixel(300, 479), 0);
    affiche_fourmi(4);
    EXPECT_EQ(x_fourmi[1], 301);
    EXPECT_EQ(y_fourmi[1], 480);
    affiche_fourmi(1);
    EXPECT_EQ(y_fourmi[1], 479);
    EXPECT_EQ(pixel(301, 479), 15);
}

TEST_F(Deplacement, FoodIsEatenOnce) {
    peindre(101, 100, 6);
    poser_fourmi(1, 100, 100, 10);
    poser_fourmi(2, 102, 101, 10);
    affiche_fourmi(4);  // ant 1 onto the food
    EXPECT_EQ(pas_fourmi[1], 210);
    affiche_fourmi(2);  // and off it
    EXPECT_EQ(pixel(101, 100), 0);
    num = 2;
    affiche_fourmi(1);  // ant 2 steps where the food was
    affiche_fourmi(3);
    EXPECT_EQ(x_fourmi[2], 101);
    EXPECT_EQ(y_fourmi[2], 100);
    EXPECT_EQ(pas_fourmi[2], 10);
}

TEST_F(Deplacement, AnAntCrossingTheNestRingLeavesItWhole) {
    init_ecran();
    // From inside the ring, across its pixel (320, 219), out to (320, 218).
    poser_fourmi(1, 320, 220, 10);
    affiche_fourmi(1);
    EXPECT_EQ(y_fourmi[1], 219);
    EXPECT_EQ(pixel(320, 219), 8);
    EXPECT_EQ(pixel(320, 220), 0);
    affiche_fourmi(1);
    EXPECT_EQ(y_fourmi[1], 218);
    EXPECT_EQ(pixel(320, 219), 8);
    EXPECT_EQ(pixel(320, 218), 15);
}

TEST_F(Deplacement, AntsShareTheNestCentreOnceItIsGround) {
    // After the end-of-cycle reset the centre reads as ground.
    poser_fourmi(1, 320, 225, 10);
    peindre(320, 225, 0);
    poser_fourmi(2, 321, 225, 10);
    num = 2;
    affiche_fourmi(3);
    EXPECT_EQ(x_fourmi[2], 320);
    EXPECT_EQ(pixel(320, 225), 15);
    EXPECT_EQ(pixel(321, 225), 0);
}

}  // namespace
}  // namespace fm::test
