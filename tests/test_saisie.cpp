// Entry of the number of ants on the text screen.
#include <optional>
#include <sstream>
#include <string>

#include "simulation/cycle.hpp"
#include "colony/etat.hpp"
#include "simulation/saisie.hpp"
#include "platform/plateforme.hpp"
#include "display/sans_affichage.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

struct CasLigne {
    const char* ligne;
    std::optional<int> nombre;
};

TEST(LectureNombre, OnlyAWholeNumberFrom1To999IsTaken) {
    const CasLigne cas[] = {
        {"25", 25},
        {"1", 1},
        {"999", 999},
        {"+7", 7},
        {"  42  ", 42},
        {"\t42\r", 42},  // a line ended by CR LF
        {"007", 7},
        {"0000000000000000000025", 25},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"0", std::nullopt},
        {"-0", std::nullopt},
        {"1000", std::nullopt},
        {"-5", std::nullopt},
        {"12x", std::nullopt},
        {"x12", std::nullopt},
        {"1 2", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"- 5", std::nullopt},
        {"3.5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e2", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"4294967321", std::nullopt},  // 25 beyond 2^32
    };
    for (const CasLigne& c : cas) {
        SCOPED_TRACE(::testing::Message() << "line \"" << c.ligne << "\"");
        EXPECT_EQ(lire_nombre_fourmis(c.ligne), c.nombre);
    }
}

class Saisie : public Colonie {
protected:
    // Runs the entry with `texte` as the input lines.
    Issue saisir(const std::string& texte) {
        entree_.clear();
        entree_.str(texte);
        ecran_ = SansAffichage(&entree_, {});
        installer_affichage(&ecran_);
        return executer_capture([] { saisie_parametres(); });
    }
    // Characters of the text screen, row and column from 1.
    static std::string ligne(int rang, int colonne, int longueur) {
        std::string s;
        for (int c = colonne; c < colonne + longueur; ++c)
            s += static_cast<char>(texte[rang - 1][c - 1].car);
        return s;
    }

private:
    std::istringstream entree_;
    SansAffichage ecran_;
};

TEST_F(Saisie, TheNumberIsEchoedAtRow3Column50) {
    struct Cas {
        const char* entree;
        int nombre;
        const char* echo;
    } cas[] = {
        {"25\n", 25, " 25 "},
        {"1", 1, " 1 "},  // the input ends without a line end
        {"999\n", 999, " 999 "},
        {"  +7 \r\n", 7, " 7 "},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.entree);
        reinitialiser_tout();
        const Issue issue = saisir(c.entree);
        EXPECT_EQ(issue.statut, -1);
        EXPECT_EQ(issue.sortie, "");
        EXPECT_EQ(nb_fourmi, c.nombre);
        EXPECT_EQ(mode_video, 3);
        const std::string echo = c.echo;
        EXPECT_EQ(ligne(3, 50, static_cast<int>(echo.size()) + 1), echo + " ");
        EXPECT_EQ(texte[2][49].fond, 0);
        EXPECT_EQ(texte[2][50].couleur, 4);
    }
}

TEST_F(Saisie, TheScreenShowsTheTitleAndThePrompt) {
    saisir("25\n");
    EXPECT_EQ(ligne(1, 10, 31), " Simulation d'une fourmili\x8Are. ");
    EXPECT_EQ(ligne(3, 1, 41), "Nombre de fourmi pour cette simulation : ");
    for (int c = 10; c < 41; ++c) {
        EXPECT_EQ(texte[0][c - 1].couleur, 4);
        EXPECT_EQ(texte[0][c - 1].fond, 0);
    }
    // The rest of the screen was cleared in blue.
    EXPECT_EQ(texte[0][0].car, ' ');
    EXPECT_EQ(texte[0][0].fond, 1);
    EXPECT_EQ(texte[24][79].fond, 1);
    EXPECT_EQ(texte[1][40].fond, 1);
}

TEST_F(Saisie, ARefusedLineIsAnsweredBelowThePromptAndAskedAgain) {
    const Issue issue = saisir("abc\n0\n1000\n" + std::string(10000, '1') + "\n -3\n 12 \n");
    EXPECT_EQ(issue.statut, -1);
    EXPECT_EQ(nb_fourmi, 12);
    // The message says what is accepted.
    const std::string message = ligne(5, 1, 80);
    EXPECT_NE(message.find("999"), std::string::npos) << message;
    EXPECT_NE(message.find('1'), std::string::npos) << message;
    // Only the accepted number is echoed; what was typed is gone.
    EXPECT_EQ(ligne(3, 42, 8), std::string(8, ' '));
    EXPECT_EQ(ligne(3, 50, 5), " 12  ");
    EXPECT_EQ(ligne(3, 1, 41), "Nombre de fourmi pour cette simulation : ");
}

TEST_F(Saisie, ALineLongerThanTheLimitIsRefusedWholeWhateverItHolds) {
    const std::string blancs(LIGNE_SAISIE_MAX, ' ');
    const struct {
        std::string ligne;
        int nombre;  // what the entry takes, the line then "9" following it
    } cas[] = {
        {blancs + "25", 9},                  // its end would be cut off: 2
        {"7" + blancs + "junk", 9},          // its start would be taken: 7
        {"25" + blancs.substr(2), 25},       // exactly the limit: read whole
        {blancs.substr(3) + "25", 25},
        {std::string(LIGNE_SAISIE_MAX + 1, '1'), 9},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << "line of " << c.ligne.size() << " bytes");
        reinitialiser_tout();
        const Issue issue = saisir(c.ligne + "\n9\n");
        EXPECT_EQ(issue.statut, -1);
        EXPECT_EQ(nb_fourmi, c.nombre);
    }
}

TEST_F(Saisie, InputThatEndsBeforeANumberEndsTheProgram) {
    for (const char* entree : {"", "abc\n", "0\n1000", "\n\n"}) {
        SCOPED_TRACE(::testing::Message() << "input \"" << entree << "\"");
        reinitialiser_tout();
        const Issue issue = saisir(entree);
        EXPECT_EQ(issue.statut, 1);
        // Its message goes to the standard error: the output may carry a dump.
        EXPECT_EQ(issue.sortie, "");
        EXPECT_EQ(nb_fourmi, 0);
        EXPECT_EQ(ligne(3, 50, 5), "     ");
    }
}

}  // namespace
}  // namespace fm::test
