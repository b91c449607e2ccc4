// The outputs made of the kept figures: the statistics file's text and the
// plot drawn by gnuplot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "display/sans_affichage.hpp"
#include "platform/plateforme.hpp"
#include "program/sorties/releves.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes of a picture as they are, line ends included. A file that cannot be
// opened gives an empty string and no error of its own.
std::string lire(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Both tests built on this start after a finished run of 30 ants with seed 3, its rows still kept
// in memory, and have only to write or draw them.
class Releves : public Colonie {
protected:
    void SetUp() override {
        Colonie::SetUp();
        // The process id keeps apart test programs running at the same time; within one program
        // the folder is removed after each test.
        dossier_ = fs::temp_directory_path() / ("fourmiliere-releves-" + std::to_string(::getpid()));
        fs::create_directories(dossier_);
        // A short run keeping a row every 5 cycles.
        std::istringstream entree("30\n");
        SansAffichage ecran(&entree, {});
        installer_affichage(&ecran);
        millitm_impose = 3;
        // 52 is no multiple of 5, so the rows of cycles 5 to 50 are followed by a last one that
        // the step alone would not give.
        cycles_max = 52;
        relever_tous(5);
        demarrage();
        boucle();
        relever_fin();
        // The display and its input are locals of this function: left installed, the pointer would
        // outlive them.
        installer_affichage(nullptr);
    }
    void TearDown() override {
        fs::remove_all(dossier_);
        // Filled only by the test that replaces PATH, just before it does so. Restored here, the
        // path comes back even if that test stops early.
        if (!chemin_.empty()) setenv("PATH", chemin_.c_str(), 1);
        Colonie::TearDown();
    }
    fs::path dossier_;
    std::string chemin_;
};

TEST_F(Releves, TheFileHoldsTheHeaderAndEveryRowInOrder) {
    std::FILE* f = std::fopen((dossier_ / "s.csv").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(ecrire_releves(f));
    std::fclose(f);
    std::istringstream texte(lire(dossier_ / "s.csv"));
    std::string ligne;
    std::getline(texte, ligne);
    // getline drops the line end, which ENTETE_CSV holds.
    EXPECT_EQ(ligne + "\n", ENTETE_CSV);
    // stol stops at the first comma, so a whole row gives its cycle.
    std::vector<long> cycles;
    while (std::getline(texte, ligne)) cycles.push_back(std::stol(ligne));
    EXPECT_EQ(cycles, (std::vector<long>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 52}));
}

TEST_F(Releves, ThePlotIsAPngWrittenInPlaceAndAFailureLeavesTheTargetAlone) {
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gnuplot";
    const fs::path png = dossier_ / "trace.png";
    std::string erreur;
    ASSERT_TRUE(tracer_releves(png.string(), 30, 3, erreur)) << erreur;
    const std::string image = lire(png);
    ASSERT_GT(image.size(), 1000u);
    EXPECT_EQ(image.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Only the picture is left: the private folder of gnuplot is gone.
    for (const auto& e : fs::directory_iterator(dossier_)) EXPECT_EQ(e.path(), png);
    // Without gnuplot: an error that says so, and the old picture as it was.
    chemin_ = std::getenv("PATH");
    // The folder holds just the picture, so a search of this path finds no gnuplot.
    setenv("PATH", dossier_.c_str(), 1);
    EXPECT_FALSE(tracer_releves(png.string(), 30, 3, erreur));
    EXPECT_NE(erreur.find("gnuplot is not installed"), std::string::npos) << erreur;
    EXPECT_EQ(lire(png), image);
}

// A source's share is its column over its own start: column 2 over 400 for the big block, column 3
// over 100 for the small one. In the drawn world food_left is column 4, over 30. A source that
// started at 0 is plotted as 1/0, which gnuplot takes as an undefined point.
TEST(ScriptReleves, TheFoodAsAShareDividesEachSourceByItsStartAndLeavesOutOneThatHadNone) {
    const std::string colonie = "cycle,big_block,small_block,crumbs,at_nest\n";
    const std::string monde = "cycle,patch_1,patch_2,food_left,at_nest\n";
    Figures depart;
    depart.grand_bloc = 400;
    depart.petit_bloc = 100;
    depart.miettes = 0;
    depart.taches = {30, 0};
    depart.nourriture = 30;
    struct Cas {
        const char* nom;
        const std::string& entete;
        const Figures* depart;
        std::vector<std::string> dedans, dehors;
    };
    const Cas cas[] = {
        {"pixels, the colony's scene", colonie, nullptr,
         {"set title 'food left (pixels)'", "using 1:2 ", "using 1:3 ", "using 1:4 "}, {"100.0", "1/0"}},
        {"shares, the colony's scene", colonie, &depart,
         {"set title 'food left (% of the start food)'", "using 1:(100.0 * $2 / 400) ", "using 1:(100.0 * $3 / 100) ",
          "using 1:(1/0) "},
         {"using 1:2 "}},
        {"shares, a drawn world", monde, &depart,
         {"using 1:(100.0 * $4 / 30) ", "using 1:(100.0 * $2 / 30) ", "using 1:(1/0) "}, {"using 1:4 "}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string s = script_releves(30, 3, c.entete + "10,1,2,3,4\n", false, "t.png", c.depart);
        // The space that ends a pattern matters: without it, column 2 would also be found in a
        // column 20.
        for (const std::string& d : c.dedans) EXPECT_NE(s.find(d), std::string::npos) << d << "\n" << s;
        for (const std::string& d : c.dehors) EXPECT_EQ(s.find(d), std::string::npos) << d << "\n" << s;
    }
}

}  // namespace
}  // namespace fm::test
