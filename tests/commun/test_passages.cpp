// The overlays of how the colony works, without a display: drawn over a copy
// of the raster and only on its ground, the lines in the colour of the
// memory, the heat map and the tracks kept over their spans and no longer.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "display/commun/passages.hpp"
#include "display/commun/vue.hpp"
#include "display/sans_affichage.hpp"
#include "platform/affichage.hpp"
#include "platform/couleurs.hpp"
#include "platform/plateforme.hpp"
#include "program/course/chronologie.hpp"
#include "simulation/cycle.hpp"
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
    // Walked again lately, a place walked long ago shows as lately.
    fourmis[0].x = 110;
    vue.fin_cycle(++cycle);
    m = vue.composer_monde();
    EXPECT_EQ(px(110, 100), 7);
    fourmis[0].x = 139;
    vue.fin_cycle(++cycle);
    m = vue.composer_monde();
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

// Where the layers' composition and the plain drawing part, if anywhere:
// "" when the two pictures are the same, both nullptr alike.
std::string ecart(fm::Vue& vue) {
    const std::vector<std::uint8_t> avant(&fm::raster[0][0], &fm::raster[0][0] + sizeof fm::raster);
    const std::uint8_t* a = vue.composer_monde();
    std::vector<std::uint8_t> calques;
    if (a != nullptr) calques.assign(a, a + sizeof fm::raster);
    const std::uint8_t* b = vue.composer_monde_simple();
    if (std::memcmp(avant.data(), fm::raster, sizeof fm::raster) != 0) return "the raster was written";
    if ((a == nullptr) != (b == nullptr)) return a == nullptr ? "only the plain drawing drew" : "only the layers drew";
    if (a == nullptr) return "";
    for (int i = 0; i < fm::LARGEUR * fm::HAUTEUR; ++i)
        if (calques[static_cast<std::size_t>(i)] != b[i])
            return "pixel (" + std::to_string(i % fm::LARGEUR) + ", " + std::to_string(i / fm::LARGEUR) + "): " +
                   std::to_string(calques[static_cast<std::size_t>(i)]) + " instead of " + std::to_string(b[i]);
    return "";
}

// Lines that cross (the first ant's wins), that end off the screen or start
// off it, that are one pixel, and the followed ant's alone: the layers show
// what the plain drawing shows.
TEST_F(Passages, TheLinesLayerShowsWhatThePlainDrawingShows) {
    fourmis = {{1, 100, 100, 60, 200, 140, 5, 0, 0, 0, EtatFourmi::memoire},
               {2, 200, 100, 20, 100, 140, 5, 0, 0, 0, EtatFourmi::cherche},
               {3, 150, 90, 40, 150, 150, 5, 0, 0, 0, EtatFourmi::mur},
               {4, 630, 470, 1, 700, 520, 5, 0, 0, 0, EtatFourmi::perdue},
               {5, 5, 400, 1, -60, 300, 5, 0, 0, 0, EtatFourmi::cherche},
               {6, -3, 10, 1, 20, 10, 5, 0, 0, 0, EtatFourmi::cherche},
               {7, 320, 240, 50, 320, 240, 5, 0, 0, 0, EtatFourmi::memoire},
               {8, 10, 470, 50, 2000, -900, 5, 0, 0, 0, EtatFourmi::memoire}};
    for (const LigneFourmi& l : fourmis)
        if (l.x >= 0 && l.y >= 0 && l.x < fm::LARGEUR && l.y < fm::HAUTEUR) fm::raster[l.y][l.x] = fm::FOURMI;
    fm::raster[120][150] = fm::MUR;
    fm::Vue vue(false);
    vue.basculer_destinations();
    EXPECT_EQ(ecart(vue), "");
    for (int suivie : {1, 2, 4, 5, 6, 7, 8}) {
        vue.selectionner(suivie);
        EXPECT_EQ(ecart(vue), "") << suivie;
    }
}

// The window's display for the test: the Vue hears the ends of the cycles,
// those the timeline runs again among them, as the window's does.
class Ecran : public fm::SansAffichage {
public:
    Ecran(std::istream* entree, fm::Vue& vue) : SansAffichage(entree, {}), vue_(vue) {}
    void fin_cycle(std::int64_t cycle) override {
        SansAffichage::fin_cycle(cycle);
        vue_.fin_cycle(cycle);
    }
    std::int64_t cycles_a_revoir() const override { return vue_.duree_revue(); }
    void cycle_revu(std::int64_t cycle) override { vue_.fin_cycle(cycle); }

private:
    fm::Vue& vue_;
};

// A run of 400 ants with the overlays switched on and off, an ant followed
// and let go, the ants coloured, the panel shown and hidden, the timeline
// moved back and forth: at every picture the layers show exactly what
// drawing each overlay over a copy of the raster shows, and the raster is
// never written.
TEST(Calques, TheComposedPictureIsThePlainOneAsTheRunGoes) {
    fm::reinitialiser_simulation();
    fm::Vue vue(false);
    std::istringstream entree("400\n");
    Ecran ecran(&entree, vue);
    fm::installer_affichage(&ecran);
    fm::millitm_impose = 7;
    fm::garder_touches = true;
    fm::Chronologie chrono;
    fm::ajouter_observateur(chrono);
    fm::demarrage();
    chrono.commencer();
    std::int64_t cycle = 0;
    // At each of these cycles, what is done before the picture.
    struct Geste {
        std::int64_t cycle;
        const char* quoi;
    };
    const Geste gestes[] = {
        {3, "destinations"}, {10, "traces"}, {40, "chaleur"}, {60, "suivre"}, {90, "couleurs"}, {130, "lacher"},
        {150, "panneau"}, {180, "traces"}, {260, "traces"}, {300, "destinations"}, {420, "panneau"},
        {500, "retour"}, {560, "destinations"}, {700, "chaleur"}, {720, "chaleur"}, {1150, "avant"},
        {1180, "suivre"}, {1250, "couleurs"}, {1260, "lacher"}, {1300, "retour"}, {1330, "traces"},
        {1340, "chaleur"}, {1360, "traces"}, {1400, "destinations"}, {1410, "traces"},
    };
    std::size_t g = 0;
    int images = 0;
    for (int pas = 1; cycle < 1450; pas = pas % 7 + 1) {
        cycle += pas;
        fm::cycles_max = cycle;
        fm::boucle();
        for (; g < std::size(gestes) && gestes[g].cycle <= cycle; ++g) {
            const std::string quoi = gestes[g].quoi;
            if (quoi == "destinations") vue.basculer_destinations();
            if (quoi == "traces") vue.basculer_traces();
            if (quoi == "chaleur") vue.basculer_chaleur();
            if (quoi == "couleurs") vue.basculer_couleurs();
            if (quoi == "suivre") vue.selectionner(17);
            if (quoi == "lacher") vue.selectionner(0);
            if (quoi == "panneau") {
                vue.basculer_panneau();
                vue.composer_panneau(200);
            }
            // Back along the timeline, the cycles the overlays show run again;
            // then, for "avant", forward again along the same branch.
            auto aller = [&](std::int64_t vise) {
                chrono.aller(vise);
                vue.autre_moment(vise);
                cycle = vise;
            };
            if (quoi == "retour") aller(cycle - 333);
            if (quoi == "avant") {
                const std::int64_t depart = cycle;
                aller(depart - 200);
                ASSERT_EQ(ecart(vue), "") << "cycle " << cycle;
                aller(depart - 5);
            }
        }
        ASSERT_EQ(ecart(vue), "") << "cycle " << cycle;
        ++images;
    }
    EXPECT_GT(images, 300);
    fm::retirer_observateur(chrono);
    fm::reinitialiser_simulation();
}

}  // namespace
