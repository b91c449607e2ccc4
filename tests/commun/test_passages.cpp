// The overlays of how the colony works, without a display: drawn over a copy
// of the raster and only on its ground, the lines in the colour of the
// memory, the heat map and the tracks kept over their spans and no longer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/commun/passages.hpp"
#include "display/commun/vue.hpp"
#include "platform/affichage.hpp"
#include "platform/couleurs.hpp"
#include "platform/plateforme.hpp"
#include "simulation/simulation.hpp"

namespace {

using fm::EtatFourmi;
using fm::LigneFourmi;

std::vector<LigneFourmi> fourmis;
LigneFourmi ligne_test(int i) {
    return i >= 1 && i <= static_cast<int>(fourmis.size()) ? fourmis[static_cast<std::size_t>(i - 1)] : LigneFourmi{};
}
fm::FaitsCourse faits_test() {
    fm::FaitsCourse f;
    f.nombre_fourmis = static_cast<int>(fourmis.size());
    return f;
}

class Passages : public ::testing::Test {
protected:
    void SetUp() override {
        fm::reinitialiser_simulation();
        avant_ligne_ = fm::ligne_fourmi;
        avant_faits_ = fm::faits_course;
        fm::ligne_fourmi = ligne_test;
        fm::faits_course = faits_test;
        // Out with a strong memory, out with a random destination, at the nest.
        fourmis = {{1, 100, 100, 60, 110, 100, 5, 0, 0, 0, EtatFourmi::memoire},
                   {2, 300, 300, 1, 300, 290, 9, 0, 0, 0, EtatFourmi::cherche},
                   {3, 320, 225, 1, 10, 10, 0, 0, 0, 0, EtatFourmi::au_nid}};
        for (const LigneFourmi& l : fourmis) fm::raster[l.y][l.x] = fm::FOURMI;
        fm::raster[100][105] = fm::MUR;  // on ant 1's line
    }
    void TearDown() override {
        fm::ligne_fourmi = avant_ligne_;
        fm::faits_course = avant_faits_;
        fourmis.clear();
        fm::reinitialiser_simulation();
    }
    LigneFourmi (*avant_ligne_)(int) = nullptr;
    fm::FaitsCourse (*avant_faits_)() = nullptr;
};

TEST_F(Passages, TheLinesGoToTheDestinationsOverTheGroundOnly) {
    const std::vector<std::uint8_t> avant(&fm::raster[0][0], &fm::raster[0][0] + sizeof fm::raster);
    fm::Vue vue(false);
    vue.basculer_destinations();
    const std::uint8_t* m = vue.composer_monde();
    ASSERT_NE(m, nullptr);
    auto px = [&](int x, int y) { return m[y * fm::LARGEUR + x]; };
    // Ant 1, memory 60: its colour from its pixel to its destination, the wall and itself kept.
    EXPECT_EQ(fm::couleur_memoire(60), 11);
    for (int x = 101; x <= 110; ++x) EXPECT_EQ(px(x, 100), x == 105 ? fm::MUR : 11) << x;
    EXPECT_EQ(px(100, 100), fm::FOURMI);
    EXPECT_EQ(px(111, 100), fm::SOL);
    // Ant 2, a random destination, in grey; ant 3, at the nest, none.
    for (int y = 290; y < 300; ++y) EXPECT_EQ(px(300, y), fm::couleur_memoire(1)) << y;
    EXPECT_EQ(px(319, 224), fm::SOL);
    // Following ant 2: its line only.
    vue.selectionner(2);
    m = vue.composer_monde();
    EXPECT_EQ(px(110, 100), fm::SOL);
    EXPECT_EQ(px(300, 295), fm::couleur_memoire(1));
    EXPECT_EQ(std::memcmp(avant.data(), fm::raster, sizeof fm::raster), 0);
    // The colours grow with the memory.
    EXPECT_EQ(fm::couleur_memoire(0), fm::couleur_memoire(1));
    EXPECT_NE(fm::couleur_memoire(20), fm::couleur_memoire(1));
    EXPECT_NE(fm::couleur_memoire(40), fm::couleur_memoire(20));
    EXPECT_NE(fm::couleur_memoire(60), fm::couleur_memoire(40));
}

TEST_F(Passages, TheHeatMapAndTheTracksKeepTheirSpanAndNoMore) {
    const std::vector<std::uint8_t> avant(&fm::raster[0][0], &fm::raster[0][0] + sizeof fm::raster);
    fm::Vue vue(false);
    vue.basculer_chaleur();
    vue.basculer_traces();
    // Ant 1 walks right a pixel a cycle, 40 cycles; then stands still.
    std::int64_t cycle = 0;
    for (int k = 0; k < 40; ++k) {
        fourmis[0].x = static_cast<std::int16_t>(100 + k);
        vue.fin_cycle(++cycle);
    }
    const std::uint8_t* m = vue.composer_monde();
    ASSERT_NE(m, nullptr);
    auto px = [&](int x, int y) { return m[y * fm::LARGEUR + x]; };
    // The newest quarter of the tracks light, the older dark; on the
    // ground only (the wall at 105 stays).
    EXPECT_EQ(px(138, 100), 7);
    EXPECT_EQ(px(110, 100), 8);
    EXPECT_EQ(px(105, 100), fm::MUR);
    vue.basculer_traces();
    m = vue.composer_monde();
    // The heat: 4 visits a square of 4 pixels, 1 ... 7 in the first colour;
    // the square of the ant standing at 139 from now on grows hotter.
    EXPECT_EQ(px(110, 101), fm::couleur_chaleur(4));
    for (int k = 0; k < 200; ++k) vue.fin_cycle(++cycle);
    m = vue.composer_monde();
    EXPECT_EQ(px(137, 101), fm::couleur_chaleur(200));
    EXPECT_NE(fm::couleur_chaleur(200), fm::couleur_chaleur(4));
    // Past the span, the old squares are cold again.
    for (int k = 0; k < fm::DUREE_CHALEUR; ++k) vue.fin_cycle(++cycle);
    m = vue.composer_monde();
    EXPECT_EQ(px(110, 101), fm::SOL);
    EXPECT_EQ(px(137, 101), fm::couleur_chaleur(fm::DUREE_CHALEUR));
    // Shown at the cycle they lead up to (the timeline ran them again), they stay.
    vue.autre_moment(cycle);
    m = vue.composer_monde();
    EXPECT_EQ(px(137, 101), fm::couleur_chaleur(fm::DUREE_CHALEUR));
    // Another moment of the run: nothing kept.
    vue.autre_moment(cycle - 5);
    m = vue.composer_monde();
    EXPECT_EQ(px(137, 101), fm::SOL);
    // A stretch with a gap before it starts again from its first cycle.
    vue.fin_cycle(cycle);
    vue.fin_cycle(cycle + 1);
    vue.fin_cycle(cycle + 10);
    m = vue.composer_monde();
    EXPECT_EQ(px(137, 101), fm::couleur_chaleur(1));
    EXPECT_EQ(std::memcmp(avant.data(), fm::raster, sizeof fm::raster), 0);
}

}  // namespace
