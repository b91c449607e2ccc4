// The summary of an experiment's table, against tables counted by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "program/experience/resume.hpp"

namespace fm {
namespace {

TEST(Resume, AValueSeriesGivesItsStatisticsByHand) {
    struct Cas {
        const char* nom;
        std::vector<double> valeurs;
        // A true entry makes the value at the same index a lower bound: the run ended there
        // without the event. An empty list means that no value is censored.
        std::vector<bool> censurees;
        long long jamais;
        // Expected as text, so that the number of decimals and the > of a bound are checked too.
        // An empty string is a statistic that cannot be given.
        const char *moyenne, *ecart, *min, *q1, *mediane, *q3, *max, *bas, *haut;
    };
    // Quartiles are interpolated between sorted values. For 1 to 6, q1 lies at 0.25 * 5 = 1.25
    // steps from the first, so 2.25; the deviation divides by n - 1: sqrt(17.5 / 5) = 1.87. For 5,
    // >9, >9 the q1 is halfway from 5 to 9, and it is a bound, >7, because one of its two
    // neighbours is. With one run in five censored, q3 falls exactly on 40 and stays a plain
    // value.
    const Cas cas[] = {
        // Six whole values: interpolated quartiles, the interval on ranks 1 and 6.
        {"six", {4, 1, 6, 3, 5, 2}, {}, 0, "3.50", "1.87", "1", "2.25", "3.50", "4.75", "6", "1", "6"},
        // One run never there: no mean, the top is a bound; below 6 runs no interval.
        {"one censored", {10, 20, 30, 40, 100}, {false, false, false, false, true}, 1, "", "", "10", "20", "30", "40",
         ">100", "", ""},
        // Most runs never there: the median is a bound, never the finished runs' median.
        {"most censored", {5, 9, 9}, {false, true, true}, 2, "", "", "5", ">7", ">9", ">9", ">9", "", ""},
        {"one value", {3}, {}, 0, "3.00", "", "3", "3", "3", "3", "3", "", ""},
        {"none", {}, {}, 0, "", "", "", "", "", "", "", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Statistique s = resumer_valeurs(c.valeurs, c.censurees);
        // Censored values count in n as well; jamais says how many of them there are.
        EXPECT_EQ(s.n, static_cast<long long>(c.valeurs.size()));
        EXPECT_EQ(s.jamais, c.jamais);
        EXPECT_EQ(s.moyenne, c.moyenne);
        EXPECT_EQ(s.ecart_type, c.ecart);
        EXPECT_EQ(s.minimum, c.min);
        EXPECT_EQ(s.q1, c.q1);
        EXPECT_EQ(s.mediane, c.mediane);
        EXPECT_EQ(s.q3, c.q3);
        EXPECT_EQ(s.maximum, c.max);
        EXPECT_EQ(s.ic_bas, c.bas);
        EXPECT_EQ(s.ic_haut, c.haut);
    }
}

// The interval of the median: ranks l and n + 1 - l of at least 95 %.
TEST(Resume, TheMediansIntervalTakesTheRanksOfTheBinomial) {
    // The ranks l and n + 1 - l miss the median with probability 2 * P(X < l), X being binomial.
    // For n = 5 even the extremes give 1 - 2/32 = 93.75 %, too little, hence no interval; for n =
    // 6 they give 1 - 2/64 = 96.9 %. For n = 9, rank 2 still gives 1 - 20/512 = 96.1 %.
    struct Cas {
        int n;
        const char *bas, *haut;
    };
    // Ranks from the binomial of n and 1/2: 6 -> 1, 9 -> 2, 20 -> 6, 100 -> 40.
    for (const Cas& c : {Cas{5, "", ""}, Cas{6, "1", "6"}, Cas{9, "2", "8"}, Cas{20, "6", "15"}, Cas{100, "40", "61"}}) {
        SCOPED_TRACE(c.n);
        std::vector<double> v;
        // The values are their own ranks, so the expected bounds read directly as ranks.
        for (int i = 1; i <= c.n; ++i) v.push_back(i);
        const Statistique s = resumer_valeurs(v, {});
        EXPECT_EQ(s.ic_bas, c.bas);
        EXPECT_EQ(s.ic_haut, c.haut);
    }
}

TEST(Resume, ATableGivesOneRowPerSettingAndCountsEveryRun) {
    // The text looks like tables put end to end: a blank line first, then the header again in the
    // middle. Neither may count as a run. The quoted fields hold commas, which must not split
    // them.
    const std::string table =
        "\n"
        "ants,seed,cycles,keys,end,status,cycle,crumbs,half_food_cycle,message\n"
        "10,1,100,,cycles,0,100,5,10,\n"
        "10,2,100,,cycles,0,100,7,,\n"
        "10,3,100,,error,1,50,,,\"key script ran out, at 50\"\n"
        "ants,seed,cycles,keys,end,status,cycle,crumbs,half_food_cycle,message\n"
        "20,1,100,\"1:1:a,2:1:f\",key,0,60,3,,\n";
    std::string erreur;
    const auto r = resumer_table(table, erreur);
    ASSERT_TRUE(r) << erreur;
    // The seed is no part of a setting, so it has no column here. Only half_food_cycle, which a
    // finished run may leave empty, gets a _never column.
    const std::string entete =
        "ants,cycles,keys,runs,failed,end_cycles,end_food,end_idle,end_stop,end_error,end_crash,"
        "cycle_n,cycle_mean,cycle_sd,cycle_min,cycle_q1,cycle_median,cycle_q3,cycle_max,cycle_median_ci_low,"
        "cycle_median_ci_high,"
        "crumbs_n,crumbs_mean,crumbs_sd,crumbs_min,crumbs_q1,crumbs_median,crumbs_q3,crumbs_max,"
        "crumbs_median_ci_low,crumbs_median_ci_high,"
        "half_food_cycle_n,half_food_cycle_never,half_food_cycle_mean,half_food_cycle_sd,half_food_cycle_min,"
        "half_food_cycle_q1,half_food_cycle_median,half_food_cycle_q3,half_food_cycle_max,"
        "half_food_cycle_median_ci_low,half_food_cycle_median_ci_high";
    // The failed run of 10 ants counts in runs, failed and end_error but not in the figures:
    // cycle_min is 100, not 50. Seed 2 never reached half the food, so its half_food_cycle is
    // taken as >100, the cycle it ended at; with the 10 of seed 1, q1 is 10 + 0.25 * 90 = 32.50,
    // itself a bound. The end named key is counted under end_stop.
    EXPECT_EQ(*r, entete + "\n" +
                      "10,100,,3,1,2,0,0,0,1,0,2,100.00,0.00,100,100,100,100,100,,,"
                      "2,6.00,1.41,5,5.50,6,6.50,7,,,2,1,,,10,>32.50,>55,>77.50,>100,,\n"
                      "20,100,\"1:1:a,2:1:f\",1,0,0,0,0,1,0,0,1,60.00,,60,60,60,60,60,,,"
                      "1,3.00,,3,3,3,3,3,,,1,1,,,>60,>60,>60,>60,>60,,\n");
}

// A run counts once however often it is given; given again with other
// figures, the table is refused. A figure's name with a comma is quoted in
// every column made of it.
TEST(Resume, ARunCountsOnceAndEveryColumnIsOneField) {
    const std::string entete = "ants,seed,cycles,keys,end,status,cycle,crumbs,message\n";
    const std::string lignes = "10,1,100,,cycles,0,100,5,\n10,2,100,,cycles,0,100,7,\n";
    std::string erreur;
    const auto une = resumer_table(entete + lignes, erreur);
    ASSERT_TRUE(une) << erreur;
    EXPECT_EQ(resumer_table(entete + lignes + entete + lignes, erreur), une);
    // Seed 2 comes back with 8 crumbs where it had 7: two results for one run cannot both be
    // right, so no summary is given.
    EXPECT_FALSE(resumer_table(entete + lignes + "10,2,100,,cycles,0,100,8,\n", erreur));
    EXPECT_EQ(erreur, "the run of ants 10, seed 2 is there twice, with other figures");
    const auto citee = resumer_table("ants,seed,cycles,keys,end,status,cycle,\"a, b\"\n1,1,5,,cycles,0,5,3\n", erreur);
    ASSERT_TRUE(citee) << erreur;
    EXPECT_EQ(citee->substr(0, citee->find('\n')),
              "ants,cycles,keys,runs,failed,end_cycles,end_food,end_idle,end_stop,end_error,end_crash,cycle_n,"
              "cycle_mean,cycle_sd,cycle_min,cycle_q1,cycle_median,cycle_q3,cycle_max,cycle_median_ci_low,"
              "cycle_median_ci_high,\"a, b_n\",\"a, b_mean\",\"a, b_sd\",\"a, b_min\",\"a, b_q1\","
              "\"a, b_median\",\"a, b_q3\",\"a, b_max\",\"a, b_median_ci_low\",\"a, b_median_ci_high\"");
}

TEST(Resume, WhatIsNoTableIsRefusedWithItsLine) {
    std::string erreur;
    EXPECT_FALSE(resumer_table("", erreur));
    EXPECT_NE(erreur.find("no header"), std::string::npos);
    EXPECT_FALSE(resumer_table("a,b\n1,2\n", erreur));
    EXPECT_NE(erreur.find("not a table"), std::string::npos);
    EXPECT_FALSE(resumer_table("\nants,end,cycle\n1,cycles\n", erreur));
    EXPECT_EQ(erreur, "line 3: 2 fields where the header has 3");
    EXPECT_FALSE(resumer_table("ants,end,cycle\n1,\"cycles,3\n", erreur));
    EXPECT_EQ(erreur, "line 2: broken quotes");
}

// Through the program: the parts of a sweep summed up are the whole sweep's.
TEST(Resume, ThePartsOfASweepSumUpAsTheWholeSweep) {
    namespace fs = std::filesystem;
    const fs::path d = fs::temp_directory_path() / ("fourmiliere-resume-" + std::to_string(::getpid()));
    fs::create_directories(d);
    const std::string exe = FOURMILIERE_EXE, balayage = " experiment --ants 5,9 --seeds 1-4 --cycles 40 --jobs 2";
    // The command runs inside the test's folder, so plain file names land there. system gives a
    // wait status with the exit code in its high byte, which is why codes 1 and 2 are compared
    // below as 1 << 8 and 2 << 8.
    const auto lancer = [&](const std::string& args) {
        return std::system(("cd '" + d.string() + "' && '" + exe + "' " + args + " 2>/dev/null").c_str());
    };
    const auto lire = [&](const char* nom) {
        std::ifstream f(d / nom);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    };
    // Two numbers of ants by four seeds: eight runs, shared out between the two shards below.
    ASSERT_EQ(lancer(balayage + " --out t.csv --summary s.csv"), 0);
    ASSERT_EQ(lancer(balayage + " --shard 1/2 --out p1.csv"), 0);
    ASSERT_EQ(lancer(balayage + " --shard 2/2 --out p2.csv"), 0);
    ASSERT_EQ(lancer("summary t.csv --out tout.csv"), 0);
    ASSERT_EQ(lancer("summary p1.csv p2.csv --out parts.csv"), 0);
    EXPECT_EQ(lire("parts.csv"), lire("tout.csv"));
    EXPECT_EQ(lire("s.csv"), lire("tout.csv"));
    ASSERT_EQ(lancer("experiment --merge p1.csv p2.csv --out m.csv --summary ms.csv"), 0);
    EXPECT_EQ(lire("ms.csv"), lire("tout.csv"));
    // Never on the table, nor both on the standard output.
    EXPECT_EQ(lancer(balayage + " --out t.csv --summary t.csv"), 2 << 8);
    EXPECT_EQ(lancer(balayage + " --summary -"), 2 << 8);
    std::string erreur;
    const std::string tout = lire("tout.csv");
    // If the table were refused, the question mark would make the comparison fail rather than stop
    // on an empty optional.
    EXPECT_EQ(tout, resumer_table(lire("t.csv"), erreur).value_or("?"));
    // Three lines: the header, then one row for 5 ants and one for 9.
    EXPECT_EQ(std::count(tout.begin(), tout.end(), '\n'), 3);
    // An input that cannot be read ends with code 1, a wrong command line with code 2.
    EXPECT_EQ(lancer("summary absent.csv"), 1 << 8);
    EXPECT_EQ(lancer("summary --bad t.csv"), 2 << 8);
    fs::remove_all(d);
}

}  // namespace
}  // namespace fm
