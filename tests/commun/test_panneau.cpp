// The panel and what is drawn over the world, without a display: the plots'
// scaling, the panel's text, the overlay kept out of the raster.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "display/commun/calque.hpp"
#include "display/commun/panneau.hpp"
#include "display/commun/vue.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"
#include "simulation/simulation.hpp"

namespace {

using fm::EtatFourmi;
using fm::Figures;
using fm::LigneFourmi;

int grand(const Figures& f) { return f.grand_bloc; }

std::vector<Figures> serie(std::vector<std::pair<std::int64_t, int>> points) {
    std::vector<Figures> s;
    for (auto [cycle, v] : points) {
        Figures f;
        f.cycle = cycle;
        f.grand_bloc = v;
        s.push_back(f);
    }
    return s;
}

TEST(Panneau, APlotSpansTheCyclesSoFarAndTheValuesUpToItsTop) {
    // Rows every 10 cycles up to 100 over 11 columns: one a column, none in
    // column 0 (cycle 0 has no row).
    std::vector<Figures> s = serie({{10, 0}, {20, 10}, {30, 50}, {40, 100}, {50, 150}, {60, -5},
                                    {70, 100}, {80, 100}, {90, 100}, {100, 30}});
    std::vector<int> ys = fm::courbe({s.data(), s.size()}, grand, 100, 11, 11);
    EXPECT_EQ(ys, (std::vector<int>{-1, 10, 9, 5, 0, 0, 10, 0, 0, 0, 7}));

    // More rows than columns: each column shows the last row that falls in it.
    s.clear();
    for (int c = 1; c <= 1000; ++c) s.push_back(serie({{c, c}})[0]);
    ys = fm::courbe({s.data(), s.size()}, grand, 1000, 5, 1001);
    // Columns of cycles c * 4 / 1000: 0 ... 249, 250 ... 499, ... 1000 alone.
    EXPECT_EQ(ys, (std::vector<int>{1000 - 249, 1000 - 499, 1000 - 749, 1000 - 999, 0}));

    // No row yet, or a single one at cycle 0: nothing, or one point.
    EXPECT_EQ(fm::courbe({nullptr, 0}, grand, 10, 4, 4), (std::vector<int>{-1, -1, -1, -1}));
    s = serie({{0, 10}});
    EXPECT_EQ(fm::courbe({s.data(), s.size()}, grand, 10, 4, 4), (std::vector<int>{0, -1, -1, -1}));
}

// The panel's text as 30 lines of cells; a cell written twice or outside the
// panel is a fault.
std::vector<std::string> grille(const fm::ContenuPanneau& c) {
    std::vector<std::string> lignes(30, std::string(47, ' '));
    for (const fm::TextePanneau& t : fm::textes_panneau(c)) {
        EXPECT_GE(t.ligne, 0);
        EXPECT_LT(t.ligne, 30) << t.texte;
        EXPECT_GE(t.colonne, 0);
        EXPECT_LE(t.colonne + static_cast<int>(t.texte.size()), 47) << t.texte;
        if (t.ligne < 0 || t.ligne >= 30 || t.colonne < 0 || t.colonne + t.texte.size() > 47) continue;
        for (std::size_t k = 0; k < t.texte.size(); ++k) {
            char& cellule = lignes[static_cast<std::size_t>(t.ligne)][static_cast<std::size_t>(t.colonne) + k];
            EXPECT_EQ(cellule, ' ') << "line " << t.ligne << " column " << t.colonne + k << ": " << t.texte;
            cellule = t.texte[k];
        }
    }
    return lignes;
}

// Every "name value" of the lines: a word of letters and _ followed by a
// whole number.
std::map<std::string, long long> paires(const std::vector<std::string>& lignes) {
    std::map<std::string, long long> p;
    auto nom = [](const std::string& m) {
        return !m.empty() && m.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
    };
    auto nombre = [](const std::string& m) {
        const std::size_t d = m[0] == '-' ? 1 : 0;
        return m.size() > d && m.find_first_not_of("0123456789", d) == std::string::npos;
    };
    for (const std::string& l : lignes) {
        std::istringstream mots(l);
        std::string avant, mot;
        while (mots >> mot) {
            if (nom(avant) && nombre(mot)) p[avant] += std::stoll(mot);
            avant = mot;
        }
    }
    return p;
}

TEST(Panneau, TheTextShowsEveryFigureAndTheAntsRowUnderTheirColumnNames) {
    fm::ContenuPanneau c;
    Figures& f = c.figures;
    // The widest values each can take.
    f.cycle = 9'999'999'999'999LL;
    f.grand_bloc = 1920;
    f.petit_bloc = 384;
    f.miettes = 99999;
    f.etats[static_cast<int>(EtatFourmi::au_nid)] = 999;
    f.etats[static_cast<int>(EtatFourmi::cherche)] = 998;
    f.etats[static_cast<int>(EtatFourmi::memoire)] = 997;
    f.etats[static_cast<int>(EtatFourmi::mur)] = 996;
    f.etats[static_cast<int>(EtatFourmi::perdue)] = 995;
    f.contacts = 7992;
    f.echanges = 7991;
    f.table_info = 999;
    c.vitesse = 1'000'000'000;
    c.nombre_fourmis = 999;
    c.fourmi = {999, 639, 479, -32768, -32767, 32767, -32766, 7, -32765, 1, EtatFourmi::perdue};
    const std::vector<std::string> lignes = grille(c);
    const std::map<std::string, long long> attendues = {
        {"cycle", f.cycle}, {"big_block", 1920}, {"small_block", 384}, {"crumbs", 99999}, {"at_nest", 999},
        {"searching", 998}, {"remembering", 997}, {"wall", 996}, {"lost", 995}, {"out", 998 + 997 + 996 + 995},
        {"contacts", 7992}, {"exchanges", 7991}, {"info_table", 999}, {"of", 999}, {"ant", 999},
        {"x", 639}, {"y", 479}, {"mem", -32768}, {"xdes", -32767}, {"ydes", 32767}, {"pas", -32766},
        {"dir", 7}, {"obstacle", -32765}, {"perdu", 1}};
    EXPECT_EQ(paires(lignes), attendues);
    EXPECT_NE(lignes[0].find("1000000000 cycles/s"), std::string::npos) << lignes[0];
    EXPECT_NE(lignes[23].find("ant 999 lost"), std::string::npos) << lignes[23];

    // No ant followed, unpaced: a hint in the ant's place.
    c.fourmi = {};
    c.vitesse = 0;
    const std::vector<std::string> sans = grille(c);
    EXPECT_EQ(paires(sans).count("x"), 0u);
    EXPECT_NE(sans[0].find("unpaced"), std::string::npos) << sans[0];
    EXPECT_NE(sans[23].find("click an ant"), std::string::npos) << sans[23];
}

// The display interface as a small colony of four ants would give it.
std::vector<LigneFourmi> fourmis;
LigneFourmi ligne_test(int i) { return i >= 1 && i <= static_cast<int>(fourmis.size()) ? fourmis[static_cast<std::size_t>(i - 1)] : LigneFourmi{}; }
int fourmi_test(int x, int y) {
    for (const LigneFourmi& l : fourmis)
        if (std::abs(l.x - x) <= 2 && std::abs(l.y - y) <= 2) return l.num;
    return 0;
}
fm::FaitsCourse faits_test() {
    fm::FaitsCourse f;
    f.nombre_fourmis = static_cast<int>(fourmis.size());
    return f;
}

class Calque : public ::testing::Test {
protected:
    void SetUp() override {
        fm::reinitialiser_simulation();
        avant_ligne_ = fm::ligne_fourmi;
        avant_en_ = fm::fourmi_en;
        avant_faits_ = fm::faits_course;
        fm::ligne_fourmi = ligne_test;
        fm::fourmi_en = fourmi_test;
        fm::faits_course = faits_test;
        fourmis = {{1, 100, 100, 1, 200, 200, 5, 0, 0, 0, EtatFourmi::cherche},
                   {2, 0, 0, 50, 639, 479, 9, 0, 0, 0, EtatFourmi::memoire},
                   {3, 300, 200, 1, 10, 10, 7000, 0, 0, 0, EtatFourmi::perdue},
                   {4, 320, 225, 1, 10, 10, 0, 0, 0, 0, EtatFourmi::au_nid}};
        for (const LigneFourmi& l : fourmis) fm::raster[l.y][l.x] = 15;
        fm::raster[225][320] = 8;  // the ant at the nest hidden by its ring
    }
    void TearDown() override {
        fm::ligne_fourmi = avant_ligne_;
        fm::fourmi_en = avant_en_;
        fm::faits_course = avant_faits_;
        fm::reinitialiser_simulation();
    }
    LigneFourmi (*avant_ligne_)(int) = nullptr;
    int (*avant_en_)(int, int) = nullptr;
    fm::FaitsCourse (*avant_faits_)() = nullptr;
};

TEST_F(Calque, TheOverlayGoesOverACopyAndNeverIntoTheRaster) {
    std::vector<std::uint8_t> avant(&fm::raster[0][0], &fm::raster[0][0] + sizeof fm::raster);
    fm::Vue vue(false);
    EXPECT_EQ(vue.composer_monde(), nullptr);  // nothing over the world: the raster itself
    EXPECT_EQ(vue.composer_panneau(200), nullptr);

    vue.basculer_couleurs();
    vue.cliquer(101, 98);  // within two pixels of ant 1
    EXPECT_EQ(vue.selection(), 1);
    const std::uint8_t* image = vue.composer_monde();
    ASSERT_NE(image, nullptr);
    auto px = [&](int x, int y) { return image[y * fm::LARGEUR + x]; };
    EXPECT_EQ(px(100, 100), fm::couleur_etat(EtatFourmi::cherche));
    EXPECT_EQ(px(0, 0), fm::couleur_etat(EtatFourmi::memoire));
    EXPECT_EQ(px(300, 200), fm::couleur_etat(EtatFourmi::perdue));
    EXPECT_EQ(px(320, 225), 8);  // not an ant's pixel: left as drawn
    for (auto [dx, dy] : fm::points_anneau()) EXPECT_EQ(px(100 + dx, 100 + dy), fm::COULEUR_SELECTION);
    for (auto [dx, dy] : fm::points_marque()) EXPECT_EQ(px(200 + dx, 200 + dy), fm::COULEUR_SELECTION);
    EXPECT_EQ(std::memcmp(avant.data(), fm::raster, sizeof fm::raster), 0);

    // Ants at the corners: the ring and marker are cut at the world's edges
    // (the sanitizers see a write beyond them).
    vue.cliquer(0, 1);
    EXPECT_EQ(vue.selection(), 2);
    image = vue.composer_monde();
    EXPECT_EQ(px(4, 0), fm::COULEUR_SELECTION);
    EXPECT_EQ(px(636, 476), fm::COULEUR_SELECTION);

    // With the panel, the same world, and the panel a picture of its own.
    vue.basculer_panneau();
    image = vue.composer_monde();
    const std::uint8_t* panneau = vue.composer_panneau(200);
    ASSERT_NE(panneau, nullptr);
    EXPECT_EQ(px(0, 0), fm::couleur_etat(EtatFourmi::memoire));
    EXPECT_EQ(panneau[0], 8);  // its edge

    // The ground lets go; an ant that is no more is let go too.
    vue.cliquer(500, 400);
    EXPECT_EQ(vue.selection(), 0);
    vue.cliquer(300, 200);
    EXPECT_EQ(vue.selection(), 3);
    fourmis.resize(2);
    vue.composer_monde();
    EXPECT_EQ(vue.selection(), 0);
    EXPECT_EQ(std::memcmp(avant.data(), fm::raster, sizeof fm::raster), 0);
}

}  // namespace
