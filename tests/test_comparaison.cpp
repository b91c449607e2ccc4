// The paired comparison of a table's runs by seed (`fourmiliere compare`):
// the signed-rank test against a published example, the censored pairs,
// and the command as users run it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/experience/comparaison.hpp"
#include "tests/executable.hpp"

namespace {

using fm::comparer_table;
using fm::test::champs;
using fm::test::lignes;
using fm::test::Resultat;

// A table of runs, `rest` the compared setting, one figure F (a time when
// its name ends in _cycle); each run (rest, seed, last cycle, F).
std::string table(const std::string& figure, const std::vector<std::vector<std::string>>& runs) {
    std::string t = "ants,seed,cycles,keys,rest,end,status,cycle," + figure + ",message\n";
    for (const auto& r : runs) t += "10," + r[1] + ",100,," + r[0] + ",cycles,0," + r[2] + "," + r[3] + ",\n";
    return t;
}

// The output's row of a figure, by column name.
std::string cellule(const std::string& sortie, std::size_t rang, const std::string& nom) {
    const auto l = lignes(sortie);
    const auto entete = champs(l.at(0)), ligne = champs(l.at(rang));
    for (std::size_t i = 0; i < entete.size(); ++i)
        if (entete[i] == nom) return ligne.at(i);
    ADD_FAILURE() << "no column " << nom;
    return {};
}

TEST(Comparaison, TheSignedRankTestIsThatOfThePublishedExample) {
    // The paired example of Hollander and Wolfe (depression scale, first and
    // second visit): V = 40, p = 0.03906 two-sided, exact.
    const std::vector<std::string> x{"1.83", "0.50", "1.62", "2.48", "1.68", "1.88", "1.55", "3.06", "1.30"};
    const std::vector<std::string> y{"0.878", "0.647", "0.598", "2.05", "1.06", "1.29", "1.06", "3.14", "1.29"};
    std::vector<std::vector<std::string>> runs;
    for (std::size_t i = 0; i < x.size(); ++i) {
        runs.push_back({"10", std::to_string(i + 1), "100", x[i]});
        runs.push_back({"20", std::to_string(i + 1), "100", y[i]});
    }
    // A seed with one value only makes no pair.
    runs.push_back({"10", "99", "100", "5"});
    std::string erreur;
    const auto r = comparer_table(table("score", runs), "rest", erreur);
    ASSERT_TRUE(r) << erreur;
    EXPECT_EQ(lignes(*r).at(0), "ants,cycles,keys,rest_A,rest_B,figure,pairs,censored_pairs,median_diff,"
                                "median_diff_ci_low,median_diff_ci_high,A_lower,B_lower,ties,p_value");
    EXPECT_EQ(cellule(*r, 1, "pairs"), "9");
    EXPECT_EQ(cellule(*r, 1, "p_value"), "0.03906");
    // B - A: two of the nine above 0 (0.147, 0.08).
    EXPECT_EQ(cellule(*r, 1, "A_lower"), "0.2222");
    EXPECT_EQ(cellule(*r, 1, "B_lower"), "0.7778");
    // Sorted, the fifth of nine is 1.06 - 1.55; the interval ranks 2 and 8
    // (0.878 - 1.83 and 3.14 - 3.06).
    EXPECT_EQ(cellule(*r, 1, "median_diff"), "-0.49");
    EXPECT_EQ(cellule(*r, 1, "median_diff_ci_low"), "-0.95");
    EXPECT_EQ(cellule(*r, 1, "median_diff_ci_high"), "0.08");
}

TEST(Comparaison, CensoredPairsAreTiesBoundsOrWinsAsTheyAllow) {
    struct Cas {
        const char* a_cycle;
        const char* a;
        const char* b_cycle;
        const char* b;
        const char* mediane, *a_bas, *b_bas, *egales;
    };
    const Cas cas[] = {
        {"100", "", "100", "", "0", "0.0000", "0.0000", "1.0000"},     // both never: a tie
        {"100", "", "100", "40", "<-60", "0.0000", "1.0000", "0.0000"},  // A never, B at 40: B sooner, by more than 60
        {"100", "30", "100", "", ">70", "1.0000", "0.0000", "0.0000"},   // B never
        {"50", "", "100", "80", "0", "0.0000", "0.0000", "1.0000"},      // A stopped at 50, B at 80: not known
        {"100", "30", "100", "30", "0", "0.0000", "0.0000", "1.0000"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        std::string erreur;
        const auto r = comparer_table(
            table("half_food_cycle", {{"10", "1", c.a_cycle, c.a}, {"20", "1", c.b_cycle, c.b}}), "rest", erreur);
        ASSERT_TRUE(r) << erreur;
        EXPECT_EQ(cellule(*r, 1, "median_diff"), c.mediane);
        EXPECT_EQ(cellule(*r, 1, "A_lower"), c.a_bas);
        EXPECT_EQ(cellule(*r, 1, "B_lower"), c.b_bas);
        EXPECT_EQ(cellule(*r, 1, "ties"), c.egales);
        EXPECT_EQ(cellule(*r, 1, "censored_pairs"),
                  std::string(c.a).empty() || std::string(c.b).empty() ? "1" : "0");
    }
    std::string erreur;
    EXPECT_FALSE(comparer_table(table("f", {}), "seed", erreur));
    EXPECT_NE(erreur.find("--by seed"), std::string::npos) << erreur;
    EXPECT_FALSE(comparer_table(table("f", {}), "exchange", erreur));
    EXPECT_FALSE(comparer_table("a,b\n1,2\n", "a", erreur));
    // One value, or no run, is nothing to compare: said, never a header alone.
    EXPECT_FALSE(comparer_table(table("f", {{"10", "1", "100", "5"}, {"10", "2", "100", "6"}}), "rest", erreur));
    EXPECT_NE(erreur.find("rest is 10 in every run"), std::string::npos) << erreur;
    EXPECT_FALSE(comparer_table(table("f", {}), "rest", erreur));
    EXPECT_NE(erreur.find("nothing to compare"), std::string::npos) << erreur;
}

// Tables of other parameters one after another are read as the summary
// reads them: one table of their columns' union, a parameter a table has no
// column for at its default there, never another table's header as a run.
TEST(Comparaison, TablesOfOtherParametersAreComparedAsOneTableOfTheirColumns) {
    const std::string repos = "ants,seed,cycles,keys,rest,end,status,cycle,f,message\n"
                              "10,1,100,,10,cycles,0,100,5,\n10,1,100,,20,cycles,0,100,7,\n";
    const std::string echange = "ants,seed,cycles,keys,exchange,end,status,cycle,f,message\n"
                                "10,1,100,,off,cycles,0,100,9,\n";
    std::string erreur;
    const auto r = comparer_table(repos + echange, "rest", erreur);
    ASSERT_TRUE(r) << erreur;
    const auto l = lignes(*r);
    EXPECT_EQ(l.at(0), "ants,cycles,keys,exchange,rest_A,rest_B,figure,pairs,censored_pairs,median_diff,"
                       "median_diff_ci_low,median_diff_ci_high,A_lower,B_lower,ties,p_value");
    // The exchange on beside rest 10 and 20; off beside the default rest,
    // which no other run of its seed shares.
    std::vector<std::string> paires;
    for (std::size_t i = 1; i < l.size(); ++i) {
        const auto c = champs(l[i]);
        if (c.at(7) != "0") paires.push_back(c.at(3) + ":" + c.at(4) + "-" + c.at(5) + "=" + c.at(7));
    }
    EXPECT_EQ(paires, (std::vector<std::string>{"on:10-20=1"})) << *r;
}

class Comparer : public fm::test::Executable {};

TEST_F(Comparer, ASweepsSettingsArePairedBySeedAndEveryOtherSetting) {
    const Resultat b = lancer({"experiment", "--ants", "30,60", "--seeds", "1-6", "--cycles", "3000", "--set",
                               "exchange=on,off", "--out", "t.csv"});
    ASSERT_EQ(b.statut, 0) << b.erreurs;
    const Resultat c = lancer({"compare", "t.csv", "--by", "exchange", "--out", "c.csv"});
    ASSERT_EQ(c.statut, 0) << c.erreurs;
    const auto l = lignes(fm::test::lire(chemin("c.csv")));
    // Per number of ants, one pair of values, every figure.
    const auto entete = champs(l.at(0));
    std::size_t par_fourmis[2] = {};
    for (std::size_t i = 1; i < l.size(); ++i) {
        const auto f = champs(l[i]);
        EXPECT_EQ(f[3] + "," + f[4], "off,on");
        EXPECT_EQ(f[6], "6") << l[i];
        ++par_fourmis[f[0] == "30" ? 0 : 1];
        const double somme = std::stod(f[11]) + std::stod(f[12]) + std::stod(f[13]);
        EXPECT_NEAR(somme, 1.0, 1e-3) << l[i];
    }
    EXPECT_EQ(par_fourmis[0], par_fourmis[1]);
    EXPECT_GT(par_fourmis[0], 20u);
    const Resultat refus = lancer({"compare", "t.csv"});
    EXPECT_EQ(refus.statut, 2);
    EXPECT_NE(refus.erreurs.find("--by NAME"), std::string::npos);
}

}  // namespace
