// Experiments a paper can use, through the real executable: any threshold of
// the start food, the stop conditions, the series from cycle 0, the summary
// of a sweep and its pictures, each against the single runs' --stats series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/executable.hpp"

namespace {

using fm::test::champs;
using fm::test::lignes;
using fm::test::lire;
using fm::test::Resultat;

// Nothing is added to the base: the tests take from it lancer, shell and chemin, which run the
// program and name the files it writes.
class Seuils : public fm::test::Executable {};

// A run's series of --stats, every cycle from cycle 0: the food left at the
// end of each cycle (all three sources).
std::vector<std::int64_t> nourriture(const std::string& serie) {
    // The index in this list is the cycle, and the tests rely on it to look up the food at a given
    // cycle.
    std::vector<std::int64_t> reste;
    const auto l = lignes(serie);
    // In a drawn world, the food left in all is a column of its own.
    const auto entete = champs(l.at(0));
    // Without such a column find gives the end, so this index equals the number of columns; that
    // value selects the sum of the three sources below.
    const auto tout = static_cast<std::size_t>(std::find(entete.begin(), entete.end(), "food_left") - entete.begin());
    for (std::size_t i = 1; i < l.size(); ++i) {
        const auto c = champs(l[i]);
        // The first row must be cycle 0 and none may be missing, or the indices would no longer be
        // cycles. A series kept every 10 cycles would fail here at its second row.
        EXPECT_EQ(std::stoll(c[0]), static_cast<std::int64_t>(reste.size())) << l[i];
        reste.push_back(tout < entete.size() ? std::stoll(c[tout])
                                             : std::stoll(c[1]) + std::stoll(c[2]) + std::stoll(c[3]));
    }
    return reste;
}

// A field of a row by its column's name.
std::string champ(const std::vector<std::string>& entete, const std::vector<std::string>& ligne,
                  const std::string& nom) {
    for (std::size_t i = 0; i < entete.size(); ++i)
        if (entete[i] == nom) return ligne.at(i);
    // The failure is recorded before the empty string is returned, so a wrong column name cannot
    // pass for a field expected to be empty.
    ADD_FAILURE() << "no column " << nom;
    return {};
}

// The results of each run are worked out a second time from its series, by plain search from cycle
// 1, and compared with the row the program wrote. The three possible ends are covered: food, idle
// and the limit of cycles.
TEST_F(Seuils, TheThresholdsAndTheStopConditionsAreWhatTheSeriesSays) {
    struct Cas {
        std::vector<std::string> args;
        const char* jusqua;
        const char* fin;
    };
    // In the third case an idle stretch of 20000 cannot fit in 3000 cycles, so the run goes to its
    // limit unless all the food is taken. The last case starts with no food, where a percentage of
    // the start has no meaning.
    const Cas cas[] = {
        {{"--ants", "150", "--seed", "4", "--cycles", "30000"}, "food=8", "food"},
        {{"--ants", "60", "--seed", "9", "--cycles", "30000"}, "idle=400", "idle"},
        {{"--ants", "40", "--seed", "2", "--cycles", "3000"}, "food=0,idle=20000", "cycles"},
        // No food at all (the empty field of worlds/): idle from the start.
        {{"--ants", "10", "--seed", "2", "--cycles", "3000", "--world", FOURMILIERE_SOURCES "/worlds/empty.png"},
         "idle=50", "idle"},
    };
    const std::vector<std::int64_t> seuils{1, 30, 50, 90, 99, 100};
    for (const Cas& c : cas) {
        // A row for each cycle, with cycle 0 added by --stats-start, is what nourriture needs to
        // use indices as cycles.
        std::vector<std::string> args{"--headless", "--stats", "s.csv", "--stats-every", "1", "--stats-start",
                                      "--thresholds", "1,30,50,90,99,100", "--until", c.jusqua, "--result", "r.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string dit;
        for (const auto& a : args) dit += a + " ";
        SCOPED_TRACE(dit);
        const Resultat r = lancer(args);
        ASSERT_EQ(r.statut, 0) << r.erreurs;
        const auto reste = nourriture(lire(chemin("s.csv")));
        ASSERT_GE(reste.size(), 2u);
        const auto table = lignes(lire(chemin("r.csv")));
        ASSERT_EQ(table.size(), 2u);
        const auto entete = champs(table[0]);
        // The until column is quoted when it holds a comma: read the row after it.
        std::string rangee = table[1];
        const std::string jusqua = c.jusqua;
        const std::string cite = jusqua.find(',') != std::string::npos ? "\"" + jusqua + "\"" : jusqua;
        ASSERT_NE(rangee.find("," + cite + ","), std::string::npos) << rangee;
        // The quoted condition may hold a comma, so a one-letter field takes its place before the
        // row is split; the 2 added to the length covers the commas around it. The number of
        // fields then matches the header's.
        rangee.replace(rangee.find("," + cite + ","), cite.size() + 2, ",U,");
        const auto ligne = champs(rangee);
        ASSERT_EQ(ligne.size(), entete.size()) << rangee;
        const std::int64_t depart = reste[0];
        EXPECT_EQ(champ(entete, ligne, "start_food"), std::to_string(depart));
        EXPECT_EQ(champ(entete, ligne, "end"), c.fin);
        // The list starts at cycle 0, so its last index is the last cycle run: 401 rows mean cycle
        // 400.
        const std::int64_t dernier = static_cast<std::int64_t>(reste.size()) - 1;
        EXPECT_EQ(champ(entete, ligne, "cycle"), std::to_string(dernier));
        for (const std::int64_t p : seuils) {
            // The cycle at which p % of the start food is gone, compared in whole numbers so that
            // no rounding shifts it: with 250 at the start and p = 30, 75 taken gives 7500 >= 7500
            // and is enough, 74 is not. Without the test on depart, a world with no food would
            // reach every threshold at cycle 1, as 0 >= 0; its fields must be empty instead.
            std::optional<std::int64_t> attendu;
            for (std::int64_t k = 1; k <= dernier && depart > 0 && !attendu; ++k)
                if (100 * (depart - reste[k]) >= p * depart) attendu = k;
            EXPECT_EQ(champ(entete, ligne, "food_" + std::to_string(p) + "_cycle"),
                      attendu ? std::to_string(*attendu) : "")
                << p << " %";
        }
        // The end: the first cycle where the condition holds, none before.
        const auto tient = [&](std::int64_t k) {
            // food=P holds once at most P % of the start is left. The text after the sign may go
            // on with a comma and the idle part; stoll stops at the comma, so food=0,idle=20000
            // reads as 0. The test looks for food at the very start of the text, so it must come
            // first in the cases above.
            if (jusqua.rfind("food=", 0) == 0 && 100 * reste[k] <= std::stoll(jusqua.substr(5)) * depart) return true;
            const auto idle = jusqua.find("idle=");
            if (idle == std::string::npos) return false;
            // The last cycle up to k in which the food went down, or 0 if it never did. In the
            // empty world it stays 0, so idle=50 first holds at cycle 50.
            std::int64_t prise = 0;
            for (std::int64_t j = 1; j <= k; ++j)
                if (reste[j] < reste[j - 1]) prise = j;
            return k - prise >= std::stoll(jusqua.substr(idle + 5));
        };
        // Checking only the last cycle would let through a program that stops too late; this loop
        // makes sure that the condition had not held earlier.
        for (std::int64_t k = 1; k < dernier; ++k) EXPECT_FALSE(tient(k)) << "cycle " << k;
        // A run that ended at its limit of cycles must not satisfy the condition even there.
        EXPECT_EQ(tient(dernier), std::string(c.fin) != "cycles");
    }
}

TEST_F(Seuils, WithoutThresholdsTheClassicColumnsAndTheSameCycles) {
    const Resultat a = lancer({"--headless", "--ants", "120", "--seed", "3", "--cycles", "12000", "--result", "-"});
    const Resultat b = lancer({"--headless", "--ants", "120", "--seed", "3", "--cycles", "12000", "--result", "-",
                               "--thresholds", "50,90"});
    ASSERT_EQ(a.statut, 0);
    ASSERT_EQ(b.statut, 0);
    const auto ea = champs(lignes(a.sortie).at(0)), la = champs(lignes(a.sortie).at(1));
    const auto eb = champs(lignes(b.sortie).at(0)), lb = champs(lignes(b.sortie).at(1));
    EXPECT_EQ(champ(ea, la, "half_food_cycle"), champ(eb, lb, "food_50_cycle"));
    EXPECT_EQ(champ(ea, la, "nine_tenths_food_cycle"), champ(eb, lb, "food_90_cycle"));
    // Two empty fields would be equal as well: this makes sure that the first comparison above was
    // made on a real cycle.
    EXPECT_FALSE(champ(ea, la, "half_food_cycle").empty());
    // Without the new options, a series has no cycle-0 row, as ever.
    ASSERT_EQ(lancer({"--headless", "--ants", "5", "--seed", "3", "--cycles", "20", "--stats", "s.csv"}).statut, 0);
    // The first row after the header is that of cycle 10, at the step used when --stats-every is
    // not given.
    EXPECT_EQ(lignes(lire(chemin("s.csv"))).at(1).rfind("10,", 0), 0u);
}

TEST_F(Seuils, ASweepWithThresholdsAStopAndSeriesIsItsSingleRunsAndItsSummaryIsFourmilieresSummary) {
    // The options are kept apart from the outputs because the same sweep is given again below:
    // listed, resumed, and with one value changed by its position.
    const std::vector<std::string> balayage{"experiment", "--ants", "50,200", "--seeds", "1-3", "--cycles", "15000",
                                            "--thresholds", "50,90,99", "--until", "food=5,idle=4000",
                                            "--stats-dir", "series", "--stats-every", "250"};
    std::vector<std::string> tout = balayage;
    tout.insert(tout.end(), {"--out", "t.csv", "--summary", "r.csv"});
    const Resultat r = lancer(tout);
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const auto table = lignes(lire(chemin("t.csv")));
    // The header and six runs, two numbers of ants by three seeds.
    ASSERT_EQ(table.size(), 7u);
    EXPECT_EQ(table[0].rfind("ants,seed,cycles,keys,until,end,", 0), 0u) << table[0];
    EXPECT_NE(table[0].find(",lost,start_food,food_50_cycle,food_90_cycle,food_99_cycle,ant_steps,"),
              std::string::npos) << table[0];
    // The summary is that of fourmiliere summary.
    ASSERT_EQ(lancer({"summary", "t.csv", "--out", "r2.csv"}).statut, 0);
    EXPECT_EQ(lire(chemin("r.csv")), lire(chemin("r2.csv")));
    EXPECT_NE(lire(chemin("r.csv")).find("food_99_cycle_never"), std::string::npos);
    // A run alone: its row and its series.
    const Resultat seule = lancer({"--headless", "--ants", "200", "--seed", "2", "--cycles", "15000",
                                   "--thresholds", "50,90,99", "--until", "food=5,idle=4000", "--stats", "s.csv",
                                   "--stats-every", "250", "--stats-start", "--result", "-"});
    ASSERT_EQ(seule.statut, 0) << seule.erreurs;
    EXPECT_EQ(lignes(seule.sortie).at(0), table[0]);
    // Rows go by number of ants, then by seed: 1 to 3 are those of 50 ants, 4 to 6 those of 200,
    // so 200 ants with seed 2 is row 5.
    EXPECT_EQ(lignes(seule.sortie).at(1), table[5]);
    // The single run needs --stats-start to match, while the sweep was not given it: the series of
    // --stats-dir begin at cycle 0 by themselves here.
    EXPECT_EQ(lire(chemin("s.csv")), lire(chemin("series/ants200_seed2.csv")));
    EXPECT_EQ(lignes(lire(chemin("s.csv"))).at(1).rfind("0,", 0), 0u);
    // Listed, merged; cut short and resumed: the same table.
    std::vector<std::string> liste = balayage;
    liste.push_back("--list");
    const Resultat l = lancer(liste);
    ASSERT_EQ(l.statut, 0);
    // The list is a shell script of single runs. Run by sh, it gives rows that, once merged, must
    // make the same table byte for byte.
    std::ofstream(chemin("courses.sh")) << l.sortie;
    ASSERT_EQ(shell("sh courses.sh > rangees.csv"), 0);
    ASSERT_EQ(lancer({"experiment", "--merge", "rangees.csv", "--out", "m.csv"}).statut, 0);
    EXPECT_EQ(lire(chemin("m.csv")), lire(chemin("t.csv")));
    {
        std::ofstream coupe(chemin("c.csv"));
        // The header and the first two runs, as a sweep stopped after its second run would leave
        // them; the other four are for --resume to add.
        for (std::size_t i = 0; i < 3; ++i) coupe << table[i] << '\n';
    }
    std::vector<std::string> reprise = balayage;
    reprise.insert(reprise.end(), {"--out", "c.csv", "--resume"});
    ASSERT_EQ(lancer(reprise).statut, 0);
    EXPECT_EQ(lire(chemin("c.csv")), lire(chemin("t.csv")));
    // Another stop condition is another sweep.
    std::vector<std::string> autre = balayage;
    // Position 10 is the value after --until: an option put before it in the list above would
    // shift it.
    autre[10] = "food=6,idle=4000";
    autre.insert(autre.end(), {"--out", "c.csv", "--resume"});
    const Resultat refus = lancer(autre);
    // The command line itself is well formed, so the code is 1 and not the 2 of a wrong usage.
    EXPECT_EQ(refus.statut, 1);
    EXPECT_NE(refus.erreurs.find("not one of this sweep"), std::string::npos) << refus.erreurs;
}

TEST_F(Seuils, TheFiguresAreMadeFromTheTableAloneAndSayWhatNeverCame) {
    // 999 ants: most runs get lost before nine tenths of the food is gone.
    const Resultat r = lancer({"experiment", "--ants", "25,999", "--seeds", "1-3", "--cycles", "3000", "--out",
                               "t.csv", "--plot", "a.svg", "--stats-dir", "s", "--plot-food", "f.png"});
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const std::string svg = lire(chemin("a.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // Three seeds per number of ants, hence the 3: the picture must say how many runs never
    // reached the point instead of leaving them out in silence.
    EXPECT_NE(svg.find("/3 never"), std::string::npos);
    EXPECT_NE(svg.find("number of ants"), std::string::npos);
    // The first byte of a PNG file is not a letter, so the name is read from the second.
    EXPECT_EQ(lire(chemin("f.png")).substr(1, 3), "PNG");
    // A pure function of the table: the same pictures again from it.
    for (const char* nom : {"b.svg", "b.png", "b.pdf"}) {
        ASSERT_EQ(lancer({"experiment", "--merge", "t.csv", "--out", "u.csv", "--plot", nom}).statut, 0) << nom;
        EXPECT_FALSE(lire(chemin(nom)).empty());
    }
    // The first picture was drawn at the end of the sweep and this one from the table alone, yet
    // they must agree byte for byte. The PNG is compared between two drawings from the table; for
    // the PDF only its opening mark is checked.
    EXPECT_EQ(lire(chemin("b.svg")), svg);
    ASSERT_EQ(lancer({"experiment", "--merge", "t.csv", "--out", "u.csv", "--plot", "c.png"}).statut, 0);
    EXPECT_EQ(lire(chemin("c.png")), lire(chemin("b.png")));
    EXPECT_EQ(lire(chemin("b.pdf")).rfind("%PDF", 0), 0u);
}

TEST_F(Seuils, BadThresholdsConditionsAndFiguresAreRefused) {
    struct Cas {
        std::vector<std::string> args;
        const char* mot;
    };
    const std::vector<std::string> b{"experiment", "--ants", "5", "--seeds", "1", "--cycles", "10"};
    // The list is taken by value, so each case extends its own copy and the base sweep, valid in
    // itself, stays as it is. What is refused is then due to the added options.
    auto avec = [](std::vector<std::string> a, std::initializer_list<std::string> plus) {
        a.insert(a.end(), plus);
        return a;
    };
    // Several cases sit just outside a range: food=100 where 99 is the most, and thresholds 0 and
    // 101, on either side of the 1 and 100 accepted in the first test. Others give an option
    // without the one it depends on, such as --plot-x without --plot.
    const Cas cas[] = {
        {avec(b, {"--until", "food=100"}), "from 0 to 99"},
        {avec(b, {"--until", "idle=0"}), "idle=K"},
        {avec(b, {"--until", "food=5,food=6"}), "--until takes"},
        {avec(b, {"--until", "eaten=5"}), "--until takes"},
        {avec(b, {"--thresholds", "0,50"}), "out of range"},
        {avec(b, {"--thresholds", "50,101"}), "out of range"},
        {avec(b, {"--stats-every", "5"}), "--stats-every is for --stats-dir"},
        {avec(b, {"--plot-x", "rest"}), "--plot-x is for --plot"},
        {avec(b, {"--plot", "p.png", "--plot-x", "rest"}), "a parameter set by --set"},
        {avec(b, {"--plot", "p.png", "--log", "z"}), "--log takes x, y, xy or none"},
        {avec(b, {"--plot-food", "f.png"}), "--stats-dir"},
        {avec(b, {"--stats-dir", "s", "--plot-food", "f.gif"}), ".pdf"},
        {avec(b, {"--summary", "-"}), "--summary - needs"},
        {avec(b, {"--list", "--summary", "s.csv"}), "--summary cannot be given with --list"},
        {{"--headless", "--ants", "5", "--cycles", "5", "--thresholds", "50"}, "--thresholds is for --result"},
        {{"--headless", "--replay", "r.rep", "--until", "food=5"}, "--until cannot go with --replay"},
    };
    for (const Cas& c : cas) {
        std::string dit;
        for (const auto& a : c.args) dit += a + " ";
        SCOPED_TRACE(dit);
        const Resultat r = lancer(c.args);
        EXPECT_EQ(r.statut, 2);
        // Only the first line of the errors is searched, so the reason must come before anything
        // else printed there.
        EXPECT_NE(lignes(r.erreurs).at(0).find(c.mot), std::string::npos) << r.erreurs;
    }
}

}  // namespace
