// The panel and what is drawn over the world, without a display: the plots'
// scaling, the panel's text, the overlay kept out of the raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "display/commun/calque.hpp"
#include "display/commun/panneau.hpp"
#include "display/commun/vue.hpp"
#include "platform/couleurs.hpp"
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

// The panel's text as its lines of cells: the small text takes the cells its
// pixels cross. A cell written twice or outside the panel is a fault.
std::vector<std::string> grille(const fm::ContenuPanneau& c) {
    std::vector<std::string> lignes(fm::LIGNES_PANNEAU, std::string(47, ' '));
    for (const fm::TextePanneau& t : fm::textes_panneau(c)) {
        const int cellules = t.petit ? (2 + 4 * static_cast<int>(t.texte.size()) + 7) / 8 : static_cast<int>(t.texte.size());
        EXPECT_GE(t.ligne, 0);
        EXPECT_LT(t.ligne, fm::LIGNES_PANNEAU) << t.texte;
        EXPECT_GE(t.colonne, 0);
        EXPECT_LE(t.colonne + cellules, 47) << t.texte;
        if (t.ligne < 0 || t.ligne >= fm::LIGNES_PANNEAU || t.colonne < 0 || t.colonne + cellules > 47) continue;
        for (int k = 0; k < cellules; ++k) {
            char& cellule = lignes[static_cast<std::size_t>(t.ligne)][static_cast<std::size_t>(t.colonne + k)];
            EXPECT_EQ(cellule, ' ') << "line " << t.ligne << " column " << t.colonne + k << ": " << t.texte;
            cellule = t.petit ? '.' : t.texte[static_cast<std::size_t>(k)];
        }
    }
    return lignes;
}

// The colony's names in small, each with the value written right before it.
std::map<std::string, std::string> noms(const fm::ContenuPanneau& c) {
    const std::vector<fm::TextePanneau> t = fm::textes_panneau(c);
    std::map<std::string, std::string> p;
    for (const fm::TextePanneau& nom : t) {
        if (!nom.petit) continue;
        for (const fm::TextePanneau& v : t)
            if (!v.petit && v.ligne == nom.ligne && v.colonne + static_cast<int>(v.texte.size()) == nom.colonne)
                p[nom.texte] = v.texte;
    }
    return p;
}

TEST(Panneau, TheFiguresAreInWordsWithTheColonysNamesBeside) {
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
    c.vmax_nourriture = 1920;
    c.dernier_cycle = 9'999'999'999'990LL;
    c.fourmi = {999, 639, 479, -32768, 639, 479, 32767, 4, 2, 1000, EtatFourmi::perdue};
    const std::vector<std::string> lignes = grille(c);
    const std::map<std::string, std::string> attendus = {
        {"big_block", "1920"}, {"small_block", "384"}, {"crumbs", "99999"}, {"at_nest", "999"},
        {"searching", "998"}, {"remembering", "997"}, {"wall", "996"}, {"lost", "995"},
        {"out", std::to_string(998 + 997 + 996 + 995)}, {"contacts", "7992"}, {"exchanges", "7991"},
        {"info_table", "999"}, {"x y", "639,479"}, {"xdes ydes", "639,479"}, {"mem", "-32768"},
        {"pas", "32767"}, {"dir", "right"}, {"obstacle", "2"}, {"perdu", "1000"}};
    EXPECT_EQ(noms(c), attendus);
    // In words a biologist reads, the names the plots give them.
    for (const char* mot : {"big block", "small block", "crumbs", "ants out", "at the nest", "searching",
                            "remembering", "at a wall", "lost", "steps out", "lost for", "destination"})
        EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(), [&](const std::string& l) {
            return l.find(mot) != std::string::npos;
        })) << mot;
    EXPECT_NE(lignes[0].find("9999999999999"), std::string::npos) << lignes[0];
    EXPECT_NE(lignes[0].find("1000000000 cycles/s"), std::string::npos) << lignes[0];
    EXPECT_NE(lignes[23].find("ant 999 lost"), std::string::npos) << lignes[23];
    // The plots' axes: the top value, 0, and the cycles from 0 to the last row's.
    EXPECT_EQ(lignes[10].substr(0, 4), "1920");
    EXPECT_EQ(lignes[14].substr(0, 4), "   0");
    EXPECT_EQ(lignes[17].substr(0, 4), " 999");
    EXPECT_EQ(lignes[20].substr(0, 4), "   0");
    for (int l : {15, 21}) {
        EXPECT_EQ(lignes[static_cast<std::size_t>(l)].substr(0, 5), "    0") << lignes[static_cast<std::size_t>(l)];
        EXPECT_NE(lignes[static_cast<std::size_t>(l)].find("cycle 9999999999990"), std::string::npos);
    }

    // No ant followed, unpaced, no row yet: a hint in the ant's place, no cycle on the axes.
    c.fourmi = {};
    c.vitesse = 0;
    c.dernier_cycle = -1;
    const std::vector<std::string> sans = grille(c);
    EXPECT_EQ(noms(c).count("x y"), 0u);
    EXPECT_NE(sans[0].find("unpaced"), std::string::npos) << sans[0];
    EXPECT_NE(sans[23].find("click an ant"), std::string::npos) << sans[23];
    EXPECT_EQ(sans[15].find("cycle"), std::string::npos) << sans[15];
    c.fourmi.num = 1;
    c.fourmi.dir = 0;
    EXPECT_EQ(noms(c).at("dir"), "none");

    // A drawn world: the food in all and by patch, not the scene's sources.
    c.figures.par_taches = true;
    c.figures.taches = {0, 40, 7};
    c.figures.nourriture = 47;
    const auto sur_un_monde = noms(c);
    EXPECT_EQ(sur_un_monde.at("food_left"), "47");
    EXPECT_EQ(sur_un_monde.at("patch_N"), "2/3");
    EXPECT_EQ(sur_un_monde.at("patch_1"), "0");
    EXPECT_EQ(sur_un_monde.count("big_block") + sur_un_monde.count("crumbs"), 0u);
}

TEST(Panneau, ThePlotsShareTheirNamesAndColours) {
    // The state colours are those the ants are shown in, searching white as in the raster.
    for (int e = 0; e < fm::NOMBRE_ETATS; ++e)
        EXPECT_EQ(fm::couleur_etat(static_cast<EtatFourmi>(e)), fm::SERIES_ETATS[e].couleur);
    EXPECT_EQ(fm::couleur_etat(EtatFourmi::cherche), fm::FOURMI);
    EXPECT_EQ(fm::SERIE_GRAND_BLOC.couleur, fm::NOURRITURE);
    // The legends name the series as the plots of --plot do.
    fm::ContenuPanneau c;
    const std::vector<fm::TextePanneau> t = fm::textes_panneau(c);
    for (const fm::SerieTrace& s : {fm::SERIE_GRAND_BLOC, fm::SERIE_PETIT_BLOC, fm::SERIE_MIETTES, fm::SERIE_DEHORS})
        EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const fm::TextePanneau& x) {
            return x.texte == s.nom && x.couleur == s.couleur && (x.ligne == 9 || x.ligne == 16);
        })) << s.nom;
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
