// The designs of a sweep beyond the full grid, through the real executable:
// one at a time, a random sample and a Latin hypercube, Morris's
// trajectories; each against its definition, and each as --shard, --list
// and --resume make it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/executable.hpp"

namespace {

using fm::test::champs;
using fm::test::lignes;
using fm::test::lire;
using fm::test::Resultat;

// Checks sweep designs by running the command, reading its CSV back as fields and comparing the
// rows with settings worked out in the test. A test first makes its reference table with table(),
// then may hand the same arguments and file name to comme_seul(), which makes the sweep again by
// other routes and expects identical file contents. That order matters, since comme_seul() reads
// the reference file and never makes it. Several checks find rows by position, counting on two
// seeds per setting in consecutive rows after the header. The last two tests cover plan files,
// whose tables are compared with those of equivalent command lines, and refused designs.
class Designs : public fm::test::Executable {
protected:
    // The header is row 0 of the result, so runs start at index 1. A failed run is recorded with
    // EXPECT because ASSERT cannot return from a function that gives back a value; callers
    // therefore check the size before they index.
    std::vector<std::vector<std::string>> table(const std::vector<std::string>& args, const std::string& sortie) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--out", sortie});
        const Resultat r = lancer(a);
        EXPECT_EQ(r.statut, 0) << r.erreurs;
        std::vector<std::vector<std::string>> t;
        for (const auto& l : lignes(lire(chemin(sortie)))) t.push_back(champs(l));
        return t;
    }
    // The same rows by --shard in three parts merged, and by the listed commands merged.
    void comme_seul(const std::vector<std::string>& args, const std::string& sortie) {
        // The merge command grows in the loop below: each part's file name is added once that part
        // has been made.
        std::vector<std::string> fusion{"experiment", "--merge"};
        for (int i = 1; i <= 3; ++i) {
            std::vector<std::string> a = args;
            // The arguments must leave out --out, since each route adds its own. The third pass,
            // for instance, adds --shard 3/3 --out p3.csv.
            a.insert(a.end(), {"--shard", std::to_string(i) + "/3", "--out", "p" + std::to_string(i) + ".csv"});
            ASSERT_EQ(lancer(a).statut, 0);
            fusion.push_back("p" + std::to_string(i) + ".csv");
        }
        fusion.insert(fusion.end(), {"--out", "parts.csv"});
        ASSERT_EQ(lancer(fusion).statut, 0);
        EXPECT_EQ(lire(chemin("parts.csv")), lire(chemin(sortie)));
        std::vector<std::string> l = args;
        l.push_back("--list");
        const Resultat liste = lancer(l);
        ASSERT_EQ(liste.statut, 0) << liste.erreurs;
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before the shell reads it.
        std::ofstream(chemin("courses.sh")) << liste.sortie;
        ASSERT_EQ(shell("sh courses.sh > rangees.csv"), 0);
        // The script's combined output goes through --merge even though it is a single file, so
        // that it can be compared with the reference as a finished table.
        ASSERT_EQ(lancer({"experiment", "--merge", "rangees.csv", "--out", "liste.csv"}).statut, 0);
        EXPECT_EQ(lire(chemin("liste.csv")), lire(chemin(sortie)));
        // Resumed from a table cut to its header and first rows: the rest made, the same table.
        const auto t = lignes(lire(chemin(sortie)));
        std::ofstream coupee(chemin("coupee.csv"));
        // Three lines at most: the header and the two rows after it. The bound by t.size() keeps a
        // shorter table from being read past its end.
        for (std::size_t i = 0; i < std::min<std::size_t>(3, t.size()); ++i) coupee << t[i] << "\n";
        // Closed by hand because the stream is still in scope when the next command opens the same
        // file; rows left in its buffer would be missing from the resumed table.
        coupee.close();
        std::vector<std::string> r = args;
        r.insert(r.end(), {"--out", "coupee.csv", "--resume"});
        ASSERT_EQ(lancer(r).statut, 0);
        EXPECT_EQ(lire(chemin("coupee.csv")), lire(chemin(sortie)));
    }
};

// One number of ants, one length and two seeds: each setting makes exactly two rows. The 2 in the
// row counts and the steps of two below come from here, so changing the seeds means changing those
// too.
const std::vector<std::string> BASE{"experiment", "--ants", "20", "--seeds", "1-2", "--cycles", "200"};

// The first list is taken by value, so BASE itself is left as it was for the next test.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Designs, OneAtATimeIsTheDefaultsAndEachValueAlone) {
    // Defaults: rest 30, memory_loss 4, exchange on.
    const auto args = plus(BASE, {"--design", "oat", "--set", "rest=10,30,60", "--set", "exchange=off",
                                  "--set", "memory_loss=0,3"});
    const auto t = table(args, "oat.csv");
    ASSERT_FALSE(t.empty());
    // Columns 0 to 3 are ants, seed, cycles and keys; the swept parameters start at 4. They stand
    // in an order of their own, not that of the command line, where exchange came before
    // memory_loss.
    ASSERT_EQ(std::vector<std::string>(t[0].begin() + 4, t[0].begin() + 8),
              (std::vector<std::string>{"rest", "memory_loss", "exchange", "end"}));
    // The defaults once (rest 30 is one), then each other value alone, in the table's order.
    const std::vector<std::vector<std::string>> attendus{
        {"10", "4", "on"}, {"30", "0", "on"}, {"30", "3", "on"}, {"30", "4", "off"}, {"30", "4", "on"}, {"60", "4", "on"}};
    // Six values are given, but rest=30 is the default setting again: five others and the defaults
    // make six settings, hence 12 rows and the header.
    ASSERT_EQ(t.size(), 1 + 2 * attendus.size());
    for (std::size_t i = 0; i < attendus.size(); ++i)
        for (std::size_t s = 0; s < 2; ++s) {
            // Setting i has its seed 1 at row 1 + 2i and its seed 2 just after: for i = 3, rows 7
            // and 8.
            const auto& r = t[1 + 2 * i + s];
            EXPECT_EQ(std::vector<std::string>(r.begin() + 4, r.begin() + 7), attendus[i]) << i;
            EXPECT_EQ(r[1], std::to_string(s + 1));
        }
    comme_seul(args, "oat.csv");
}

TEST_F(Designs, ALatinHypercubeTakesEachStratumOnceAndASampleItsOwnSeed) {
    const auto args = plus(BASE, {"--sample", "lhs:7", "--range", "rest=0..99", "--range", "pull_balance=1000..4499",
                                  "--sample-seed", "5"});
    const auto t = table(args, "lhs.csv");
    ASSERT_EQ(t.size(), 1 + 7 * 2u);
    EXPECT_EQ(t[0][4], "rest");
    EXPECT_EQ(t[0][5], "pull_balance");
    // Each entry is a column, its lowest value and its count of values. Both ends of a range
    // belong to it, so 0..99 has 100 values and 1000..4499 has 3500.
    for (const auto& [k, bas, largeur] : {std::tuple{4, 0, 100}, std::tuple{5, 1000, 3500}}) {
        std::set<int> strates;
        for (std::size_t i = 1; i < t.size(); i += 2) {
            const int v = std::stoi(t[i][static_cast<std::size_t>(k)]);
            ASSERT_GE(v, bas);
            ASSERT_LT(v, bas + largeur);
            // Stratum s holds [s W / N, (s + 1) W / N) of the W values.
            int s = 0;
            while ((s + 1) * largeur / 7 <= v - bas) ++s;
            // The division rounds down, so with 100 values the upper bounds are 14, 28, 42, 57,
            // 71, 85 and 100. A value of 13 stays in stratum 0 and 14 goes to stratum 1; 99 stops
            // at 6, below the last bound.
            strates.insert(s);
            EXPECT_EQ(t[i + 1][static_cast<std::size_t>(k)], t[i][static_cast<std::size_t>(k)]);  // both seeds
        }
        // Seven settings filling seven different strata leave no stratum taken twice.
        EXPECT_EQ(strates.size(), 7u) << k;
    }
    comme_seul(args, "lhs.csv");
    // Another sample seed, another sample; the same seed, the same.
    const auto autre = table(plus(BASE, {"--sample", "lhs:7", "--range", "rest=0..99", "--range",
                                         "pull_balance=1000..4499", "--sample-seed", "6"}), "autre.csv");
    EXPECT_NE(autre, t);
    // At random: N settings, each once, within the ranges (here 6 of the 8 there are).
    const auto hasard = table(plus(BASE, {"--sample", "random:6", "--range", "rest=0..3", "--range", "exchange=off..on"}),
                              "hasard.csv");
    ASSERT_EQ(hasard.size(), 1 + 6 * 2u);
    // Pairs go into a set, so the two seeds of a setting count once: twelve rows must leave six
    // distinct pairs, and a setting drawn twice would leave fewer.
    std::set<std::pair<std::string, std::string>> vus;
    for (std::size_t i = 1; i < hasard.size(); ++i) {
        vus.insert({hasard[i][4], hasard[i][5]});
        EXPECT_LE(std::stoi(hasard[i][4]), 3);
    }
    EXPECT_EQ(vus.size(), 6u);
}

TEST_F(Designs, MorrisTrajectoriesStepOneParameterAndTheSummaryGivesTheirEffects) {
    // One trajectory over two parameters at 4 levels: three settings, each
    // step moving one parameter by two levels (two thirds of its range).
    const auto args = plus(BASE, {"--design", "morris:1", "--range", "rest=0..90", "--range", "pull_balance=1000..4000",
                                  "--summary", "resume.csv", "--sample-seed", "3"});
    const auto t = table(args, "morris.csv");
    ASSERT_EQ(t.size(), 1 + 3 * 2u);
    std::vector<std::pair<int, int>> points;
    for (std::size_t i = 1; i < t.size(); i += 2) points.push_back({std::stoi(t[i][4]), std::stoi(t[i][5])});
    // Four levels cut a range into three equal steps: 30 for rest, 1000 for pull_balance.
    for (const auto& [r, p] : points) {
        EXPECT_TRUE(r == 0 || r == 30 || r == 60 || r == 90) << r;
        EXPECT_TRUE(p == 1000 || p == 2000 || p == 3000 || p == 4000) << p;
    }
    // The middle of the chain differs from each end in one parameter.
    std::size_t milieu = 3;
    // The search does not rely on the rows following the trajectory. The inner test is true when
    // exactly one of the two parameters differs. For (0,1000), (60,1000), (60,3000), the second
    // point has two such neighbours; the first and third differ in both parameters, so each has
    // only one. The starting value 3 means that no middle was found.
    for (std::size_t m = 0; m < 3; ++m) {
        int voisins = 0;
        for (std::size_t o = 0; o < 3; ++o)
            if (o != m) voisins += (points[m].first == points[o].first) != (points[m].second == points[o].second);
        if (voisins == 2) milieu = m;
    }
    ASSERT_LT(milieu, 3u);
    // The effect of each parameter on the mean of ant_steps over the two seeds.
    const auto moyenne = [&](std::size_t m) {
        // The mean is taken over the two rows of setting m, with the figure's column looked up by
        // name in the header.
        const std::size_t i = 1 + 2 * m;
        const auto c = std::find(t[0].begin(), t[0].end(), "ant_steps") - t[0].begin();
        return (std::stod(t[i][static_cast<std::size_t>(c)]) + std::stod(t[i + 1][static_cast<std::size_t>(c)])) / 2;
    };
    std::map<std::string, double> attendu;
    for (std::size_t o = 0; o < 3; ++o) {
        if (o == milieu) continue;
        const std::string nom = points[o].first != points[milieu].first ? "rest" : "pull_balance";
        // A move of two levels out of three steps is 2/3 of the range, so the difference is scaled
        // to the full range: means 30 apart give 45. The absolute value is what mu_star averages,
        // and it also spares the test from knowing which way the trajectory went.
        attendu[nom] = std::fabs(moyenne(milieu) - moyenne(o)) / (2.0 / 3.0);
    }
    const auto r = lignes(lire(chemin("resume.csv")));
    // The effects are a section of their own inside the summary file, found by its exact header
    // line; the rows after it are read to the end of the file.
    const auto debut = std::find(r.begin(), r.end(), "parameter,figure,effects,mu_star,mu,sigma");
    ASSERT_NE(debut, r.end());
    int vus = 0;
    for (auto l = debut + 1; l != r.end(); ++l) {
        const auto c = champs(*l);
        if (c[1] != "ant_steps") continue;
        ++vus;
        // With a single trajectory each parameter has one effect, so mu_star is that effect itself
        // and can be compared as text with two decimals.
        EXPECT_EQ(c[2], "1");
        char attendu_texte[32];
        std::snprintf(attendu_texte, sizeof attendu_texte, "%.2f", attendu.at(c[0]));
        EXPECT_EQ(c[3], attendu_texte) << c[0];
    }
    EXPECT_EQ(vus, 2);
    const auto trois = plus(BASE, {"--design", "morris:3", "--range", "rest=0..90", "--range", "pull_balance=1000..4000"});
    const auto t3 = table(trois, "morris3.csv");
    // Three trajectories of three settings with two seeds give at most 18 rows and the header.
    EXPECT_LE(t3.size(), 1 + 3 * 3 * 2u);  // a setting two trajectories share is one row
    // No sample seed is given here, so the shards, the list and the resumed run agree only if the
    // default one draws the same trajectories every time.
    comme_seul(trois, "morris3.csv");
}

// An experiment kept in a file: its named experiments each the sweep their
// settings make, the plan's table their union, its outputs drawn from it.
TEST_F(Designs, APlanFileIsTheUnionOfItsExperiments) {
    std::ofstream(chemin("plan.toml")) << R"(# Every parameter one at a time, and a hypercube.
ants = 20
seeds = "1-2"
cycles = 200
thresholds = [10, 50]
out = "tout.csv"
summary = "resume.csv"
plot_survival = [10, "survie.svg"]

[set]
memory_loss = 4

[experiments.oat]
design = "oat"
set = { rest = "10,60", exchange = "off" }

[experiments.cube]
sample = "lhs:3"
sample_seed = 9
range = { pull_balance = "1000..3999" }
)";
    const Resultat r = lancer({"experiment", "plan.toml", "--jobs", "2"});
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    // Each experiment as its own command line.
    const Resultat oat = lancer(plus(BASE, {"--design", "oat", "--set", "rest=10,60", "--set", "exchange=off", "--set",
                                            "memory_loss=4", "--thresholds", "10,50", "--out", "oat.csv"}));
    ASSERT_EQ(oat.statut, 0) << oat.erreurs;
    // The plan's out name, tout.csv, gets the experiment's name before its extension for each
    // experiment's own table.
    EXPECT_EQ(lire(chemin("tout.oat.csv")), lire(chemin("oat.csv")));
    const Resultat cube = lancer(plus(BASE, {"--sample", "lhs:3", "--sample-seed", "9", "--range", "pull_balance=1000..3999",
                                             "--set", "memory_loss=4", "--thresholds", "10,50", "--out", "cube.csv"}));
    ASSERT_EQ(cube.statut, 0) << cube.erreurs;
    EXPECT_EQ(lire(chemin("tout.cube.csv")), lire(chemin("cube.csv")));
    ASSERT_EQ(lancer({"experiment", "--merge", "oat.csv", "cube.csv", "--out", "union.csv"}).statut, 0);
    EXPECT_EQ(lire(chemin("tout.csv")), lire(chemin("union.csv")));
    const auto t = lignes(lire(chemin("tout.csv")));
    // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
    // union has the columns of both experiments.
    EXPECT_EQ(t[0].rfind("ants,seed,cycles,keys,rest,memory_loss,exchange,pull_balance,end,", 0), 0u) << t[0];
    // The first experiment has four settings: the defaults, rest 10, rest 60 and exchange off. The
    // shared memory_loss = 4 is already the default and adds none. With three from the hypercube
    // and two seeds, that makes 14 rows and the header.
    EXPECT_EQ(t.size(), 1 + 2 * (4 + 3u));
    EXPECT_NE(lire(chemin("resume.csv")).find("pull_balance"), std::string::npos);
    EXPECT_NE(lire(chemin("survie.svg")).find("<svg"), std::string::npos);
    // Again with --resume: nothing made, the same table.
    const Resultat encore = lancer({"experiment", "plan.toml", "--resume"});
    ASSERT_EQ(encore.statut, 0) << encore.erreurs;
    EXPECT_EQ(lire(chemin("tout.csv")), lire(chemin("union.csv")));
    EXPECT_NE(encore.erreurs.find("0 made"), std::string::npos) << encore.erreurs;
    // A plan that says what it cannot.
    std::ofstream(chemin("faux.toml")) << "ants = 20\nseeds = 1\ncycles = 10\ncolour = 3\n";
    const Resultat faux = lancer({"experiment", "faux.toml"});
    EXPECT_EQ(faux.statut, 2);
    EXPECT_NE(faux.erreurs.find("unknown key colour"), std::string::npos) << faux.erreurs;
    // The array is never closed, so this plan fails as syntax, where the previous one was readable
    // but had an unknown key.
    std::ofstream(chemin("casse.toml")) << "ants = [20\n";
    EXPECT_EQ(lancer({"experiment", "casse.toml"}).statut, 2);
}

TEST_F(Designs, ADesignThatCannotBeMadeIsRefusedSayingWhy) {
    struct Cas {
        std::vector<std::string> args;
        const char* message;
    };
    // Some cases turn on counts: rest=0..9 has 10 values for 20 strata, rest=0..3 with exchange
    // makes 8 settings for 9 asked, and rest=0..2 has 3 values for the 4 levels used when --levels
    // is absent.
    const Cas cas[] = {
        {{"--design", "oat"}, "--design oat needs"},
        {{"--sample", "lhs:5"}, "--range"},
        {{"--sample", "lhs:0", "--range", "rest=0..9"}, "lhs:N needs N"},
        {{"--sample", "cube:5", "--range", "rest=0..9"}, "--sample takes lhs:N or random:N"},
        {{"--sample", "lhs:5", "--range", "rest=9..0"}, "LOW must be below HIGH"},
        {{"--sample", "lhs:20", "--range", "rest=0..9"}, "fewer than the strata"},
        {{"--sample", "random:9", "--range", "rest=0..3", "--range", "exchange=off..on"}, "fewer settings"},
        {{"--sample", "lhs:5", "--range", "rest=0..9", "--set", "exchange=on,off"}, "not --set"},
        {{"--sample", "lhs:5", "--range", "rest=0..9", "--set", "rest=3"}, "not --set"},
        {{"--design", "morris:2", "--range", "rest=0..2"}, "fewer values than --levels"},
        {{"--design", "morris:2", "--range", "rest=0..20", "--levels", "3"}, "even"},
        {{"--design", "oat", "--set", "rest=1", "--sample", "lhs:2"}, "give one"},
        {{"--range", "rest=0..9"}, "--range is for"},
        {{"--levels", "4", "--sample", "lhs:2", "--range", "rest=0..9"}, "--levels is for --design morris"},
    };
    for (const Cas& c : cas) {
        const Resultat r = lancer(plus(BASE, c.args));
        EXPECT_EQ(r.statut, 2) << c.message << ": " << r.erreurs;
        // The status alone would let a case pass when refused for another reason; the fragment
        // ties it to its own rule.
        EXPECT_NE(r.erreurs.find(c.message), std::string::npos) << r.erreurs;
    }
}

}  // namespace
