// The program as its users run it: the command line, whole headless runs and
// the files they write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program/options/options.hpp"
#include "program/rejeu/rejeu.hpp"
#include "program/course/sorties.hpp"

namespace {

namespace fs = std::filesystem;

// What one finished run of the program left behind. The status stays at -1 when the command did
// not end by a normal exit, a value that none of the tests expect.
struct Resultat {
    int statut = -1;
    std::string sortie;
    std::string erreurs;
};

// Reads in binary, so a PNG or a dump comes back byte for byte. A file that cannot be opened gives
// an empty string rather than an error, so a test that compares two files needs another check that
// they were written at all, such as the status of the run.
std::string lire(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Quotes one word for the shell that std::system starts. Nothing is special between apostrophes
// except the apostrophe itself, so each one closes the quotes, adds an escaped apostrophe and
// opens them again: a'b becomes 'a'\''b'. An empty argument becomes '', so it still reaches the
// program as an argument.
std::string entre_apostrophes(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// Gives each test a directory of its own, named after the process and the test, so that test
// processes running side by side do not write over one another. All the files a test names through
// chemin live there, with the three that lancer uses for the standard streams, and they go away in
// TearDown.
class Programme : public ::testing::Test {
protected:
    void SetUp() override {
        dossier_ = fs::temp_directory_path() /
                   ("fourmiliere-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process number can come round again, so a directory left by an interrupted run may
        // bear the same name. It is emptied first, because several tests check that a file does
        // not exist or list the whole directory.
        fs::remove_all(dossier_);
        fs::create_directories(dossier_);
    }
    void TearDown() override { fs::remove_all(dossier_); }

    fs::path chemin(const std::string& nom) const { return dossier_ / nom; }

    // Runs the program with `entree` as its standard input.
    Resultat lancer(const std::vector<std::string>& args, const std::string& entree = "") const {
        // The stream is a temporary, destroyed at the end of this statement, so the input is
        // flushed and closed before the program opens it. Each call writes over the stdin, stdout
        // and stderr files of the call before, which is why their text is copied into the
        // Resultat.
        std::ofstream(chemin("stdin"), std::ios::binary) << entree;
        std::string commande = entre_apostrophes(FOURMILIERE_EXE);
        for (const auto& a : args) commande.append(" ").append(entre_apostrophes(a));
        commande.append(" <").append(entre_apostrophes(chemin("stdin")));
        commande.append(" >").append(entre_apostrophes(chemin("stdout")));
        commande.append(" 2>").append(entre_apostrophes(chemin("stderr")));
        // The call returns only when the command has ended, so the files it redirected to are
        // complete when they are read below. What it returns is a wait status, not the exit code,
        // hence the macros on the next lines.
        const int brut = std::system(commande.c_str());
        Resultat r;
        r.statut = WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
        r.sortie = lire(chemin("stdout"));
        r.erreurs = lire(chemin("stderr"));
        return r;
    }

    fs::path dossier_;
};

// Colour codes of a palette PNG written by the program, row by row.
std::vector<unsigned char> lire_png(const fs::path& p, int& largeur, int& hauteur) {
    // The whole file in memory and how far libpng has read into it. libpng is handed its address
    // below, so it has to outlive every read, which it does as a local of this function.
    struct Lecture {
        std::string octets;
        std::size_t position = 0;
    } lecture{lire(p)};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> pixels;
    // With no error handlers given, libpng reports an error by jumping back here, including the
    // one raised by the read function below. The reading structures are then freed and the caller
    // gets an empty vector, whatever had been decoded so far.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &lecture, [](png_structp png_, png_bytep donnees, png_size_t n) {
        auto* l = static_cast<Lecture*>(png_get_io_ptr(png_));
        // The test comes before the copy, so a file cut short never makes the copy run past the
        // end of the string. png_error does not return: it jumps to the setjmp above.
        if (l->position + n > l->octets.size()) png_error(png_, "truncated");
        std::copy_n(l->octets.data() + l->position, n, donnees);
        l->position += n;
    });
    png_read_info(png, info);
    largeur = static_cast<int>(png_get_image_width(png, info));
    hauteur = static_cast<int>(png_get_image_height(png, info));
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png_get_bit_depth(png, info), 8);
    // One byte for each pixel, which holds because the two checks above expect a palette image of
    // 8 bits. Pixel (x, y) is at y * largeur + x, so a 640 by 480 picture gives 307 200 codes.
    pixels.resize(static_cast<std::size_t>(largeur) * hauteur);
    for (int y = 0; y < hauteur; ++y)
        png_read_row(png, &pixels[static_cast<std::size_t>(y) * largeur], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

// A newline at the end of the text adds no empty line: "a\nb\n" gives two lines, and so does
// "a\nb". An empty text gives none, which is why the tests check for that before they look at the
// first or last line. For a dump the count is the header plus one line for each ant.
std::vector<std::string> lignes(const std::string& t) {
    std::vector<std::string> r;
    std::istringstream s(t);
    for (std::string l; std::getline(s, l);) r.push_back(l);
    return r;
}

// ------------------------------------------------------------ command line

struct CasErreur {
    std::vector<std::string> args;
    const char* mot;  // the problem must be named
};

TEST_F(Programme, BadCommandLinesAreRefusedWithStatus2AndNothingRuns) {
    const std::string png = chemin("w.png");
    // Each refusal has to name its own cause. The order of keys is checked by cycle (2:1:a,1:5:b)
    // and within a cycle by slot (1:3:a,1:2:b). In the case of --cycles 5 --cycles abc the
    // repetition is what must be named, not the bad number, so the second value must not be judged
    // first.
    const CasErreur cas[] = {
        {{"--bogus"}, "--bogus"},
        {{"fichier"}, "fichier"},
        {{"--headless", "--cycles", "5", "--seed", "70000"}, "--seed"},
        {{"--headless", "--cycles", "5", "--seed", "-1"}, "--seed"},
        {{"--headless", "--cycles", "5", "--seed", "12x"}, "--seed"},
        {{"--headless", "--cycles", "0"}, "--cycles"},
        {{"--headless", "--cycles", "abc"}, "--cycles"},
        {{"--headless", "--snapshot", png}, "--cycles"},
        {{"--headless", "--cycles"}, "--cycles"},
        {{"--headless", "--cycles", "5", "--cycles", "6"}, "twice"},
        {{"--headless", "--cycles", "5", "--keys", "1:1"}, "--keys"},
        {{"--headless", "--cycles", "5", "--keys", "1:1:ab"}, "--keys"},
        {{"--headless", "--cycles", "5", "--keys", "0:1:a"}, "--keys"},
        {{"--headless", "--cycles", "5", "--keys", "1:0:a"}, "--keys"},
        {{"--headless", "--cycles", "5", "--keys", "2:1:a,1:5:b"}, "--keys"},
        {{"--headless", "--cycles", "5", "--keys", "1:3:a,1:2:b"}, "--keys"},
        {{"--headless", "--cycles", "5", "--keys", "1:1:a,"}, "--keys"},
        {{"--headless", "--cycles", "5", "--keys", ""}, "--keys"},
        {{"--keys", "1:1:a"}, "--keys"},
        {{"--headless", "--cycles", "5", "--speed", "10"}, "--speed"},
        {{"--headless", "--cycles", "5", "--scale", "2"}, "--scale"},
        {{"--scale", "9"}, "--scale"},
        {{"--headless", "--cycles", "5", "--snapshot", "-", "--dump", "-"}, "standard output"},
        {{"--headless", "--cycles", "5", "--stats", "-", "--dump", "-"}, "standard output"},
        {{"--headless", "--cycles", "5", "--plot", "-", "--stats", "-"}, "standard output"},
        {{"--headless", "--cycles", "5", "--stats", "s.csv", "--stats-every", "0"}, "--stats-every"},
        {{"--headless", "--cycles", "5", "--stats="}, "--stats"},
        {{"--headless=yes"}, "--headless"},
        {{"--headless=true"}, "--headless"},
        {{"--headless", "--cycles", "5", "--seed="}, "--seed"},
        {{"--headless", "--cycles", "5", "--seed", "0x10"}, "--seed"},
        {{"--headless", "--cycles", "5", "--cycles", "abc"}, "twice"},
        {{"--headless", "--cycles", "5", "--dump="}, "--dump"},
        {{"-h"}, "-h"},
        {{"--"}, "--"},
    };
    for (const auto& c : cas) {
        std::string nom;
        for (const auto& a : c.args) nom += a + " ";
        SCOPED_TRACE(nom);
        // The input is a valid number of ants, so a refusal can only come from the command line,
        // and a program that wrongly accepted it would go on to run and fail the checks on the
        // status and the output.
        const Resultat r = lancer(c.args, "25\n");
        EXPECT_EQ(r.statut, 2);
        EXPECT_EQ(r.sortie, "");
        const auto l = lignes(r.erreurs);
        ASSERT_FALSE(l.empty());
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        // The same form is used in the other tests of this file.
        EXPECT_EQ(l[0].rfind("fourmiliere: ", 0), 0u) << l[0];
        EXPECT_NE(l[0].find(c.mot), std::string::npos) << l[0];
        // One line, then where the help is.
        EXPECT_EQ(r.erreurs.substr(r.erreurs.find('\n') + 1), "see fourmiliere --help\n");
        // Only one of the cases names this file, the one with --snapshot and no --cycles, but
        // looking after each case costs nothing and keeps the loop uniform.
        EXPECT_FALSE(fs::exists(png));
    }
}

TEST_F(Programme, KeysMayBeCommasAndColons) {
    // The key is the single character after the second colon, whatever it is. The script therefore
    // splits into 1:1 with a comma, 1:2 with a colon and 2:1 with f. A reader that cut the text at
    // every comma or colon would find empty or broken entries here and refuse the line.
    const Resultat r =
        lancer({"--headless", "--seed", "3", "--cycles", "4", "--keys", "1:1:,,1:2::,2:1:f"}, "2\n");
    EXPECT_EQ(r.statut, 0) << r.erreurs;
}

TEST_F(Programme, HelpAndVersionGoToStandardOutput) {
    const Resultat aide = lancer({"--help"});
    EXPECT_EQ(aide.statut, 0);
    EXPECT_EQ(aide.erreurs, "");
    const auto l = lignes(aide.sortie);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], "usage: fourmiliere [options]");
    for (const char* groupe : {"Run:", "Outputs:", "Window:", "Headless:", "Help:"})
        EXPECT_NE(std::find(l.begin(), l.end(), groupe), l.end()) << groupe;
    for (const char* option : {"--headless", "--seed N", "--cycles N", "--keys SCRIPT", "--snapshot FILE",
                               "--dump FILE", "--speed N", "--scale N", "--help", "--version"})
        EXPECT_NE(aide.sortie.find(option), std::string::npos) << option;
    // The last line of the help must be the one on the exit status, so an option or a group added
    // after it fails here.
    EXPECT_EQ(l.back().rfind("Exit status: 0 ", 0), 0u) << l.back();
    const Resultat version = lancer({"--version"});
    EXPECT_EQ(version.statut, 0);
    EXPECT_EQ(version.erreurs, "");
    // The commit the program was built from, as git names it, or unknown
    // for sources without their history.
    const std::string commit = fm::COMMIT;
    EXPECT_TRUE(std::regex_match(commit, std::regex("[0-9a-f]{12}(-modified)?|unknown"))) << commit;
    // FOURMILIERE_VERSION stands between two string literals and is joined to them by the
    // preprocessor's rules, so it has to be defined as a literal itself. The commit is added at
    // run time from the same constant that the program is expected to print.
    EXPECT_EQ(version.sortie, "fourmiliere " FOURMILIERE_VERSION " (commit " + commit + ")\n");
}

// ---------------------------------------------------------- headless runs

TEST_F(Programme, SameSeedSameRunOtherSeedOtherRun) {
    // Runs 40 ants for 1500 cycles and returns the dump and the bytes of the picture. The name
    // only keeps the pictures of the three runs apart, so nothing but the seed can make their
    // contents differ.
    auto course = [&](const std::string& graine, const std::string& nom) {
        const Resultat r = lancer({"--headless", "--seed", graine, "--cycles", "1500",
                                   "--snapshot", chemin(nom + ".png"), "--dump", "-"},
                                  "40\n");
        EXPECT_EQ(r.statut, 0) << r.erreurs;
        EXPECT_EQ(r.erreurs, "");  // the seed was given: nothing to report
        return std::make_pair(r.sortie, lire(chemin(nom + ".png")));
    };
    const auto a = course("7", "a");
    const auto b = course("7", "b");
    const auto c = course("8", "c");
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    EXPECT_NE(a.first, c.first);
    EXPECT_NE(a.second, c.second);
    const auto l = lignes(a.first);
    // The header and 40 ants. The tab in the two prefixes below matters, since without it "1"
    // would also match the line of ant 10.
    ASSERT_EQ(l.size(), 41u);
    EXPECT_EQ(l[0], "ant\tx\ty\tmem\txdes\tydes\tpas\tdir\tobstacle\tperdu");
    EXPECT_EQ(l[1].rfind("1\t", 0), 0u);
    EXPECT_EQ(l[40].rfind("40\t", 0), 0u);
}

TEST_F(Programme, ASeedFromTheClockIsReportedAndReplays) {
    const Resultat r = lancer({"--headless", "--cycles", "300", "--dump", "-"}, "10\n");
    ASSERT_EQ(r.statut, 0);
    unsigned graine = 70000;
    // The seed's line must come first on the standard error for this to match. The starting value
    // of 70000 is one that the bound below would refuse, so an unset variable could not pass for a
    // seed.
    ASSERT_EQ(std::sscanf(r.erreurs.c_str(), "seed %u\n", &graine), 1) << r.erreurs;
    EXPECT_LT(graine, 1000u);  // the milliseconds of the clock
    // The reported number is only of use if it brings the run back, so it is given as --seed with
    // the same cycles and ants, and the two dumps must be equal.
    const Resultat rejeu =
        lancer({"--headless", "--seed", std::to_string(graine), "--cycles", "300", "--dump", "-"},
               "10\n");
    EXPECT_EQ(rejeu.sortie, r.sortie);
}

TEST_F(Programme, AFreshSceneHoldsWallsFoodBlocksAndNestRing) {
    // One ant and one cycle, the least that the command line and the entry accept, so that the
    // picture is still as close as possible to the scene as it was laid out.
    const Resultat r =
        lancer({"--headless", "--seed", "11", "--cycles", "1", "--snapshot", chemin("s.png")}, "1\n");
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    int l = 0, h = 0;
    const auto px = lire_png(chemin("s.png"), l, h);
    ASSERT_EQ(l, 640);
    ASSERT_EQ(h, 480);
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * 640 + x]; };
    int bloc = 0;
    for (int y = 144; y <= 159; ++y)
        for (int x = 208; x <= 231; ++x) bloc += at(x, y) == 6;
    // The small block is 24 columns by 16 rows, 384 pixels, all of them food. The big one below is
    // 40 by 48, which makes 1920. The statistics test further down uses the same two rectangles to
    // sort the food by source.
    EXPECT_EQ(bloc, 384);
    bloc = 0;
    for (int y = 96; y <= 143; ++y)
        for (int x = 512; x <= 551; ++x) bloc += at(x, y) == 6;
    EXPECT_EQ(bloc, 1920);
    // The wall frame, where scattered food has not replaced it.
    int mur = 0, autre = 0;
    // Each pixel of the frame counts as wall when its code is 4, as neither when it is food (6),
    // and as something else otherwise. The columns start at row 1 and stop before row 450, so that
    // the corners are counted once: 2 * 640 + 2 * 449 = 2178 pixels. Asking for more than 2150
    // walls allows food on at most 27 of them.
    for (int x = 0; x < 640; ++x)
        for (int y : {0, 450}) (at(x, y) == 4 ? mur : autre) += at(x, y) != 6;
    for (int y = 1; y < 450; ++y)
        for (int x : {0, 639}) (at(x, y) == 4 ? mur : autre) += at(x, y) != 6;
    EXPECT_EQ(autre, 0);
    EXPECT_GT(mur, 2150);
    // Offsets from the centre (320, 225) for one quarter of the ring, mirrored by the signs below
    // into the other three. The points (0, 6) and (6, 0) lie on an axis and give two pixels each
    // instead of four, so the ring has 7 * 4 + 2 * 2 = 32 pixels. The count over the 13 by 13
    // square must be 32 too, which shows that no other pixel there has the code 8.
    const int anneau[9][2] = {{0, 6}, {1, 6}, {2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 2}, {6, 1}, {6, 0}};
    int nid = 0;
    for (int y = 219; y <= 231; ++y)
        for (int x = 314; x <= 326; ++x) nid += at(x, y) == 8;
    for (const auto& o : anneau)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) EXPECT_EQ(at(320 + sx * o[0], 225 + sy * o[1]), 8);
    EXPECT_EQ(nid, 32);
    for (int y = 451; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(at(x, y), 0);
}

TEST_F(Programme, RefusedLinesAreAskedAgain) {
    // The first four lines are refused in turn: no number, then 0, 1000 and -3, which are out of
    // range. The last is taken in spite of the blanks around it. The dump then has a header and 12
    // ants, 13 lines, which shows which line was used.
    const Resultat r =
        lancer({"--headless", "--seed", "5", "--cycles", "2", "--dump", "-"}, "abc\n0\n1000\n -3\n 12 \n");
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(lignes(r.sortie).size(), 13u);
}

// The outputs hear the run; they never stand between the colony and its
// display, so the entry says and asks the same whatever is written.
TEST_F(Programme, TheOutputsChangeNothingTheEntrySays) {
    const std::vector<std::string> base = {"--headless", "--seed", "7", "--cycles", "5"};
    // The x is refused before 25 is accepted, so that the entry has something to say on the
    // standard error. Without a message there the comparison below would hold between two empty
    // texts.
    const Resultat seule = lancer(base, "x\n25\n");
    ASSERT_EQ(seule.statut, 0) << seule.erreurs;
    ASSERT_NE(seule.erreurs.find("Nombre refus"), std::string::npos) << seule.erreurs;
    // One kind of output at a time. Only the standard error is compared, because --stats - puts
    // its rows on the standard output, which then rightly differs from that of the run without
    // outputs.
    for (const std::vector<std::string>& sorties :
         {std::vector<std::string>{"--movie", chemin("m.gif")}, {"--stats", "-"}, {"--record", chemin("r.rep")},
          {"--result", chemin("r.csv")}}) {
        SCOPED_TRACE(sorties[0]);
        std::vector<std::string> args = base;
        args.insert(args.end(), sorties.begin(), sorties.end());
        const Resultat r = lancer(args, "x\n25\n");
        EXPECT_EQ(r.statut, 0) << r.erreurs;
        EXPECT_EQ(r.erreurs, seule.erreurs);
    }
}

TEST_F(Programme, InputThatEndsBeforeANumberIsStatus1) {
    // No input at all, input that ends after a refused line, and a last line without its newline.
    // That last one, 2000, is out of range, so it too leaves the program still asking when the
    // input ends.
    for (const char* entree : {"", "abc\n", "0\n2000"}) {
        SCOPED_TRACE(entree);
        const Resultat r =
            lancer({"--headless", "--cycles", "2", "--snapshot", chemin("w.png")}, entree);
        EXPECT_EQ(r.statut, 1);
        // The literal is cut after each \xA9 because a hexadecimal escape takes all the
        // hexadecimal digits that follow it, and e is one. Written in one piece, the escape would
        // swallow the letter.
        EXPECT_NE(r.erreurs.find("Entr\xC3\xA9" "e termin\xC3\xA9" "e"), std::string::npos) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        EXPECT_FALSE(fs::exists(chemin("w.png")));
    }
}

TEST_F(Programme, TheStopKeyEndsTheRunAtTheEndOfItsCycle) {
    // F at slot 2 of cycle 30: the rest of cycle 30 runs, as with --cycles 30.
    const Resultat arret = lancer(
        {"--headless", "--seed", "9", "--cycles", "1000", "--keys", "30:2:F", "--dump", "-"}, "5\n");
    // The run above allows 1000 cycles, so it can only match this one of 30 if the key ended it,
    // and ended it after the last ant of cycle 30 rather than at slot 2.
    const Resultat trente = lancer({"--headless", "--seed", "9", "--cycles", "30", "--dump", "-"}, "5\n");
    ASSERT_EQ(arret.statut, 0) << arret.erreurs;
    EXPECT_EQ(arret.sortie, trente.sortie);
    // A key read after it in the same cycle cancels it.
    const Resultat annule = lancer({"--headless", "--seed", "9", "--cycles", "40", "--keys",
                                    "30:2:F,30:4:x", "--dump", "-"},
                                   "5\n");
    // The limit of 40 lies beyond cycle 30, so if the stop key still held, the dump would be that
    // of cycle 30 and differ from this one.
    const Resultat quarante = lancer({"--headless", "--seed", "9", "--cycles", "40", "--dump", "-"}, "5\n");
    EXPECT_EQ(annule.sortie, quarante.sortie);
}

TEST_F(Programme, StepModeWaitsForScriptKeysAndEndsWhenTheyRunOut) {
    // Step mode changes nothing in what is computed, only when.
    const Resultat pas_a_pas = lancer({"--headless", "--seed", "4", "--cycles", "20", "--keys",
                                       "3:1:a,3:2:1,3:2:2,3:2:3,3:2:4,3:2:x", "--dump", "-"},
                                      "3\n");
    const Resultat normal = lancer({"--headless", "--seed", "4", "--cycles", "20", "--dump", "-"}, "3\n");
    // Success also shows that step mode was left. From cycle 3 on there are 18 cycles of three
    // ants, far more waits than the script has keys, and a script that runs out during a wait
    // gives status 1, as the next run shows.
    ASSERT_EQ(pas_a_pas.statut, 0) << pas_a_pas.erreurs;
    EXPECT_EQ(pas_a_pas.sortie, normal.sortie);
    // The a turns step mode on and leaves a single key for the waits that follow, so the program
    // soon waits for one that cannot come.
    const Resultat epuise = lancer({"--headless", "--seed", "4", "--cycles", "20", "--keys",
                                    "3:1:a,3:2:b", "--dump", chemin("d.tsv")},
                                   "3\n");
    EXPECT_EQ(epuise.statut, 1);
    EXPECT_NE(epuise.erreurs.find("key script"), std::string::npos) << epuise.erreurs;
    // The outputs are still written, as the run stood at the wait.
    EXPECT_EQ(lignes(lire(chemin("d.tsv"))).size(), 4u);
}

TEST_F(Programme, OutputsThatCannotBeWrittenAreStatus1AndLeaveNoFile) {
    fs::create_directories(chemin("dossier"));
    // A directory that does not exist, a directory in place of a file, and the same with a slash
    // at its end. The dump asked for with them could be written, so its absence below shows that
    // one bad target stops the whole run.
    const std::vector<std::string> cibles = {chemin("absent/w.png"), chemin("dossier"),
                                             chemin("dossier").string() + "/"};
    for (const auto& cible : cibles) {
        SCOPED_TRACE(cible);
        const Resultat r = lancer(
            {"--headless", "--seed", "1", "--cycles", "3", "--snapshot", cible, "--dump", chemin("d.tsv")},
            "4\n");
        EXPECT_EQ(r.statut, 1);
        EXPECT_NE(r.erreurs.find(cible), std::string::npos) << r.erreurs;
        // Found before the run: nothing is run, nothing written.
        EXPECT_FALSE(fs::exists(chemin("d.tsv")));
        EXPECT_EQ(r.erreurs.find("seed"), std::string::npos) << r.erreurs;
    }
    // No temporary file is left beside the targets.
    std::vector<std::string> restes;
    // The order of a directory's entries is not specified, so they are sorted before they are
    // compared. Three of the four expected names are the files of lancer and the fourth is the
    // directory made above, so a temporary file under whatever name would show.
    for (const auto& e : fs::directory_iterator(dossier_)) restes.push_back(e.path().filename());
    std::sort(restes.begin(), restes.end());
    EXPECT_EQ(restes, (std::vector<std::string>{"dossier", "stderr", "stdin", "stdout"}));
    EXPECT_TRUE(fs::is_empty(chemin("dossier")));
}

TEST_F(Programme, AnOutputFileIsReplacedWhole) {
    // The old content is far longer than the dump of two ants, so writing over it in place without
    // cutting the file would leave # characters at the end.
    std::ofstream(chemin("d.tsv")) << std::string(100000, '#');
    const Resultat r =
        lancer({"--headless", "--seed", "2", "--cycles", "3", "--dump", chemin("d.tsv")}, "2\n");
    ASSERT_EQ(r.statut, 0);
    EXPECT_EQ(lire(chemin("d.tsv")).find('#'), std::string::npos);
    EXPECT_EQ(lignes(lire(chemin("d.tsv"))).size(), 3u);
}

TEST_F(Programme, AnOutputThatIsNotAPlainFileIsWrittenWhereItLeads) {
    // A symbolic link: the file it names gets the output, the link stays.
    std::ofstream(chemin("vrai.tsv")) << "old";
    fs::create_symlink(chemin("vrai.tsv"), chemin("lien.tsv"));
    fs::create_directories(chemin("sous"));
    // A relative link is resolved from the directory that holds it, not from the program's working
    // directory: sous/../vrai.png is vrai.png in the test's directory. As that file does not exist
    // yet, the program has to create it through the link.
    fs::create_symlink("../vrai.png", chemin("sous/lien.png"));  // relative, target absent
    Resultat r = lancer({"--headless", "--seed", "2", "--cycles", "3", "--dump", chemin("lien.tsv"),
                         "--snapshot", chemin("sous/lien.png")},
                        "2\n");
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_TRUE(fs::is_symlink(chemin("lien.tsv")));
    EXPECT_EQ(lignes(lire(chemin("vrai.tsv"))).size(), 3u);
    EXPECT_TRUE(fs::is_symlink(chemin("sous/lien.png")));
    EXPECT_EQ(lire(chemin("vrai.png")).substr(1, 3), "PNG");

    // A named pipe stays a pipe, and its reader gets the dump.
    ASSERT_EQ(::mkfifo(chemin("tube").c_str(), 0600), 0);
    // The reading end is opened before the program starts, and without blocking. A blocking open
    // would wait for a writer, which is launched only after this line, and so wait for ever. With
    // a reader in place, the program's own open for writing does not have to wait either.
    const int lecteur = ::open(chemin("tube").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lecteur, 0);
    // Nobody reads until the program has ended, so the dump stays in the pipe's buffer meanwhile.
    // Three short lines fit; a dump larger than the buffer would block the program and this test
    // with it.
    r = lancer({"--headless", "--seed", "2", "--cycles", "3", "--dump", chemin("tube")}, "2\n");
    std::string recu;
    char tampon[4096];
    // The writer has gone by now, so read returns 0 once the pipe is empty, and that ends the
    // loop.
    for (ssize_t n; (n = ::read(lecteur, tampon, sizeof tampon)) > 0;) recu.append(tampon, n);
    ::close(lecteur);
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    // The same seed, cycles and ants as the run that wrote vrai.tsv, so the bytes must be the same
    // by either way.
    EXPECT_EQ(recu, lire(chemin("vrai.tsv")));
    struct stat etat {};
    // lstat looks at the entry itself. Had the program put a new file in place of the pipe, the
    // type found here would be that of a plain file.
    ASSERT_EQ(::lstat(chemin("tube").c_str(), &etat), 0);
    EXPECT_TRUE(S_ISFIFO(etat.st_mode));
}

TEST_F(Programme, NineHundredNinetyNineAntsRunWithoutAFullTable) {
    // The largest number that the entry takes, 1000 being refused in an earlier test. The dump
    // then has 1000 lines with its header.
    const Resultat r = lancer({"--headless", "--seed", "123", "--cycles", "2500", "--dump", "-"}, "999\n");
    EXPECT_EQ(r.statut, 0) << r.sortie.substr(0, 200);
    EXPECT_EQ(lignes(r.sortie).size(), 1000u);
}

// ------------------------------------------------------------ statistics

// The figures of the last row against the picture and the ants' table of
// the same run: the food of colour 6 in each source, the ants by state.
TEST_F(Programme, TheStatisticsRowsAreWhatTheSnapshotAndTheDumpShow) {
    const Resultat r = lancer({"--headless", "--seed", "7", "--cycles", "2503", "--stats-every", "50",
                               "--stats", chemin("s.csv"), "--snapshot", chemin("w.png"), "--dump",
                               chemin("d.tsv")},
                              "150\n");
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const auto l = lignes(lire(chemin("s.csv")));
    // The header, a row every 50 cycles from 50 to 2500, and one more at the end of the run,
    // because 2503 is not a multiple of 50. That last row describes the same moment as the
    // snapshot and the dump, and so it is the one compared with them.
    ASSERT_EQ(l.size(), 1u + 50u + 1u);
    EXPECT_EQ(l[0], "cycle,big_block,small_block,crumbs,at_nest,searching,remembering,wall,lost,out,"
                    "contacts,exchanges,info_table,contacts_total,exchanges_total");
    for (std::size_t i = 1; i <= 50; ++i) EXPECT_EQ(l[i].substr(0, l[i].find(',')), std::to_string(50 * i));
    std::vector<long> f;
    {
        std::istringstream s(l.back());
        for (std::string v; std::getline(s, v, ',');) f.push_back(std::stol(v));
    }
    ASSERT_EQ(f.size(), 15u);
    EXPECT_EQ(f[0], 2503);
    int largeur = 0, hauteur = 0;
    const auto px = lire_png(chemin("w.png"), largeur, hauteur);
    ASSERT_EQ(px.size(), 640u * 480u);
    long grand = 0, petit = 0, miettes = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Only food counts, and each pixel of it goes to one source: the big block's
            // rectangle, the small one's, or the crumbs for everywhere else, the wall frame
            // included.
            if (px[y * 640 + x] != 6) continue;
            if (x >= 512 && x <= 551 && y >= 96 && y <= 143) ++grand;
            else if (x >= 208 && x <= 231 && y >= 144 && y <= 159) ++petit;
            else ++miettes;
        }
    EXPECT_EQ(f[1], grand);
    EXPECT_EQ(f[2], petit);
    EXPECT_EQ(f[3], miettes);
    EXPECT_LT(grand + petit, 1920 + 384);  // the run ate from the blocks
    long etats[5] = {};  // at nest, searching, remembering, wall, lost
    const auto d = lignes(lire(chemin("d.tsv")));
    ASSERT_EQ(d.size(), 151u);
    for (std::size_t i = 1; i < d.size(); ++i) {
        std::istringstream s(d[i]);
        long ant, x, y, mem, xdes, ydes, pas, dir, obstacle, perdu;
        s >> ant >> x >> y >> mem >> xdes >> ydes >> pas >> dir >> obstacle >> perdu;
        // The order of the tests decides when several apply: at the nest first, then lost, at a
        // wall, remembering, and searching for the rest. An ant with pas 6500 and an obstacle
        // counts as lost, not as at a wall. One with pas 40, no obstacle and mem 1 is searching,
        // since remembering needs more than 1. The indices follow the order of the columns from
        // at_nest on.
        ++etats[pas <= 0 ? 0 : pas > 6000 ? 4 : obstacle != 0 ? 3 : mem > 1 ? 2 : 1];
    }
    for (int e = 0; e < 5; ++e) EXPECT_EQ(f[4 + e], etats[e]) << "state " << e;
    // An ant is either at the nest or out, so this column must complete the at_nest one to the 150
    // ants.
    EXPECT_EQ(f[9], 150 - etats[0]);
    EXPECT_LE(f[11], f[10]);  // exchanges among the contacts
    EXPECT_LE(f[12], 150);
}

// Looking at the run changes nothing in it; the rows are the same whether
// they go to a file or, one by one, to the standard output.
TEST_F(Programme, TheStatisticsChangeNothingInTheRun) {
    const std::vector<std::string> base = {"--headless", "--seed", "11", "--cycles", "1500"};
    auto avec = [&](std::vector<std::string> plus) {
        std::vector<std::string> a = base;
        a.insert(a.end(), plus.begin(), plus.end());
        return a;
    };
    ASSERT_EQ(lancer(avec({"--snapshot", chemin("a.png"), "--dump", chemin("a.tsv")}), "300\n").statut, 0);
    std::vector<std::string> plus = {"--snapshot", chemin("b.png"), "--dump", chemin("b.tsv"), "--stats",
                                     chemin("s.csv"), "--stats-every", "3"};
    // The plot is asked for only where gnuplot is found. The rest of the test does not depend on
    // it and still runs on a machine without it.
    if (std::system("command -v gnuplot >/dev/null 2>&1") == 0) {
        plus.push_back("--plot");
        plus.push_back(chemin("p.png"));
    }
    const Resultat r = lancer(avec(plus), "300\n");
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(lire(chemin("a.png")), lire(chemin("b.png")));
    EXPECT_EQ(lire(chemin("a.tsv")), lire(chemin("b.tsv")));
    // The list has eight entries before --plot and its file are added, so more than eight means
    // that a plot was asked for. An option added to the list above changes this number. Bytes 1 to
    // 3 of a PNG file spell its name, after a first byte that is not text.
    if (plus.size() > 8) {
        EXPECT_EQ(lire(chemin("p.png")).substr(1, 3), "PNG");
    }
    const Resultat flux = lancer(avec({"--stats", "-", "--stats-every", "3"}), "300\n");
    ASSERT_EQ(flux.statut, 0);
    EXPECT_EQ(flux.sortie, lire(chemin("s.csv")));
    // 1500 is a multiple of 3, so the last regular row is also that of the end of the run and no
    // extra one follows: 500 rows and the header.
    EXPECT_EQ(lignes(flux.sortie).size(), 1u + 500u);
}

TEST_F(Programme, AStatisticsFileThatCannotBeWrittenIsStatus1BeforeTheRun) {
    for (const char* option : {"--stats", "--plot"}) {
        SCOPED_TRACE(option);
        // The dump's own path is good, so its absence afterwards shows that the bad path was found
        // before the run and not when the results were written.
        const Resultat r = lancer({"--headless", "--seed", "1", "--cycles", "30", option,
                                   chemin("absent/s.csv"), "--dump", chemin("d.tsv")},
                                  "4\n");
        EXPECT_EQ(r.statut, 1);
        EXPECT_NE(r.erreurs.find(chemin("absent/s.csv")), std::string::npos) << r.erreurs;
        EXPECT_FALSE(fs::exists(chemin("d.tsv")));
    }
}

// The progress of a headless run, on a terminal only: one line redrawn in place.
TEST_F(Programme, AHeadlessRunShowsItsProgressOnATerminalOnly) {
    const std::vector<std::string> args = {"--headless", "--seed", "5", "--cycles", "3000"};
    // lancer sends the standard error to a file, which is not a terminal, and the seed is given,
    // so nothing at all may appear there.
    EXPECT_EQ(lancer(args, "10\n").erreurs, "");
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
    // script(1) gives the program a terminal for its standard error.
    std::string commande = "echo 10 | " + entre_apostrophes(FOURMILIERE_EXE);
    // The options are plain words and need no quotes of their own. The whole pipeline is quoted
    // once more below, because script takes it as a single argument and hands it to another shell.
    for (const auto& a : args) commande += " " + a;
    const std::string vu = chemin("terminal").string();
    // With -e script ends with the status of the command it ran, so the check for 0 below covers
    // the program too. The session's log goes to /dev/null, and what the terminal shows is caught
    // from the standard output of script.
    const std::string tout = "script -qefc " + entre_apostrophes(commande) + " /dev/null >" +
                             entre_apostrophes(vu) + " 2>&1 </dev/null";
    ASSERT_EQ(std::system(tout.c_str()), 0);
    const std::string t = lire(vu);
    // The carriage return before the word is what redraws the line in place, so it is looked for
    // as well as the text.
    EXPECT_NE(t.find("\rcycle "), std::string::npos) << t;
    EXPECT_NE(t.find(" of 3000 ("), std::string::npos) << t;
    EXPECT_NE(t.find("cycles/s"), std::string::npos) << t;
    EXPECT_NE(t.find(" left"), std::string::npos) << t;
}

// ------------------------------------------------------------ record and replay

// The column `nom` of the dump's line for ant `i`.
std::string colonne(const std::string& dump, int i, const std::string& nom) {
    const auto l = lignes(dump);
    auto champs = [](const std::string& ligne) {
        std::vector<std::string> c;
        std::istringstream s(ligne);
        for (std::string v; std::getline(s, v, '\t');) c.push_back(v);
        return c;
    };
    const auto entete = champs(l.at(0));
    const auto k = std::find(entete.begin(), entete.end(), nom) - entete.begin();
    return champs(l.at(static_cast<std::size_t>(i))).at(static_cast<std::size_t>(k));
}

TEST_F(Programme, ARecordedRunReplaysExactlyWithoutInput) {
    // One recorded run: the options that make it, and two lines that its record must hold. The
    // first two options must be --cycles and its value, because the replay by script further down
    // takes just those two.
    struct Cas {
        const char* quoi;
        std::vector<std::string> args;
        const char* fin;        // the end line recorded
        const char* une_cle;    // a key line recorded
    };
    const Cas cas[] = {
        // Step mode: x read with a and used up by its wait, + taken by the
        // next wait, - read at the poll after it, which leaves step mode;
        // again with keys taken by waits before r is read; the stop key.
        {"stopped", {"--cycles", "500", "--keys", "3:5:a,3:5:x,3:7:+,3:7:-,9:3:a,9:4:1,9:5:2,9:5:r,20:1:f"},
         "end stop 20", "key 9:4:1"},
        // Keys scripted far ahead are taken by the waits as they come: the
        // record has them where they arrived, the last one after the last
        // poll of the run written as slot 10 of its last cycle.
        {"ahead", {"--cycles", "15", "--keys", "15:2:a,40:1:1,40:1:2,40:1:3,40:1:4,40:1:5,40:1:6,40:1:7,40:1:8"},
         "end cycles 15", "key 15:10:8"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        std::vector<std::string> args = {"--headless", "--seed", "11", "--record", chemin("r.rep"),
                                         "--dump", chemin("d.tsv"), "--snapshot", chemin("s.png")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Resultat vivant = lancer(args, "9\n");
        ASSERT_EQ(vivant.statut, 0) << vivant.erreurs;
        const std::string enregistre = lire(chemin("r.rep"));
        EXPECT_EQ(enregistre.rfind("fourmiliere-replay 1\nseed 11\nants 9\n", 0), 0u) << enregistre;
        // The newlines on both sides make this a match of a whole line: "end stop 20" would not be
        // found in "end stop 200".
        EXPECT_NE(enregistre.find(std::string("\n") + c.fin + "\n"), std::string::npos) << enregistre;
        EXPECT_NE(enregistre.find(std::string("\n") + c.une_cle + "\n"), std::string::npos) << enregistre;

        // Replayed headless, nothing on standard input: the same picture and ants.
        const Resultat rejoue = lancer({"--headless", "--replay", chemin("r.rep"), "--dump", chemin("e.tsv"),
                                        "--snapshot", chemin("t.png"), "--record", chemin("q.rep")});
        ASSERT_EQ(rejoue.statut, 0) << rejoue.erreurs;
        EXPECT_EQ(lire(chemin("e.tsv")), lire(chemin("d.tsv")));
        EXPECT_EQ(lire(chemin("t.png")), lire(chemin("s.png")));
        // Recording the replay gives the same file back.
        EXPECT_EQ(lire(chemin("q.rep")), enregistre);

        // Its keys, as a script, make the same run.
        std::string script;
        // Drops the four characters "key " from each such line and joins the rest with commas:
        // "key 9:4:1" gives 9:4:1, which is the form --keys takes. The keys stand where they were
        // really taken, which may differ from the script that made the run.
        for (const auto& l : lignes(enregistre))
            if (l.rfind("key ", 0) == 0) script += (script.empty() ? "" : ",") + l.substr(4);
        std::vector<std::string> par_script = {"--headless", "--seed", "11", "--keys", script, "--dump", "-"};
        // Only --cycles and its value are taken from the case. Its own --keys must stay out, since
        // an option given twice is refused.
        par_script.insert(par_script.end(), c.args.begin(), c.args.begin() + 2);
        EXPECT_EQ(lancer(par_script, "9\n").sortie, lire(chemin("d.tsv")));
    }
}

TEST_F(Programme, AReplayEndsWhereAndHowTheRecordSays) {
    // A run ended by --cycles, and one whose window was closed, between two
    // cycles or while slot 3 waited in step mode: each replay ends right there.
    const Resultat cycles = lancer({"--headless", "--seed", "5", "--cycles", "37", "--keys", "30:2:a,30:2:b,30:3:c",
                                    "--record", chemin("c.rep"), "--dump", chemin("c.tsv")},
                                   "4\n");
    ASSERT_EQ(cycles.statut, 0) << cycles.erreurs;
    EXPECT_NE(lire(chemin("c.rep")).find("\nend cycles 37\n"), std::string::npos);
    const Resultat c = lancer({"--headless", "--replay", chemin("c.rep"), "--dump", "-"});
    EXPECT_EQ(c.statut, 0) << c.erreurs;
    EXPECT_EQ(c.sortie, lire(chemin("c.tsv")));

    // A headless run has no window to close, so this record is built by hand and written with the
    // program's own texte_rejeu. Nothing is set for the slot here, which puts the end between two
    // cycles.
    fm::Rejeu r;
    r.graine = 5;
    r.fourmis = 4;
    r.fin = fm::FinRejeu::fermeture;
    r.cycle = 37;
    std::ofstream(chemin("f.rep"), std::ios::binary) << fm::texte_rejeu(r);
    const Resultat ferme = lancer({"--headless", "--replay", chemin("f.rep"), "--dump", "-", "--record",
                                   chemin("g.rep")});
    EXPECT_EQ(ferme.statut, 0) << ferme.erreurs;
    // A window closed after cycle 37 leaves the colony as a run limited to 37 cycles does, so the
    // dumps must be equal.
    EXPECT_EQ(ferme.sortie, lancer({"--headless", "--seed", "5", "--cycles", "37", "--dump", "-"}, "4\n").sortie);
    EXPECT_EQ(lire(chemin("g.rep")), lire(chemin("f.rep")));

    r.cycle = 12;
    // Now the window closes inside a cycle, at slot 3 of cycle 12, while that slot waits for a
    // key.
    r.case_fourmi = 3;
    // Step mode from slot 2 of cycle 11: each wait took a key typed while it
    // waited, and z was typed while slot 3 of cycle 12 waited.
    r.touches = {{11, 2, 'a'}, {11, 3, '1'}, {11, 4, '2'}, {12, 1, '3'}, {12, 2, '4'}, {12, 3, '5'}, {12, 4, 'z'}};
    std::ofstream(chemin("w.rep"), std::ios::binary) << fm::texte_rejeu(r);
    const Resultat attente = lancer({"--headless", "--replay", chemin("w.rep"), "--dump", "-", "--record",
                                     chemin("v.rep")});
    EXPECT_EQ(attente.statut, 0) << attente.erreurs;
    EXPECT_EQ(lire(chemin("v.rep")), lire(chemin("w.rep")));
    // Slots 1 and 2 of cycle 12 have stepped, slots 3 and 4 not: between
    // the ends of cycles 11 and 12.
    const std::string onze_texte = lancer({"--headless", "--seed", "5", "--cycles", "11", "--dump", "-"}, "4\n").sortie;
    const std::string douze_texte = lancer({"--headless", "--seed", "5", "--cycles", "12", "--dump", "-"}, "4\n").sortie;
    const auto douze = lignes(douze_texte);
    ASSERT_EQ(lignes(attente.sortie).size(), 5u);
    // The first two ants are done with cycle 12, so their whole lines are those of its end. For
    // the other two only pas is compared: that of ant 3 is already the one of cycle 12 although
    // its slot was still waiting, and that of ant 4 is still the one of cycle 11. This places the
    // end within slot 3.
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(lignes(attente.sortie)[i], douze[i]);
    EXPECT_EQ(colonne(attente.sortie, 3, "pas"), colonne(douze_texte, 3, "pas"));
    EXPECT_EQ(colonne(attente.sortie, 4, "pas"), colonne(onze_texte, 4, "pas"));
}

TEST_F(Programme, AnOutputThatIsTheReplayFileIsRefusedBeforeTheRun) {
    const std::string bon = fm::texte_rejeu(fm::Rejeu{});
    std::ofstream(chemin("in.rep"), std::ios::binary) << bon;
    // A second name for the same file. Comparing the paths as text would let it through, so the
    // program has to find out which file each name leads to.
    fs::create_symlink(chemin("in.rep"), chemin("lien.rep"));
    for (const char* option : {"--movie", "--dump", "--snapshot", "--record", "--stats"})
        for (const char* nom : {"in.rep", "lien.rep"}) {
            SCOPED_TRACE(std::string(option) + " " + nom);
            const Resultat r = lancer({"--headless", "--replay", chemin("in.rep"), option, chemin(nom)});
            EXPECT_EQ(r.statut, 2);
            EXPECT_NE(r.erreurs.find("is the file of --replay"), std::string::npos) << r.erreurs;
            // The refusal must come before the output is opened for writing, as opening it could
            // already have emptied the record that was to be replayed.
            EXPECT_EQ(lire(chemin("in.rep")), bon);
        }
}

TEST_F(Programme, AReplayThatCannotBeReplayedIsStatus2AndNothingRuns) {
    const std::string bon = fm::texte_rejeu(fm::Rejeu{});
    std::ofstream(chemin("bon.rep"), std::ios::binary) << bon;
    // One byte changed and the length kept: the first line becomes "fourmiliXre-replay 1", so the
    // file no longer starts as a replay does.
    std::ofstream(chemin("abime.rep"), std::ios::binary) << bon.substr(0, 8) + "X" + bon.substr(9);
    // The first half still begins as a good record, so the message must say that it is cut short,
    // not that it is something else.
    std::ofstream(chemin("coupe.rep"), std::ios::binary) << bon.substr(0, bon.size() / 2);
    std::ofstream(chemin("image.rep"), std::ios::binary) << "\x89PNG\r\n";
    struct Cas {
        std::vector<std::string> args;
        std::string entree;
        const char* mot;
        bool usage;  // a bad command line shows the usage
    };
    const std::string png = chemin("w.png");
    // The first four cases are problems of the file and give a single line. The last three are
    // contradictions on the command line or the input: the record already holds the ants, the seed
    // and the keys, so none of them may be given again.
    const Cas cas[] = {
        {{"--headless", "--replay", chemin("abime.rep")}, "", "abime.rep: not a replay file", false},
        {{"--headless", "--replay", chemin("coupe.rep")}, "", "cut short", false},
        {{"--headless", "--replay", chemin("image.rep")}, "", "not a replay file", false},
        {{"--headless", "--replay", chemin("absent.rep")}, "", "cannot read", false},
        {{"--headless", "--replay", chemin("bon.rep")}, "25\n", "standard input gives one too", true},
        {{"--headless", "--replay", chemin("bon.rep"), "--seed", "3"}, "", "--seed cannot go with --replay", true},
        {{"--headless", "--replay", chemin("bon.rep"), "--keys", "1:1:a"}, "", "--keys cannot go", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mot);
        std::vector<std::string> args = c.args;
        // Each case also asks for three outputs, under names such as sortie--movie, so that the
        // check below can show that none of them was created.
        for (const char* a : {"--snapshot", "--movie", "--record"}) {
            args.push_back(a);
            args.push_back(chemin(std::string("sortie") + a).string());
        }
        const Resultat r = lancer(args, c.entree);
        EXPECT_EQ(r.statut, 2);
        EXPECT_NE(r.erreurs.find(c.mot), std::string::npos) << r.erreurs;
        // More than one line must appear exactly when the case is a usage error, so the pointer to
        // the help must not follow a problem with the file.
        EXPECT_EQ(lignes(r.erreurs).size() > 1, c.usage) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        for (const char* a : {"--snapshot", "--movie", "--record"})
            EXPECT_FALSE(fs::exists(chemin(std::string("sortie") + a)));
    }
    // Blanks on standard input give no number: the replay runs.
    EXPECT_EQ(lancer({"--headless", "--replay", chemin("bon.rep")}, "\n \n").statut, 0);
}

TEST_F(Programme, AMovieThatCannotBeWrittenIsStatus1AndLeavesNothing) {
    const Resultat r = lancer({"--headless", "--seed", "1", "--cycles", "3", "--movie", chemin("absent/m.gif"),
                               "--dump", chemin("d.tsv")},
                              "4\n");
    EXPECT_EQ(r.statut, 1);
    EXPECT_NE(r.erreurs.find("absent/m.gif"), std::string::npos) << r.erreurs;
    // A run whose key script runs out keeps its movie, up to the wait, and
    // leaves no temporary file beside it.
    const Resultat epuise = lancer({"--headless", "--seed", "4", "--cycles", "20", "--keys", "3:1:a,3:2:b",
                                    "--movie", chemin("m.gif")},
                                   "3\n");
    EXPECT_EQ(epuise.statut, 1);
    std::vector<std::string> restes;
    // Both runs used this directory, so the list also shows that the first one wrote neither its
    // dump nor a part of its movie.
    for (const auto& e : fs::directory_iterator(dossier_)) restes.push_back(e.path().filename());
    std::sort(restes.begin(), restes.end());
    EXPECT_EQ(restes, (std::vector<std::string>{"m.gif", "stderr", "stdin", "stdout"}));
    EXPECT_EQ(lire(chemin("m.gif")).substr(0, 6), "GIF89a");
}

TEST(Enregistrement, EachRunOfASessionHasAFileOfItsOwn) {
    struct Cas {
        const char* chemin;
        int numero;
        const char* attendu;
    };
    // Run 1 keeps the path as given; later runs get a dash and their number before the last
    // extension, so s.tar.rep becomes s.tar-2.rep. Only the file's name is searched for a dot: in
    // dir.d/s the dot belongs to the directory, and the number goes at the end. A dot that begins
    // the name starts no extension, so .rep becomes .rep-2. The dash alone stays the same for
    // every run.
    const Cas cas[] = {
        {"s.rep", 1, "s.rep"},           {"s.rep", 2, "s-2.rep"},
        {"s.rep", 12, "s-12.rep"},       {"dir.d/s", 3, "dir.d/s-3"},
        {"/tmp/a.b/s.tar.rep", 2, "/tmp/a.b/s.tar-2.rep"},
        {".rep", 2, ".rep-2"},           {"d/.rep", 2, "d/.rep-2"},
        {"-", 5, "-"},                   {"session", 2, "session-2"},
    };
    for (const Cas& c : cas) EXPECT_EQ(fm::enregistrement_numero(c.chemin, c.numero), c.attendu) << c.chemin;
}

}  // namespace
