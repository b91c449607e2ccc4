// The model panel without a display: its rows chosen and changed with the
// keyboard and with the mouse, what acts now and what at the next run, the
// defaults, the brush's strokes as paints; the panel drawn apart from the
// raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "display/commun/modele.hpp"
#include "display/commun/panneau.hpp"
#include "platform/modele.hpp"
#include "platform/plateforme.hpp"

namespace {

using fm::PanneauModele;
using fm::ParametreModele;

// Three parameters: one that acts now, a switch, one read at the start.
std::vector<ParametreModele> table;
std::vector<std::string> demandes;
std::vector<std::vector<int>> peintures;
std::string refus;

int nombre() { return static_cast<int>(table.size()); }
ParametreModele parametre(int i) { return table[static_cast<std::size_t>(i)]; }
std::string changer(std::string_view a) {
    if (!refus.empty()) return refus;
    demandes.emplace_back(a);
    return {};
}
std::string peindre(std::int32_t x, std::int32_t y, std::int32_t l, std::int32_t h, int c) {
    peintures.push_back({x, y, l, h, c});
    return {};
}
std::int64_t cycle() { return 41; }

class ModelePanneau : public ::testing::Test {
protected:
    void SetUp() override {
        table = {{"rest", 30, 0, 32767, false, false, "cycles a home ant rests", 30},
                 {"exchange", 1, 0, 1, true, false, "ants that touch hand memories over", 1},
                 {"crumbs", 100, 0, 32767, false, true, "food pixels the scene scatters", 100}};
        demandes.clear();
        peintures.clear();
        refus.clear();
        fm::nombre_parametres_modele = nombre;
        fm::parametre_modele = parametre;
        fm::demander_changement_modele = changer;
        fm::demander_peinture_modele = peindre;
        fm::cycle_demande_modele = cycle;
        m.actualiser(25, 7, true);
    }
    void TearDown() override {
        fm::demander_changement_modele = nullptr;
        fm::demander_peinture_modele = nullptr;
    }
    // The row of the panel's pixel y for row i.
    static int y_de(int i) { return (fm::LIGNE_FOURMIS_MODELE + i) * 16 + 8; }
    std::string touches(std::initializer_list<int> codes) {
        std::string message;
        for (int c : codes) m.touche(c, message);
        return message;
    }
    PanneauModele m;
};

TEST_F(ModelePanneau, TheKeyboardAloneStepsTypesAndTurnsValuesAskingThemAtTheCyclesEnd) {
    std::string message;
    m.descendre();
    m.descendre();  // rest
    m.pas(1, message);
    EXPECT_EQ(message, "rest=31 at the end of cycle 41");
    EXPECT_EQ(touches({'1', '2', fm::TOUCHE_ENTREE}), "rest=12 at the end of cycle 41");
    // Typing is dropped with Escape, nothing asked.
    touches({'9', fm::TOUCHE_ECHAP});
    ASSERT_EQ(demandes, (std::vector<std::string>{"rest=31", "rest=12"}));
    EXPECT_EQ(touches({'9', '9', '9', '9', '9', fm::TOUCHE_ENTREE}), "rest takes 0 ... 32767");
    EXPECT_EQ(demandes.size(), 2u);
    m.descendre();  // exchange: Enter turns a switch
    EXPECT_TRUE(m.touche(fm::TOUCHE_ENTREE, message));
    EXPECT_EQ(demandes.back(), "exchange=off");
    // A refusal of the run is said, and nothing is held as waiting.
    refus = "the run ends at this cycle";
    m.pas(-1, message);
    EXPECT_EQ(message, refus);
    // Keys with a character other than digits stay the colony's.
    EXPECT_FALSE(m.touche('a', message));
}

TEST_F(ModelePanneau, TheNumberOfAntsTheSeedAndWhatIsReadAtTheStartActAtTheNextRun) {
    std::string message;
    EXPECT_EQ(touches({'9', '9', fm::TOUCHE_ENTREE}), "ants=99 at the next run (n, s)");
    m.descendre();
    EXPECT_EQ(touches({'5', fm::TOUCHE_ENTREE}), "seed=5 at the next run (n, s)");
    for (int i = 0; i < 3; ++i) m.descendre();  // crumbs
    EXPECT_EQ(touches({'0', fm::TOUCHE_ENTREE}), "crumbs=0 at the next run (n, s)");
    EXPECT_TRUE(demandes.empty());
    EXPECT_EQ(m.fourmis_suivantes(), 99);
    EXPECT_EQ(m.graine_suivante(), 5u);
    EXPECT_EQ(m.reglages_suivants(), std::vector<std::string>{"crumbs=0"});
    // Once the run has ended, every change is the next run's.
    m.actualiser(25, 7, false);
    m.monter();
    m.monter();  // rest
    m.pas(1, message);
    EXPECT_EQ(message, "rest=31 at the next run (n, s)");
    EXPECT_TRUE(demandes.empty());
    EXPECT_EQ(m.reglages_suivants(), (std::vector<std::string>{"rest=31", "crumbs=0"}));
}

TEST_F(ModelePanneau, TheMouseAloneDragsASliderTurnsASwitchAndPutsAllBackToTheDefaults) {
    std::string message;
    // Pressed and dragged: nothing asked until the release.
    EXPECT_TRUE(m.souris(fm::X_CURSEUR_MODELE + 10, y_de(2), true, false, message));
    EXPECT_TRUE(m.souris(fm::X_CURSEUR_MODELE + 72, y_de(2), false, false, message));
    EXPECT_TRUE(demandes.empty());
    m.souris(fm::X_CURSEUR_MODELE + 72, y_de(2), false, true, message);
    const int attendu = fm::valeur_du_curseur(72, fm::LARGEUR_CURSEUR_MODELE, 0, 32767);
    ASSERT_EQ(demandes, std::vector<std::string>{"rest=" + std::to_string(attendu)});
    // The buttons either side step it; the switch turns on a click.
    m.souris(fm::X_PLUS_MODELE + 1, y_de(2), true, false, message);
    m.souris(fm::X_PLUS_MODELE + 1, y_de(2), false, true, message);
    EXPECT_EQ(demandes.back(), "rest=" + std::to_string(attendu + fm::pas_de(attendu)));
    m.souris(fm::X_CURSEUR_MODELE + 3, y_de(3), true, false, message);
    EXPECT_EQ(demandes.back(), "exchange=off");
    // The colony took them: the row that differs is asked back, only it.
    table[0].valeur = static_cast<std::int16_t>(attendu + fm::pas_de(attendu));
    table[1].valeur = 0;
    m.actualiser(25, 7, true);
    demandes.clear();
    const int defauts = m.nombre_lignes() - 1;
    m.souris(40, y_de(defauts), true, false, message);
    EXPECT_EQ(demandes, (std::vector<std::string>{"rest=30", "exchange=on"}));
    EXPECT_EQ(message, "every value back to its default");
}

// The rows as a display of its own controls reads and sets them (the
// page's): the same values, marks and tags as the drawing, the same requests.
TEST_F(ModelePanneau, ARowSetAsTypedIsAskedMarkedAndTaggedUntilTheColonyHasIt) {
    ASSERT_EQ(m.nombre_rangees(), 5);
    const fm::RangeeModele fourmis = m.rangee(0);
    EXPECT_EQ(std::string(fourmis.nom), "ants");
    EXPECT_EQ(fourmis.valeur, 25);
    EXPECT_TRUE(fourmis.au_depart);
    EXPECT_FALSE(m.rangee(2).au_depart);
    EXPECT_TRUE(m.rangee(3).interrupteur);
    EXPECT_TRUE(m.rangee(4).au_depart);
    std::string message;
    m.fixer(2, 12, message);
    EXPECT_EQ(message, "rest=12 at the end of cycle 41");
    fm::RangeeModele r = m.rangee(2);
    EXPECT_EQ(std::tuple(r.valeur, r.marquee, r.attente, r.suivante), std::tuple(12, true, true, false));
    // The same value again asks nothing; one out of range is refused.
    message.clear();
    m.fixer(2, 12, message);
    EXPECT_EQ(message, "");
    m.fixer(2, 40000, message);
    EXPECT_EQ(message, "rest takes 0 ... 32767");
    EXPECT_EQ(demandes, std::vector<std::string>{"rest=12"});
    // Taken by the colony: no longer waiting, still marked.
    table[0].valeur = 12;
    m.actualiser(25, 7, true);
    r = m.rangee(2);
    EXPECT_EQ(std::tuple(r.valeur, r.marquee, r.attente), std::tuple(12, true, false));
    // The next run's: the ants before the number is taken, and what is read at the start.
    m.actualiser(0, 7, false);
    EXPECT_TRUE(m.rangee(0).sans_valeur);
    m.fixer(0, 30, message);
    m.fixer(4, 0, message);
    EXPECT_EQ(message, "crumbs=0 at the next run (n, s)");
    EXPECT_TRUE(m.rangee(0).suivante && m.rangee(4).suivante && !m.rangee(4).attente);
    EXPECT_EQ(m.fourmis_suivantes(), 30);
    EXPECT_EQ(m.reglages_suivants(), (std::vector<std::string>{"rest=12", "crumbs=0"}));
    // The brush, chosen by its place among the paints and sizes.
    m.choisir_pinceau(2, message);
    EXPECT_EQ(message, "brush: wall");
    m.choisir_taille(3, message);
    EXPECT_EQ(std::tuple(m.couleur_pinceau(), m.taille_pinceau()), std::tuple(4, 15));
    m.choisir_pinceau(7, message);
    EXPECT_EQ(m.pinceau(), 2);
}

TEST_F(ModelePanneau, ASliderReachesBothEndsAndKeepsRoomForSmallValues) {
    struct Cas {
        int min, max;
    };
    for (const Cas c : {Cas{0, 32767}, Cas{1, 32767}, Cas{0, 100}, Cas{1, 999}, Cas{0, 65535}}) {
        EXPECT_EQ(fm::valeur_du_curseur(0, 144, c.min, c.max), c.min);
        EXPECT_EQ(fm::valeur_du_curseur(144, 144, c.min, c.max), c.max);
        EXPECT_EQ(fm::valeur_du_curseur(-20, 144, c.min, c.max), c.min);
        int avant = c.min;
        for (int p = 1; p <= 144; ++p) {
            const int v = fm::valeur_du_curseur(p, 144, c.min, c.max);
            EXPECT_GE(v, avant);
            // A value the slider gives is shown where it was given.
            if (v > avant) {
                EXPECT_EQ(fm::position_du_curseur(v, 144, c.min, c.max), p) << c.max;
            }
            avant = v;
        }
    }
    // The default rest (30 of 32767) is not squeezed against the left end.
    EXPECT_GE(fm::position_du_curseur(30, 144, 0, 32767), 10);
}

TEST_F(ModelePanneau, AStrokeOfTheBrushIsPaintsOfItsSquaresAlongTheWayWithNoGap) {
    std::string message;
    m.peindre(100, 100, false, message);
    EXPECT_TRUE(peintures.empty());  // the brush is off
    const int brosse = m.nombre_lignes() - 3;
    for (int i = 0; i < brosse; ++i) m.descendre();
    m.pas(1, message);  // food
    EXPECT_EQ(message, "brush: food");
    m.descendre();
    m.pas(1, message);  // 7
    EXPECT_EQ(m.taille_pinceau(), 7);
    m.peindre(100, 100, false, message);
    m.peindre(130, 100, true, message);
    ASSERT_FALSE(peintures.empty());
    EXPECT_EQ(peintures.front(), (std::vector<int>{97, 97, 7, 7, 6}));
    EXPECT_EQ(peintures.back(), (std::vector<int>{127, 97, 7, 7, 6}));
    for (std::size_t i = 1; i < peintures.size(); ++i) EXPECT_LE(peintures[i][0] - peintures[i - 1][0], 7);
}

TEST_F(ModelePanneau, TheDrawingMarksWhatDiffersAndTheRowChosenAndLeavesTheRasterAlone) {
    std::vector<std::uint8_t> image(static_cast<std::size_t>(fm::LARGEUR_PANNEAU) * fm::HAUTEUR, 99);
    const std::vector<std::uint8_t> avant(&fm::raster[0][0], &fm::raster[0][0] + fm::LARGEUR * fm::HAUTEUR);
    auto ligne_ecrite = [&](int ligne, int colonne, std::uint8_t couleur) {
        for (int y = ligne * 16; y < ligne * 16 + 16; ++y)
            for (int x = 8 + colonne * 8; x < 16 + colonne * 8; ++x)
                if (image[static_cast<std::size_t>(y) * fm::LARGEUR_PANNEAU + x] == couleur) return true;
        return false;
    };
    m.dessiner(image.data(), fm::LARGEUR_PANNEAU, 0);
    const int rest = fm::LIGNE_PARAMETRES_MODELE;
    EXPECT_TRUE(ligne_ecrite(fm::LIGNE_FOURMIS_MODELE, 0, 14));  // the row chosen
    EXPECT_FALSE(ligne_ecrite(rest, 1, 14));                     // at its default
    table[0].valeur = 10;
    m.actualiser(25, 7, true);
    m.dessiner(image.data(), fm::LARGEUR_PANNEAU, 0);
    EXPECT_TRUE(ligne_ecrite(rest, 1, 14));  // marked
    EXPECT_EQ(std::count(image.begin(), image.end(), 99), 0);
    EXPECT_TRUE(std::equal(avant.begin(), avant.end(), &fm::raster[0][0]));
}

}  // namespace
