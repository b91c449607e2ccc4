// The line of the number entry on the text screen, as the window and the page
// type it, without a display: what the row shows, what Backspace gives back,
// and the line the entry judges, the same as a whole-line reading of what was
// typed.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "colony/etat.hpp"
#include "display/commun/ligne_ecran.hpp"
#include "display/sans_affichage.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

// Characters of the text screen, row and column from 1.
std::string cases(int rang, int colonne, int longueur) {
    std::string s;
    for (int c = colonne; c < colonne + longueur; ++c) s += static_cast<char>(texte[rang - 1][c - 1].car);
    return s;
}

// Types `touches` into `l`; true when one of them was Enter.
bool taper(LigneEcran& l, const std::string& touches) {
    for (char c : touches)
        if (l.touche(static_cast<unsigned char>(c))) return true;
    return false;
}

class LigneSurEcran : public Colonie {
protected:
    // The text screen of the entry, the cursor where the answer goes, and
    // cells there that are not blank, to see what Backspace gives back.
    void SetUp() override {
        Colonie::SetUp();
        _setvideomode(MODE_TEXTE);
        for (int c = 42; c <= COLONNES_TEXTE; ++c) texte[2][c - 1] = {'.', 2, 5};
        _settextcolor(4);
        _settextposition(3, 42);
    }
};

TEST_F(LigneSurEcran, TheRowShowsWhatFitsAndTheLastColumnStaysFree) {
    LigneEcran l;
    const std::string tape = std::string(38, '7') + "xy";
    EXPECT_FALSE(taper(l, tape));
    EXPECT_EQ(l.ligne(), tape);
    EXPECT_EQ(cases(3, 42, 38), std::string(38, '7'));
    EXPECT_EQ(texte[2][41].couleur, 4);
    EXPECT_EQ(cases(3, 80, 1), ".");
    EXPECT_EQ(colonne_texte, 80);
    // Backspace takes the unseen keys back first, then gives the row's cells
    // back as they were.
    EXPECT_FALSE(taper(l, "\b\b\b"));
    EXPECT_EQ(l.ligne(), std::string(37, '7'));
    EXPECT_EQ(cases(3, 42, 39), std::string(37, '7') + "..");
    EXPECT_EQ(texte[2][78].couleur, 2);
    EXPECT_EQ(texte[2][78].fond, 5);
    EXPECT_EQ(colonne_texte, 79);
    // Escape, the whole line; then Enter gives what is typed.
    EXPECT_FALSE(taper(l, "\x1b"));
    EXPECT_EQ(cases(3, 42, 39), std::string(39, '.'));
    EXPECT_EQ(colonne_texte, 42);
    EXPECT_TRUE(taper(l, "25\r"));
    EXPECT_EQ(l.ligne(), "25");
    EXPECT_EQ(cases(3, 42, 3), "25.");
}

// A display that types each of `lignes` into the line on the text screen,
// then Enter, as the window and the page do.
class ClavierSaisie final : public Affichage {
public:
    explicit ClavierSaisie(std::vector<std::string> lignes) : lignes_(std::move(lignes)) {}
    std::optional<std::string> lire_ligne() override {
        if (suivante_ == lignes_.size()) return std::nullopt;
        LigneEcran l;
        taper(l, lignes_[suivante_++] + "\r");
        return l.ligne();
    }
    void saisie_refusee(const char*) override { ++refus; }
    void attendre_touche() override { throw FinProgramme{1}; }
    int refus = 0;

private:
    std::vector<std::string> lignes_;
    std::size_t suivante_ = 0;
};

// The same lines read whole, as the headless display reads its input.
class Lecture final : public SansAffichage {
public:
    explicit Lecture(std::istream* entree) : SansAffichage(entree, {}) {}
    void saisie_refusee(const char*) override { ++refus; }
    int refus = 0;
};

using Entree = Colonie;

TEST_F(Entree, TheTypedLineIsJudgedAsTheSameLineReadWhole) {
    const std::string blancs(37, ' ');
    const struct {
        std::string ligne;
        int nombre;  // what the entry takes, the line then "9" following it
    } cas[] = {
        {"25", 25},
        {"  7", 7},
        {"abc", 9},
        {"2 5", 9},
        {"5" + blancs + "x", 9},  // x typed past the row
        {"5" + blancs, 5},        // the row full
        {"7" + blancs + blancs + blancs, 7},  // blanks past the row are blanks still
        {"7" + blancs + blancs + "junk", 9},
        {"1" + std::string(LIGNE_SAISIE_MAX - 1, ' '), 1},
        {std::string(LIGNE_SAISIE_MAX + 1, '1'), 9},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << "\"" << c.ligne.substr(0, 60) << "\", " << c.ligne.size() << " bytes");
        reinitialiser_tout();
        ClavierSaisie clavier({c.ligne, "9"});
        installer_affichage(&clavier);
        ASSERT_EQ(executer_capture([] { saisie_parametres(); }).statut, -1);
        EXPECT_EQ(nb_fourmi, c.nombre);
        EXPECT_EQ(clavier.refus, c.nombre == 9 ? 1 : 0);

        reinitialiser_tout();
        std::istringstream entree(c.ligne + "\n9\n");
        Lecture lecture(&entree);
        installer_affichage(&lecture);
        ASSERT_EQ(executer_capture([] { saisie_parametres(); }).statut, -1);
        EXPECT_EQ(nb_fourmi, c.nombre);
        EXPECT_EQ(lecture.refus, clavier.refus);
    }
}

}  // namespace
}  // namespace fm::test
