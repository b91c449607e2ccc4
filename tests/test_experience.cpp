// Experiments: the lists of parameters, the table's rows, and whole sweeps
// through the real executable (workers, order, resume, interruption, a worker
// that dies, the commands of --list run by GNU parallel, the parts merged).
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/palette.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/plan/experience_plan.hpp"

namespace {

namespace fs = std::filesystem;
using fm::lire_liste;

// ------------------------------------------------------------ lists

struct CasListe {
    const char* texte;
    // Both bounds are allowed values: 999 is accepted with a max of 999, and 0 is refused only
    // where min is 1.
    std::int64_t min, max;
    std::vector<std::int64_t> attendu;  // empty: refused
    // Searching for an empty word always succeeds, so a refused case has to fill this in for its
    // message to be checked beyond the option's name.
    const char* mot = "";               // what the refusal names
};

// A step counts from the start of its range and stops before passing its end: 250-999:250 gives
// 250, 500 and 750, since 1000 is beyond 999. Items may overlap and come in any order: 1-10:4
// gives 1, 5, 9, and with 2-3 the result is 1, 2, 3, 5, 9. Refusals number the items from 1 and
// count empty ones, so "1,2," fails on item 3. The last case stays within its bounds and is
// refused for its count alone.
TEST(Listes, ListsAndRangesGiveSortedValuesEachOnce) {
    const CasListe cas[] = {
        {"25,100,250-999:250", 1, 999, {25, 100, 250, 500, 750}},
        {"7", 0, 65535, {7}},
        {"5,1,3-4,1", 1, 999, {1, 3, 4, 5}},
        {"0-3", 0, 65535, {0, 1, 2, 3}},
        {"10-10", 1, 999, {10}},
        {"1-10:4,2-3", 1, 999, {1, 2, 3, 5, 9}},
        {"999", 1, 999, {999}},
        {"007", 1, 999, {7}},
        {"", 1, 999, {}, "needs a list"},
        {"1,,2", 1, 999, {}, "item 2"},
        {"1,2,", 1, 999, {}, "item 3"},
        {"a", 1, 999, {}, "item 1 'a'"},
        {" 1", 1, 999, {}, "item 1"},
        {"1-", 1, 999, {}, "item 1"},
        {"-5", 1, 999, {}, "item 1"},
        {"1-2-3", 1, 999, {}, "item 1"},
        {"1-5:", 1, 999, {}, "item 1"},
        {"1:2", 1, 999, {}, "step but no range"},
        {"5-1", 1, 999, {}, "goes down"},
        {"1-5:0", 1, 999, {}, "step of 0"},
        {"0", 1, 999, {}, "out of range (from 1 to 999)"},
        {"1-1000", 1, 999, {}, "out of range"},
        {"65536", 0, 65535, {}, "out of range"},
        {"99999999999999999999", 0, 65535, {}, "item 1"},
        {"0-999999999999", 0, 999999999999, {}, "too many values"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        std::string erreur;
        const auto lu = lire_liste(c.texte, c.min, c.max, "--ants", erreur);
        // An empty expected list marks a refusal, so this table has no way to ask for an accepted
        // but empty list.
        if (c.attendu.empty()) {
            EXPECT_FALSE(lu);
            // rfind from position 0 can match only at the start, so the message has to begin with
            // the option name that was passed in.
            EXPECT_EQ(erreur.rfind("--ants", 0), 0u) << erreur;
            EXPECT_NE(erreur.find(c.mot), std::string::npos) << erreur;
        } else {
            // Must stop the test here on failure, because the next line reads through lu.
            ASSERT_TRUE(lu) << erreur;
            EXPECT_EQ(*lu, c.attendu);
        }
    }
}

// Run k of the whole plan, counted from 0, belongs to part k % n + 1. With 8 runs and 3 parts,
// part 1 holds runs 0, 3, 6, part 2 holds 1, 4, 7 and part 3 holds 2, 5.
TEST(Listes, PartsSplitTheRunsRoundRobinAndTogetherHoldThemAllOnce) {
    // Part numbers go from 1 to the count, so 0/3 and 4/3 are refused as firmly as the malformed
    // texts.
    for (const char* faux : {"0/3", "4/3", "3", "/3", "1/0", "1/", "a/b", "1/3/4", ""}) {
        std::string erreur;
        EXPECT_FALSE(fm::lire_part(faux, erreur)) << faux;
        EXPECT_NE(erreur.find("--shard"), std::string::npos);
    }
    const std::vector<std::int64_t> fourmis{5, 9}, graines{1, 2, 3, 4};
    // An empty part gives the whole plan. The ant counts form the outer loop and the seeds the
    // inner one, so index 3 is 5 ants with seed 4 and index 4 is 9 ants with seed 1.
    const auto tout = fm::plan(fourmis, graines, 10, {}, {});
    ASSERT_EQ(tout.size(), 8u);
    EXPECT_EQ(tout[0].fourmis, 5);
    EXPECT_EQ(tout[3].graine, 4u);
    EXPECT_EQ(tout[4].fourmis, 9);
    // One counter for each run of the whole plan, added to by the parts below.
    std::vector<int> vus(tout.size(), 0);
    for (std::int64_t i = 1; i <= 3; ++i) {
        std::string erreur;
        const auto p = fm::lire_part(std::to_string(i) + "/3", erreur);
        ASSERT_TRUE(p) << erreur;
        // A part's runs are found again in the whole plan by ants and seed, a pair that occurs
        // once because neither list repeats a value.
        for (const auto& c : fm::plan(fourmis, graines, 10, {}, *p))
            for (std::size_t k = 0; k < tout.size(); ++k)
                if (tout[k].fourmis == c.fourmis && tout[k].graine == c.graine) {
                    ++vus[k];
                    EXPECT_EQ(static_cast<std::int64_t>(k % 3) + 1, i);
                }
    }
    // A 0 here would be a run that no part makes, and a 2 a run made by two parts.
    EXPECT_EQ(vus, std::vector<int>(tout.size(), 1));
}

// ------------------------------------------------------------ rows

TEST(Lignes, ARowReadsBackFieldByFieldWhateverItsKeysAndMessage) {
    fm::ResultatCourse r;
    // The three keys are a comma, a double quote and an apostrophe, so the keys field contains
    // both characters that have a meaning in CSV and must be quoted to survive.
    r.course = {25, 7, 300, {{1, 1, ','}, {1, 2, '"'}, {2, 1, '\''}}};
    r.fin = fm::Fin::erreur;
    r.statut = 1;
    r.cycle = 1;
    // The line end must come back as a space: the tests cut tables at line ends, so a row that
    // spread over two lines would be read as two rows.
    r.message = "a \"quoted\", comma\nand a line end";
    const std::string l = fm::ligne_csv(r);
    ASSERT_EQ(l.back(), '\n');
    EXPECT_EQ(l.find('\n'), l.size() - 1);  // one line
    // The parser takes a row without its line end, and refuses a line end inside the text, as the
    // case "a\nb" below shows.
    const auto champs = fm::champs_csv(std::string_view(l).substr(0, l.size() - 1));
    ASSERT_TRUE(champs);
    const auto entete = fm::champs_csv(fm::entete_csv(false).substr(0, fm::entete_csv(false).size() - 1));
    ASSERT_EQ(champs->size(), entete->size());
    // A key is written as its three values joined by colons, with a comma between keys, so the
    // comma key gives "1:1:," and is followed by another comma.
    EXPECT_EQ((*champs)[3], "1:1:,,1:2:\",2:1:'");
    EXPECT_EQ((*champs)[4], "error");
    EXPECT_EQ(champs->back(), "a \"quoted\", comma and a line end");
    // The identity computed from the fields read back must equal the one computed from the run
    // itself, or a row of a table could not be matched with a planned run.
    const auto cle = fm::cle_de(*champs);
    ASSERT_TRUE(cle);
    EXPECT_EQ(*cle, fm::cle_de(r.course));

    // In turn: a quote never closed, a quote inside an unquoted field, text after a closing quote,
    // a doubled quote that leaves the field open, and a bare line end.
    for (const char* casse : {"a,\"b", "a,b\"c", "\"a\"b,c", "a,\"b\"\"", "a\nb"})
        EXPECT_FALSE(fm::champs_csv(casse)) << casse;
    // A field left empty and a quoted empty field read the same.
    EXPECT_EQ(*fm::champs_csv("a,,\"\""), (std::vector<std::string>{"a", "", ""}));
}

// What a POSIX shell makes of `ligne`: its words, one a line.
std::string mots_du_shell(const std::string& ligne) {
    // The shell's printf repeats its format for each argument, so a value that was wrongly split,
    // such as "two words", would come out as two lines. The value is an argument and not the
    // format, so "%20" stays as it is.
    const std::string commande = "printf '%s\\n' " + ligne;
    std::FILE* p = popen(commande.c_str(), "r");
    std::string sortie;
    char tampon[256];
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, p)) > 0;) sortie.append(tampon, n);
    pclose(p);
    return sortie;
}

// Each value would be split, expanded or changed by the shell if left bare, or must pass through
// unharmed. The line end inside "new\nline" has to survive too, so the whole output is compared
// and not only its first line.
TEST(Lignes, ArgumentsForTheShellComeBackAsTheyWere) {
    for (const std::string a : {"plain", "1:1:a,2:3:f", "two words", "it's", "$(echo no)", "`no`", "a;b|c&d",
                                "*", "~", "a\"b", "back\\slash", "new\nline", "-", "%20", "x=y"})
        EXPECT_EQ(mots_du_shell(fm::pour_le_shell(a)), a + "\n") << a;
}

// ------------------------------------------------------------ the program

struct Sortie {
    // Stays -1 when there is no exit code to report.
    int statut = -1;
    std::string sortie, erreurs;
};

// Reads in binary so that pictures and tables compare byte for byte. A file that cannot be opened
// gives an empty string and no error, so two absent files would compare equal.
std::string lire(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A final line end does not add an empty line, so a table of one header and 12 rows gives 13
// entries. An empty text gives none.
std::vector<std::string> lignes(const std::string& t) {
    std::vector<std::string> r;
    std::istringstream s(t);
    for (std::string l; std::getline(s, l);) r.push_back(l);
    return r;
}

// Uses the program's own quoting, so the text expected from --list and the commands built here
// follow the same rule.
std::string citer(const std::string& s) { return fm::pour_le_shell(s); }

// Food pixels (colour 6) in a snapshot.
int nourriture(const fs::path& png) {
    // libpng's simplified API wants the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return -1;
    // Asking for RGB makes libpng convert the stored format to three bytes a pixel. It must be set
    // before the buffer is sized, because PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    // -1 can never be a number of pixels, so a picture that fails to load also fails the
    // comparison it is used in.
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return -1;
    int n = 0;
    // The row stride of 0 passed above means rows without padding, so steps of 3 stay aligned on
    // pixels from one row to the next.
    for (std::size_t i = 0; i + 2 < px.size(); i += 3)
        n += px[i] == fm::palette_rgb[6][0] && px[i + 1] == fm::palette_rgb[6][1] &&
             px[i + 2] == fm::palette_rgb[6][2];
    return n;
}

// Gives each test a folder of its own and runs the real program in it. The name holds the process
// number and the test's name, so test processes running side by side do not share files.
class Experience : public ::testing::Test {
protected:
    void SetUp() override {
        dossier_ = fs::temp_directory_path() /
                   ("fourmiliere-exp-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same number may have left behind.
        fs::remove_all(dossier_);
        fs::create_directories(dossier_);
    }
    void TearDown() override { fs::remove_all(dossier_); }

    std::string chemin(const std::string& nom) const { return (dossier_ / nom).string(); }

    // A shell command line in the test's folder.
    Sortie shell(const std::string& ligne) const {
        // The parentheses make the redirections cover the whole line, even a chain of pipes and
        // &&. Input comes from /dev/null, so a program that reads it meets the end of file at once
        // and does not hang the test. The two output files are overwritten by each call.
        const std::string commande = "cd " + citer(dossier_.string()) + " && (" + ligne + ") </dev/null >" +
                                     citer(chemin("stdout")) + " 2>" + citer(chemin("stderr"));
        const int brut = std::system(commande.c_str());
        return {WIFEXITED(brut) ? WEXITSTATUS(brut) : -1, lire(chemin("stdout")), lire(chemin("stderr"))};
    }
    // Every argument is quoted on its own, so spaces and quotes reach the program intact. Relative
    // file names land in the test's folder, since shell() goes there first.
    Sortie lancer(const std::vector<std::string>& args) const {
        std::string ligne = citer(FOURMILIERE_EXE);
        for (const auto& a : args) ligne += " " + citer(a);
        return shell(ligne);
    }

    // Set by SetUp and shared by the helpers above; the whole folder is deleted after the test.
    fs::path dossier_;
};

// Three ant counts by four seeds make 12 runs.
const std::vector<std::string> BALAYAGE = {"experiment", "--ants", "1,40,150", "--seeds", "3-6", "--cycles", "2500"};

// Takes its first list by value, so the shared sweep is left unchanged.
std::vector<std::string> avec(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Experience, RowsAreTheSameWithAnyNumberOfWorkersAndEqualSingleRuns) {
    const Sortie un = lancer(avec(BALAYAGE, {"--jobs", "1", "--snapshots", "un"}));
    ASSERT_EQ(un.statut, 0) << un.erreurs;
    const Sortie quatre =
        lancer(avec(BALAYAGE, {"--jobs", "4", "--out", "t.csv", "--snapshots", "quatre", "--stats-dir", "st"}));
    ASSERT_EQ(quatre.statut, 0) << quatre.erreurs;
    EXPECT_EQ(quatre.sortie, "");
    // With --out the table goes to the file and standard output stays empty; the bytes must be
    // those that --out's absence sends to standard output.
    EXPECT_EQ(lire(chemin("t.csv")), un.sortie);
    const Sortie tous = lancer(BALAYAGE);  // one worker per core
    EXPECT_EQ(tous.sortie, un.sortie);

    const auto l = lignes(un.sortie);
    ASSERT_EQ(l.size(), 1u + 3 * 4);
    // Row 0 is the header. k moves through the rows in the order of the two loops, which works
    // because the table has the ants outside and the seeds inside, even when workers finish in
    // another order.
    std::size_t k = 1;
    for (const char* f : {"1", "40", "150"})
        for (const char* g : {"3", "4", "5", "6"}) {
            SCOPED_TRACE(std::string(f) + " ants, seed " + g);
            const Sortie seule = lancer({"--headless", "--ants", f, "--seed", g, "--cycles", "2500", "--result", "-",
                                         "--snapshot", "seule.png", "--stats", "seule.csv"});
            ASSERT_EQ(seule.statut, 0) << seule.erreurs;
            // A single run prints the header as well as its row, so its output is a complete table
            // of one run.
            EXPECT_EQ(seule.sortie, l[0] + "\n" + l[k] + "\n");
            const std::string nom = std::string("ants") + f + "_seed" + g + ".png";
            EXPECT_EQ(lire(chemin("un/" + nom)), lire(chemin("seule.png")));
            EXPECT_EQ(lire(chemin("quatre/" + nom)), lire(chemin("seule.png")));
            const std::string stats = std::string("st/ants") + f + "_seed" + g + ".csv";
            EXPECT_EQ(lire(chemin(stats)), lire(chemin("seule.csv")));
            // Also makes sure that the statistics exist, since two absent files would have passed
            // the comparison above.
            EXPECT_GT(lignes(lire(chemin(stats))).size(), 200u);
            // The food left by source adds up to the food in the picture.
            const auto c = *fm::champs_csv(l[k]);
            EXPECT_EQ(std::stoi(c[7]) + std::stoi(c[8]) + std::stoi(c[9]), nourriture(chemin("seule.png")));
            // Every ant is in one state.
            EXPECT_EQ(std::stoi(c[10]) + std::stoi(c[11]) + std::stoi(c[12]) + std::stoi(c[13]) + std::stoi(c[14]),
                      std::stoi(f));
            ++k;
        }
    // Not one byte of the table comes from the clock: it is the same every time.
    EXPECT_EQ(lancer(avec(BALAYAGE, {"--jobs", "3"})).sortie, un.sortie);
}

TEST_F(Experience, HalfAndNineTenthsOfTheFoodAreGoneAtTheCyclesTheRowGives) {
    const Sortie r = lancer({"--headless", "--ants", "250", "--seed", "4", "--cycles", "9000", "--result", "-"});
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const auto c = *fm::champs_csv(lignes(r.sortie).at(1));
    // Both thresholds must be reached within the 9000 cycles, as an empty field could not be
    // converted to a number below.
    ASSERT_FALSE(c[15].empty());
    ASSERT_FALSE(c[16].empty());
    // Nothing is eaten in the first cycle, when the ants are still at the nest.
    auto a_la_fin_de = [&](std::int64_t cycle) {
        // There is no need to look inside a run: the same ants and seed give the same colony, so a
        // run stopped after n cycles shows the food as it was at the end of cycle n.
        const std::string png = chemin("c" + std::to_string(cycle) + ".png");
        lancer({"--headless", "--ants", "250", "--seed", "4", "--cycles", std::to_string(cycle), "--snapshot", png});
        return nourriture(png);
    };
    const int depart = a_la_fin_de(1);
    ASSERT_GT(depart, 0);
    const std::int64_t moitie = std::stoll(c[15]), neuf = std::stoll(c[16]);
    // Multiplying avoids the rounding of a halved count: from 101 pixels, 50 eaten gives 100, not
    // yet half, and 51 gives 102. Testing the given cycle and the one before it rules out a row
    // that is one cycle early or late.
    EXPECT_LT(2 * (depart - a_la_fin_de(moitie - 1)), depart);
    EXPECT_GE(2 * (depart - a_la_fin_de(moitie)), depart);
    // The same pair of tests for nine tenths, as ten times the eaten food against nine times the
    // start.
    EXPECT_LT(10 * (depart - a_la_fin_de(neuf - 1)), 9 * depart);
    EXPECT_GE(10 * (depart - a_la_fin_de(neuf)), 9 * depart);
    // Never reached: empty.
    const Sortie court = lancer({"--headless", "--ants", "250", "--seed", "4", "--cycles",
                                 std::to_string(moitie - 1), "--result", "-"});
    const auto d = *fm::champs_csv(lignes(court.sortie).at(1));
    // One cycle short of half the food, so the field must be empty and not 0 or the last cycle.
    EXPECT_EQ(d[15], "");
    EXPECT_EQ(d[16], "");
}

TEST_F(Experience, AntStepsCountEveryStepOfEveryAnt) {
    // One ant that has not come back yet: its counter is its first value plus
    // the cycles, and it steps in each cycle that takes the counter above 0.
    auto pas_apres = [&](int cycles) {
        const Sortie r = lancer({"--headless", "--ants", "1", "--seed", "9", "--cycles", std::to_string(cycles),
                                 "--dump", "-"});
        std::istringstream ant(lignes(r.sortie).at(1));  // ant x y mem xdes ydes pas ...
        std::string v;
        // The word "ant" is itself the first of the seven, so v ends on the counter.
        for (int i = 0; i < 7; ++i) ant >> v;
        return std::stoi(v);
    };
    // Takes off the one cycle that was run, which leaves the counter's first value.
    const int premier = pas_apres(1) - 1;
    // A negative first value is needed for there to be cycles in which the ant waits.
    ASSERT_LT(premier, 0);
    // From a first value of -20 these are 19, 20, 21 and 60 cycles. The counter ends at -1, 0, 1
    // and 40, and the steps expected are 0, 0, 1 and 40, so both sides of the threshold are
    // covered.
    for (const int cycles : {-premier - 1, -premier, -premier + 1, -premier + 40}) {
        SCOPED_TRACE(cycles);
        // Confirms for this length that the counter has only gone up by one a cycle, which the
        // expected number of steps relies on.
        ASSERT_EQ(pas_apres(cycles), premier + cycles);
        const Sortie r = lancer({"--headless", "--ants", "1", "--seed", "9", "--cycles", std::to_string(cycles),
                                 "--result", "-"});
        const auto c = *fm::champs_csv(lignes(r.sortie).at(1));
        EXPECT_EQ(std::stoi(c[17]), std::max(0, cycles + premier));
    }
}

TEST_F(Experience, AFailedRunIsARowAndTheOthersGoOn) {
    // The key script runs out while the colony waits in step mode.
    const std::vector<std::string> balayage = {"experiment", "--ants", "3,30", "--seeds", "1-2", "--cycles", "50",
                                                "--keys", "2:3:a,2:3:x"};
    const Sortie r = lancer(avec(balayage, {"--jobs", "2"}));
    // Failed runs do not make the sweep fail: they are told by their rows and by the count in the
    // summary.
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    const auto l = lignes(r.sortie);
    ASSERT_EQ(l.size(), 5u);
    for (std::size_t k = 1; k < l.size(); ++k) {
        const auto c = *fm::champs_csv(l[k]);
        EXPECT_EQ(c[4], "error");
        EXPECT_EQ(c[5], "1");
        EXPECT_EQ(c[6], c[0] == "3" ? "2" : "1");  // the cycles completed before the wait
        EXPECT_NE(c.back().find("no key left"), std::string::npos) << l[k];
        // The same run made alone does exit with 1, but prints the very row that the sweep wrote.
        const Sortie seule = lancer({"--headless", "--ants", c[0], "--seed", c[1], "--cycles", "50", "--keys",
                                     "2:3:a,2:3:x", "--result", "-"});
        EXPECT_EQ(seule.statut, 1);
        EXPECT_EQ(lignes(seule.sortie).at(1), l[k]);
        EXPECT_NE(seule.erreurs.find("no key left"), std::string::npos);
    }
    EXPECT_NE(r.erreurs.find("4 failed"), std::string::npos) << r.erreurs;
    // A stop key of the script is an end of its own, and no failure.
    const Sortie cle = lancer({"experiment", "--ants", "5", "--seeds", "1", "--cycles", "100", "--keys", "40:1:f"});
    const auto c = *fm::champs_csv(lignes(cle.sortie).at(1));
    EXPECT_EQ(c[4], "key");
    EXPECT_EQ(c[5], "0");
    // The run ends at the key's cycle, 40, well before the 100 asked for.
    EXPECT_EQ(c[6], "40");
}

// The workers of the sweep started as `pid`.
std::vector<pid_t> enfants(pid_t pid) {
    std::vector<pid_t> r;
    // Linux keeps this list of the children started by the main thread. If the file cannot be
    // read, the result is empty, and the caller simply tries again.
    std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t p; f >> p;) r.push_back(p);
    return r;
}

// Starts the program directly and not through a shell, so that the number returned is the
// program's own and a signal sent to it reaches it. The child keeps the test's current folder, so
// callers give full paths.
pid_t demarrer(const std::vector<std::string>& args, const std::string& erreurs) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen(erreurs.c_str(), "w", stderr);
        // execv wants pointers to non-const characters and a null at the end. The strings belong
        // to args, which stays alive until the call.
        std::vector<char*> argv{const_cast<char*>(FOURMILIERE_EXE)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(FOURMILIERE_EXE, argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and buffers copied from the
        // test process, which must not run twice.
        _exit(127);
    }
    return pid;
}

// Death by a signal becomes 128 plus its number, as shells do, so a program killed by SIGINT gives
// 130, the same as one that exits with 130.
int attendre(pid_t pid) {
    int statut = 0;
    waitpid(pid, &statut, 0);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : WIFSIGNALED(statut) ? 128 + WTERMSIG(statut) : -1;
}

TEST_F(Experience, AWorkerThatDiesIsARowSayingHow) {
    // Long runs of many ants, so that both workers are still busy when the signals are sent.
    const std::vector<std::string> balayage = {"experiment", "--ants", "999", "--seeds", "1-2", "--cycles",
                                                "20000", "--jobs", "2", "--out", chemin("t.csv")};
    const pid_t pid = demarrer(balayage, chemin("e"));
    std::vector<pid_t> e;
    // Waits for both workers for about two seconds at most, in steps of 10 ms, as they do not
    // exist right after the fork.
    for (int i = 0; i < 200 && e.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        e = enfants(pid);
    }
    ASSERT_EQ(e.size(), 2u);
    kill(e[0], SIGABRT);  // not SIGSEGV, which the sanitizers catch
    kill(e[1], SIGKILL);
    EXPECT_EQ(attendre(pid), 0) << lire(chemin("e"));
    const auto l = lignes(lire(chemin("t.csv")));
    ASSERT_EQ(l.size(), 3u);
    // Either worker may hold either seed, so the rows are collected and sorted, which puts 134
    // before 137 whatever the order.
    std::vector<std::string> vus;
    for (std::size_t k = 1; k < 3; ++k) {
        const auto c = *fm::champs_csv(l[k]);
        EXPECT_EQ(c[4], "crash");
        vus.push_back(c[5] + " " + c.back());
    }
    std::sort(vus.begin(), vus.end());
    // Only the start is compared, so the message may go on after the signal's number.
    EXPECT_EQ(vus[1].rfind("137 the worker was killed by signal 9", 0), 0u) << vus[1];
    EXPECT_EQ(vus[0].rfind("134 the worker was killed by signal 6", 0), 0u) << vus[0];
    // A crash is not the run's own result: --resume makes it again.
    const Sortie reprise = lancer(avec(balayage, {"--resume"}));
    EXPECT_EQ(reprise.statut, 0) << reprise.erreurs;
    const auto apres = lignes(lire(chemin("t.csv")));
    ASSERT_EQ(apres.size(), 3u);
    // "cycles" is the end of a run that went through all its cycles, so both rows have been
    // replaced, not added to.
    for (std::size_t k = 1; k < 3; ++k) EXPECT_EQ((*fm::champs_csv(apres[k]))[4], "cycles") << apres[k];
}

TEST_F(Experience, AnInterruptedSweepLeavesAValidTableThatResumeCompletes) {
    const std::vector<std::string> balayage = {"experiment", "--ants", "100,999", "--seeds", "1-4", "--cycles",
                                                "6000", "--jobs", "3"};
    // The uninterrupted table, against which both the partial and the completed ones are compared.
    const Sortie reference = lancer(balayage);
    ASSERT_EQ(reference.statut, 0);
    const auto attendues = lignes(reference.sortie);
    // The delays reach from a signal sent at once to one sent well into the sweep, so different
    // amounts of work are left to resume.
    for (const int ms : {0, 150, 400, 700}) {
        SCOPED_TRACE(ms);
        // Each delay starts without a table, or it would find the complete one left by the pass
        // before.
        fs::remove(chemin("t.csv"));
        const pid_t pid = demarrer(avec(balayage, {"--out", chemin("t.csv")}), chemin("e"));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        kill(pid, SIGINT);
        const int statut = attendre(pid);
        std::vector<std::string> avant;
        // (On a loaded machine the signal can come before the table was
        // begun, at any of these delays: then there is none.)
        if (statut == 130 && fs::exists(chemin("t.csv"))) {
            // The finished runs, in their order, each as the whole sweep has it.
            avant = lignes(lire(chemin("t.csv")));
            ASSERT_FALSE(avant.empty()) << lire(chemin("e"));
            EXPECT_EQ(avant[0], attendues[0]);
            // j never goes back, so the rows kept must follow the order of the full table. From A,
            // B, C, D, keeping A and C passes, while C then A fails, because the search from C
            // never meets A.
            std::size_t j = 1;
            for (std::size_t k = 1; k < avant.size(); ++k) {
                while (j < attendues.size() && attendues[j] != avant[k]) ++j;
                EXPECT_LT(j, attendues.size()) << avant[k];
            }
            EXPECT_NE(lire(chemin("e")).find("interrupted"), std::string::npos);
            // An interruption must not leave a file whose name continues that of the table.
            for (const auto& p : fs::directory_iterator(dossier_))
                EXPECT_EQ(p.path().filename().string().find("t.csv."), std::string::npos) << p.path();
        } else if (statut != 0) {
            // Stopped before the sweep began: by then there was nothing to keep.
            EXPECT_TRUE(statut == 0 || statut == 130 || statut == 128 + SIGINT) << statut;
        } else {
            EXPECT_EQ(statut, 0);  // the sweep was over before the signal
        }
        // Resuming must also work when the signal came too early for any table to exist: then the
        // whole sweep is made.
        const Sortie reprise = lancer(avec(balayage, {"--out", chemin("t.csv"), "--resume"}));
        EXPECT_EQ(reprise.statut, 0) << reprise.erreurs;
        EXPECT_EQ(lire(chemin("t.csv")), reference.sortie);

    }
    // A table of another sweep is not resumed.
    const Sortie autre = lancer({"experiment", "--ants", "100", "--seeds", "1-4", "--cycles", "5000", "--out",
                                 chemin("t.csv"), "--resume"});
    EXPECT_EQ(autre.statut, 1);
    EXPECT_NE(autre.erreurs.find("not one of this sweep"), std::string::npos) << autre.erreurs;
    // The refusal leaves the existing table as it was.
    EXPECT_EQ(lire(chemin("t.csv")), reference.sortie);
}

TEST_F(Experience, ListedCommandsRunByGnuParallelAndPartsMergeIntoTheSameTable) {
    const Sortie reference = lancer(BALAYAGE);
    ASSERT_EQ(reference.statut, 0);
    // The recipe of README, on this machine's cores.
    std::string ligne = citer(FOURMILIERE_EXE);
    for (std::size_t i = 0; i < BALAYAGE.size(); ++i) ligne += " " + citer(BALAYAGE[i]);
    // Every listed command prints a header and a row, and parallel passes them on as the jobs
    // finish. The merge therefore has to drop the repeated headers and put the rows back in the
    // sweep's order.
    const Sortie p = shell(ligne + " --list > runs.txt && parallel --jobs 4 < runs.txt > rows.csv && " +
                           citer(FOURMILIERE_EXE) + " experiment --merge rows.csv > all.csv");
    ASSERT_EQ(p.statut, 0) << p.erreurs;
    EXPECT_EQ(lignes(lire(chemin("runs.txt"))).size(), 12u);
    EXPECT_EQ(lire(chemin("all.csv")), reference.sortie);
    // The parts of --shard, in any order.
    std::vector<std::string> parties;
    // Five does not divide 12, so the parts are uneven: 3, 3, 2, 2 and 2 runs.
    for (const char* i : {"1", "2", "3", "4", "5"}) {
        const std::string nom = chemin(std::string("part") + i + ".csv");
        ASSERT_EQ(lancer(avec(BALAYAGE, {"--shard", std::string(i) + "/5", "--out", nom})).statut, 0);
        // Inserting at the front hands the parts to the merge in reverse, from 5 to 1.
        parties.insert(parties.begin(), nom);
    }
    // These two also go in at the front, so "experiment", added last, comes out first.
    parties.insert(parties.begin(), "--merge");
    parties.insert(parties.begin(), "experiment");
    EXPECT_EQ(lancer(parties).sortie, reference.sortie);
    // Tables that disagree are not merged.
    std::ofstream(chemin("faux.csv")) << lignes(reference.sortie)[0] << "\n1,3,2500,,cycles,0,1,1,1,1,1,0,0,0,0,,,5,\n";
    std::ofstream(chemin("rien.csv")) << "a,b\n1,2\n";
    // In turn: a known run with other results, a table with a foreign header, and a file that does
    // not exist.
    for (const char* f : {"faux.csv", "rien.csv", "absent.csv"}) {
        // The first table is good, so the refusal can only come from the second, which the message
        // must name.
        const Sortie m = lancer({"experiment", "--merge", chemin("all.csv"), chemin(f)});
        EXPECT_EQ(m.statut, 1) << f;
        // Nothing is printed before the tables have been checked, so a refusal never leaves half a
        // table in a pipe.
        EXPECT_EQ(m.sortie, "") << f;
        EXPECT_NE(m.erreurs.find(f), std::string::npos) << m.erreurs;
    }
}

TEST_F(Experience, ListedCommandsQuoteTheirArguments) {
    const Sortie l = lancer({"experiment", "--ants", "5", "--seeds", "2", "--cycles", "10", "--keys", "1:1:',2:1:f",
                             "--list", "--snapshots", "a dir"});
    ASSERT_EQ(l.statut, 0) << l.erreurs;
    // Arguments without special characters stay bare. The apostrophe closes the quotes, is written
    // as \' and opens them again, and the space in the folder's name puts that path in quotes.
    EXPECT_EQ(l.sortie, citer(FOURMILIERE_EXE) + " --headless --ants 5 --seed 2 --cycles 10 --keys '1:1:'\\'',2:1:f'"
                        " --snapshot 'a dir/ants5_seed2.png' --result -\n");
    fs::create_directories(chemin("a dir"));
    // The listed line is run just as printed; its line end is harmless inside the parentheses that
    // shell() adds.
    const Sortie r = shell(l.sortie);
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_TRUE(fs::exists(chemin("a dir/ants5_seed2.png")));
}

TEST_F(Experience, ProgressIsShownOnATerminalOnly) {
    const std::vector<std::string> b = {"experiment", "--ants", "30", "--seeds", "1-3", "--cycles", "200", "--out",
                                        chemin("t.csv")};
    // Standard error goes to a file here, so the program has no terminal to draw on.
    const Sortie sans = lancer(b);
    EXPECT_EQ(sans.erreurs.find('\r'), std::string::npos) << sans.erreurs;
    EXPECT_EQ(lignes(sans.erreurs).size(), 1u) << sans.erreurs;  // the summary
    std::string ligne = citer(FOURMILIERE_EXE);
    for (const auto& a : b) ligne += " " + citer(a);
    // script runs the command on a pseudo-terminal and copies what it shows to standard output.
    // The command line, already quoted word by word, is quoted again because script takes it as
    // one argument.
    const Sortie avec_terminal = shell("script -qec " + citer(ligne) + " /dev/null");
    EXPECT_NE(avec_terminal.sortie.find("3/3 runs"), std::string::npos) << avec_terminal.sortie;
    EXPECT_NE(avec_terminal.sortie.find('\r'), std::string::npos);
}

TEST_F(Experience, ThePlotIsAPictureMadeByGnuplot) {
    for (const char* nom : {"p.png", "p.svg"}) {
        const Sortie r = lancer({"experiment", "--ants", "40,150", "--seeds", "1-3", "--cycles", "6000", "--out",
                                 chemin("t.csv"), "--plot", chemin(nom)});
        ASSERT_EQ(r.statut, 0) << r.erreurs;
        const std::string image = lire(chemin(nom));
        // A PNG file begins with one byte that is not text, then the letters PNG, hence the start
        // at 1.
        if (std::string(nom) == "p.png") EXPECT_EQ(image.substr(1, 3), "PNG");
        else EXPECT_NE(image.find("<svg"), std::string::npos);
        // The same picture again from the table alone.
        EXPECT_EQ(lancer({"experiment", "--merge", chemin("t.csv"), "--out", chemin("u.csv"), "--plot",
                          chemin(std::string("u") + nom)}).statut,
                  0);
        // Merging a single table gives it back unchanged.
        EXPECT_EQ(lire(chemin("u.csv")), lire(chemin("t.csv")));
    }
    // A plot that cannot be written is a failure of the work, with status 1, unlike the status 2
    // of a badly written command line.
    const Sortie r = lancer({"experiment", "--ants", "40", "--seeds", "1", "--cycles", "10", "--plot",
                             chemin("absent/p.png")});
    EXPECT_EQ(r.statut, 1);
    EXPECT_NE(r.erreurs.find("absent/p.png"), std::string::npos) << r.erreurs;
}

struct CasCommande {
    std::vector<std::string> args;
    // What the first line of the refusal must contain, usually the option at fault.
    const char* mot;
};

TEST_F(Experience, BadExperimentLinesAreRefusedWithStatus2) {
    // The cases cover missing options, bad values, options that exclude each other, a repeated
    // option, an unknown one and a stray argument. Those for single runs are here too, such as two
    // outputs that both claim standard output.
    const CasCommande cas[] = {
        {{"experiment"}, "--ants"},
        {{"experiment", "--ants", "5", "--seeds", "1"}, "--cycles"},
        {{"experiment", "--ants", "5", "--cycles", "10"}, "--seeds"},
        {{"experiment", "--ants", "0", "--seeds", "1", "--cycles", "10"}, "--ants"},
        {{"experiment", "--ants", "5", "--seeds", "1-x", "--cycles", "10"}, "--seeds"},
        {{"experiment", "--ants", "5", "--seeds", "1", "--cycles", "10", "--keys", "1:1"}, "--keys"},
        {{"experiment", "--ants", "5", "--seeds", "1", "--cycles", "10", "--jobs", "0"}, "--jobs"},
        {{"experiment", "--ants", "5", "--seeds", "1", "--cycles", "10", "--resume"}, "--resume"},
        {{"experiment", "--ants", "5", "--seeds", "1", "--cycles", "10", "--shard", "3/2"}, "--shard"},
        {{"experiment", "--ants", "5", "--seeds", "1", "--cycles", "10", "--plot", "p.jpg"}, "--plot"},
        {{"experiment", "--ants", "5", "--seeds", "1", "--cycles", "10", "--list", "--out", "t.csv"}, "--out"},
        {{"experiment", "--ants", "5", "--seeds", "1", "--cycles", "10", "t.csv"}, "t.csv"},
        {{"experiment", "--ants", "5", "--ants", "6", "--seeds", "1", "--cycles", "10"}, "twice"},
        {{"experiment", "--merge"}, "--merge"},
        {{"experiment", "--merge", "a.csv", "--ants", "5"}, "--ants"},
        {{"experiment", "--bogus"}, "--bogus"},
        {{"--result", "-"}, "--result"},
        {{"--headless", "--cycles", "5", "--result", "-", "--dump", "-"}, "standard output"},
        {{"--headless", "--replay", "r.rep", "--ants", "5"}, "--ants"},
        {{"--headless", "--replay", "r.rep", "--result", "-"}, "--result"},
    };
    const std::string aide = lancer({"experiment", "--help"}).sortie;
    EXPECT_EQ(aide.rfind("usage: fourmiliere experiment [options]", 0), 0u) << aide;
    // The help has to fit a terminal of 80 columns.
    for (const auto& ligne : lignes(aide)) EXPECT_LE(ligne.size(), 80u) << ligne;
    EXPECT_NE(lancer({"--help"}).sortie.find("fourmiliere experiment --ants LIST"), std::string::npos);
    for (const auto& c : cas) {
        std::string nom;
        for (const auto& a : c.args) nom += a + " ";
        SCOPED_TRACE(nom);
        const Sortie r = lancer(c.args);
        EXPECT_EQ(r.statut, 2);
        // The complaint goes to standard error alone, so a pipe that expects a table receives
        // nothing.
        EXPECT_EQ(r.sortie, "");
        const auto l = lignes(r.erreurs);
        ASSERT_FALSE(l.empty());
        EXPECT_NE(l[0].find(c.mot), std::string::npos) << l[0];
        if (c.args[0] == "experiment") {
            // Everything after the first line must be this hint exactly, so the refusal is two
            // lines long.
            EXPECT_EQ(r.erreurs.substr(r.erreurs.find('\n') + 1), "see fourmiliere experiment --help\n");
        }
    }
    // Several refused lines name t.csv, and none may have created it; the program ran in this
    // folder, so a relative name would have ended up here.
    EXPECT_FALSE(fs::exists(chemin("t.csv")));
}

}  // namespace
