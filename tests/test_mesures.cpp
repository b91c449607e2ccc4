// The measures of a whole run, through the real executable: each of a
// --result row against what the run's every-cycle series (--stats) and its
// ants' rows (--ants-every) say, counted here independently; and the same
// measures in a sweep's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/executable.hpp"

namespace {

using fm::test::champs;
using fm::test::lignes;
using fm::test::lire;
using fm::test::Resultat;

class Mesures : public fm::test::Executable {};

std::string champ(const std::vector<std::string>& entete, const std::vector<std::string>& ligne,
                  const std::string& nom) {
    for (std::size_t i = 0; i < entete.size(); ++i)
        if (entete[i] == nom) return ligne.at(i);
    ADD_FAILURE() << "no column " << nom;
    return {};
}

std::string part(std::int64_t n, std::int64_t total) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", static_cast<double>(n) / static_cast<double>(total));
    return t;
}

TEST_F(Mesures, ARunsMeasuresAreWhatItsSeriesAndItsAntsSay) {
    struct Cas {
        std::vector<std::string> args;
        std::int64_t plat;
    };
    const Cas cas[] = {
        {{"--ants", "120", "--seed", "4", "--cycles", "2500"}, 1000},
        {{"--ants", "7", "--seed", "9", "--cycles", "4000", "--flat", "300"}, 300},
        // Without the exchange: no exchanges at all.
        {{"--ants", "30", "--seed", "2", "--cycles", "1500", "--set", "exchange=off", "--flat", "40"}, 40},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> args{"--headless", "--stats", "s.csv", "--stats-every", "1", "--stats-start",
                                      "--ants-every", "1", "f.csv", "--result", "r.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Resultat r = lancer(args);
        ASSERT_EQ(r.statut, 0) << r.erreurs;
        const auto t = lignes(lire(chemin("r.csv")));
        ASSERT_EQ(t.size(), 2u);
        const auto entete = champs(t[0]), ligne = champs(t[1]);
        const auto m = [&](const char* nom) { return champ(entete, ligne, nom); };

        // The series: every cycle from 0.
        const auto s = lignes(lire(chemin("s.csv")));
        std::int64_t contacts = 0, echanges = 0, mangee = 0, derniere = 0;
        std::optional<std::int64_t> plat;
        std::int64_t avant = -1;
        for (std::size_t i = 1; i < s.size(); ++i) {
            const auto f = champs(s[i]);
            ASSERT_EQ(f.size(), 15u);
            const std::int64_t cycle = std::stoll(f[0]);
            const std::int64_t reste = std::stoll(f[1]) + std::stoll(f[2]) + std::stoll(f[3]);
            contacts += std::stoll(f[10]);
            echanges += std::stoll(f[11]);
            EXPECT_EQ(std::stoll(f[13]), contacts) << s[i];
            EXPECT_EQ(std::stoll(f[14]), echanges) << s[i];
            if (avant >= 0 && reste < avant) {
                mangee += avant - reste;
                derniere = cycle;
            }
            if (!plat && cycle - derniere >= c.plat) plat = derniere;
            avant = reste;
        }
        EXPECT_EQ(m("contacts_total"), std::to_string(contacts));
        EXPECT_EQ(m("exchanges_total"), std::to_string(echanges));
        EXPECT_EQ(m("food_eaten"), std::to_string(mangee));
        EXPECT_EQ(m("last_food_cycle"), std::to_string(derniere));
        EXPECT_EQ(m("flat_cycle"), plat ? std::to_string(*plat) : "");

        // The ants: a place that changed from one cycle to the next is a move;
        // each ant-cycle (cycles 1 on) in one state.
        std::map<std::string, std::pair<std::string, std::string>> place;  // by ant
        std::map<std::string, std::int64_t> etats;
        std::int64_t distance = 0, fourmis_cycles = 0;
        const auto f = lignes(lire(chemin("f.csv")));
        ASSERT_EQ(f.at(0), "cycle,ant,x,y,state,memory,steps,dest_x,dest_y");
        for (std::size_t i = 1; i < f.size(); ++i) {
            const auto a = champs(f[i]);
            ASSERT_EQ(a.size(), 9u) << f[i];
            auto& p = place[a[1]];
            if (a[0] != "0") {
                distance += p != std::pair{a[2], a[3]};
                ++etats[a[4]];
                ++fourmis_cycles;
            }
            p = {a[2], a[3]};
        }
        EXPECT_EQ(m("distance"), std::to_string(distance));
        EXPECT_GT(distance, 0);
        EXPECT_EQ(fourmis_cycles, std::stoll(m("cycle")) * std::stoll(m("ants")));
        for (const char* e : {"at_nest", "searching", "remembering", "wall", "lost"})
            EXPECT_EQ(m((std::string("share_") + e).c_str()), part(etats[e], fourmis_cycles)) << e;
        // The ants' file's last rows are the dump's ants at the end.
        EXPECT_EQ(f.back().substr(0, f.back().find(',')), m("cycle"));
    }
}

TEST_F(Mesures, TheSweepsRowsHoldTheSingleRunsMeasuresAndItsAntsFiles) {
    const Resultat b = lancer({"experiment", "--ants", "10,40", "--seeds", "1-2", "--cycles", "1200", "--flat", "200",
                               "--ants-every", "100", "fourmis", "--out", "t.csv"});
    ASSERT_EQ(b.statut, 0) << b.erreurs;
    const auto t = lignes(lire(chemin("t.csv")));
    ASSERT_EQ(t.size(), 5u);
    for (std::size_t i = 1; i < t.size(); ++i) {
        const auto c = champs(t[i]);
        const Resultat seul = lancer({"--headless", "--ants", c[0], "--seed", c[1], "--cycles", "1200", "--flat", "200",
                                      "--ants-every", "100", "seul.csv", "--result", "-"});
        ASSERT_EQ(seul.statut, 0) << seul.erreurs;
        EXPECT_EQ(lignes(seul.sortie).at(0), t[0]);
        EXPECT_EQ(lignes(seul.sortie).at(1), t[i]);
        EXPECT_EQ(lire(chemin("fourmis/ants" + c[0] + "_seed" + c[1] + ".csv")), lire(chemin("seul.csv")));
        EXPECT_EQ(lignes(lire(chemin("seul.csv"))).size(), 1 + 13 * std::stoull(c[0]));
    }
    // The listed commands make the same files.
    const Resultat l = lancer({"experiment", "--ants", "10", "--seeds", "1", "--cycles", "1200", "--flat", "200",
                               "--ants-every", "100", "fourmis", "--list"});
    ASSERT_EQ(l.statut, 0) << l.erreurs;
    EXPECT_NE(l.sortie.find("--flat 200 --ants-every 100 fourmis/ants10_seed1.csv --result -"), std::string::npos)
        << l.sortie;
}

// One parameter at a time in three sweeps: merged and summarised as one
// table, each parameter at its default where a sweep had no column for it;
// the merged table is the full grid's rows it holds, and --resume makes the rest.
TEST_F(Mesures, TablesOfOtherColumnsAreMergedAndSummarisedAsOne) {
    const std::vector<std::string> base{"experiment", "--ants", "15", "--seeds", "1-2", "--cycles", "600"};
    const auto balayer = [&](std::vector<std::string> plus, const std::string& sortie) {
        std::vector<std::string> a = base;
        a.insert(a.end(), plus.begin(), plus.end());
        a.insert(a.end(), {"--out", sortie});
        const Resultat r = lancer(a);
        ASSERT_EQ(r.statut, 0) << r.erreurs;
    };
    balayer({"--set", "rest=10,60"}, "a.csv");
    balayer({"--set", "exchange=off", "--until", "idle=500"}, "b.csv");
    balayer({}, "c.csv");
    balayer({"--set", "rest=10,30,60", "--set", "exchange=on,off", "--until", "idle=500"}, "tout.csv");
    const Resultat m = lancer({"experiment", "--merge", "a.csv", "b.csv", "c.csv", "--out", "m.csv"});
    ASSERT_EQ(m.statut, 0) << m.erreurs;
    const auto fusion = lignes(lire(chemin("m.csv")));
    ASSERT_EQ(fusion.size(), 1u + 8u);
    EXPECT_EQ(fusion[0].rfind("ants,seed,cycles,keys,until,rest,exchange,end,", 0), 0u) << fusion[0];
    // A part's rows as they were, under the union's columns.
    EXPECT_EQ(fusion[1].rfind("15,1,600,,,10,on,cycles,", 0), 0u) << fusion[1];
    EXPECT_EQ(fusion[3].rfind("15,1,600,,idle=500,30,off,", 0), 0u) << fusion[3];
    EXPECT_EQ(fusion[5].rfind("15,1,600,,,30,on,cycles,", 0), 0u) << fusion[5];
    const auto a = lignes(lire(chemin("a.csv")));
    EXPECT_EQ(fusion[1].substr(fusion[1].find(",cycles,")), a[1].substr(a[1].find(",cycles,")));
    // The summary of the three holds the rows of that of the merged table
    // (in the order the settings first come).
    const Resultat s3 = lancer({"summary", "a.csv", "b.csv", "c.csv"});
    const Resultat s1 = lancer({"summary", "m.csv"});
    ASSERT_EQ(s3.statut, 0) << s3.erreurs;
    auto l3 = lignes(s3.sortie), l1 = lignes(s1.sortie);
    std::sort(l3.begin(), l3.end());
    std::sort(l1.begin(), l1.end());
    EXPECT_EQ(l3, l1);
    EXPECT_EQ(l1.size(), 1u + 4u);
    // Parts whose rows cannot be filled in are refused, saying why.
    balayer({"--thresholds", "50"}, "d.csv");
    const Resultat refus = lancer({"experiment", "--merge", "a.csv", "d.csv"});
    EXPECT_EQ(refus.statut, 1);
    EXPECT_NE(refus.erreurs.find("differ in their thresholds"), std::string::npos) << refus.erreurs;
}

// A parameter that is also a figure, thresholds, a stop condition: no two
// columns share a name (the parameter crumbs is the column set_crumbs), and
// the table reads back: --resume keeps it, the summary and compare name it.
TEST_F(Mesures, NoTwoColumnsOfATableShareAName) {
    std::vector<std::string> args{"experiment", "--ants", "5", "--seeds", "1-2", "--cycles", "30", "--thresholds",
                                  "50,90", "--until", "idle=20", "--set", "crumbs=50,200", "--set", "exchange=on",
                                  "--out", "t.csv"};
    const Resultat b = lancer(args);
    ASSERT_EQ(b.statut, 0) << b.erreurs;
    auto entete = champs(lignes(lire(chemin("t.csv"))).at(0));
    EXPECT_NE(std::find(entete.begin(), entete.end(), "set_crumbs"), entete.end());
    std::sort(entete.begin(), entete.end());
    EXPECT_EQ(std::adjacent_find(entete.begin(), entete.end()), entete.end());
    args.push_back("--resume");
    const Resultat r = lancer(args);
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_NE(r.erreurs.find("0 made"), std::string::npos) << r.erreurs;
    const Resultat s = lancer({"summary", "t.csv"});
    ASSERT_EQ(s.statut, 0) << s.erreurs;
    EXPECT_EQ(lignes(s.sortie).at(0).rfind("ants,cycles,keys,until,exchange,set_crumbs,runs,", 0), 0u);
    const Resultat c = lancer({"compare", "t.csv", "--by", "crumbs"});
    ASSERT_EQ(c.statut, 0) << c.erreurs;
    EXPECT_EQ(champs(lignes(c.sortie).at(1)).at(5), "50");
}

// Drawn worlds: the food by patch of the start world, as many patch columns
// as the world of most patches has (empty past a world's own), food_left
// their sum at the end as in the run's series.
TEST_F(Mesures, ADrawnWorldsFoodIsGivenByPatch) {
    const std::string chemin_monde = FOURMILIERE_SOURCES "/worlds/patches.png", vide = FOURMILIERE_SOURCES "/worlds/empty.png";
    const Resultat b = lancer({"experiment", "--ants", "30", "--seeds", "1", "--cycles", "1500", "--world",
                               chemin_monde + "," + vide, "--out", "t.csv", "--summary", "s.csv"});
    ASSERT_EQ(b.statut, 0) << b.erreurs;
    const auto t = lignes(lire(chemin("t.csv")));
    ASSERT_EQ(t.size(), 3u);
    const auto entete = champs(t[0]);
    std::size_t taches = 0;
    while (std::find(entete.begin(), entete.end(), "patch_" + std::to_string(taches + 1)) != entete.end()) ++taches;
    EXPECT_EQ(taches, 16u);
    EXPECT_EQ(std::find(entete.begin(), entete.end(), "crumbs"), entete.end());
    for (std::size_t i = 1; i < t.size(); ++i) {
        const auto r = champs(t[i]);
        const bool sans = r[4] == vide;
        std::int64_t somme = 0;
        for (std::size_t k = 1; k <= taches; ++k) {
            const std::string v = champ(entete, r, "patch_" + std::to_string(k));
            EXPECT_EQ(v.empty(), sans) << t[i];
            somme += v.empty() ? 0 : std::stoll(v);
        }
        EXPECT_EQ(champ(entete, r, "food_left"), std::to_string(somme));
        if (sans) continue;
        // The run alone: its series ends with the same patches.
        const Resultat seul = lancer({"--headless", "--ants", "30", "--seed", "1", "--cycles", "1500", "--world", chemin_monde,
                                      "--stats", "-"});
        ASSERT_EQ(seul.statut, 0) << seul.erreurs;
        const auto serie = lignes(seul.sortie);
        const auto fin = champs(serie.back()), noms = champs(serie.front());
        // ants, seed, cycles, keys, world, end, status, cycle, then patch_1 ... and food_left.
        for (std::size_t k = 1; k <= taches + 1; ++k) EXPECT_EQ(fin[k], r[7 + k]) << k;
        EXPECT_EQ(noms[taches + 1], "food_left");
    }
    EXPECT_NE(lire(chemin("s.csv")).find(",patch_16_median,"), std::string::npos);
}

TEST_F(Mesures, TheNewOptionsRefuseWhatTheyCannotDo) {
    struct Cas {
        std::vector<std::string> args;
        const char* message;
    };
    const Cas cas[] = {
        {{"--headless", "--cycles", "5", "--ants", "3", "--flat", "10"}, "--flat is for --result"},
        {{"--ants-every", "10", "a.csv"}, "--ants-every is for --headless runs only"},
        {{"--headless", "--cycles", "5", "--ants", "3", "--ants-every", "0", "a.csv"}, "--ants-every takes K"},
        {{"--headless", "--cycles", "5", "--ants", "3", "--ants-every", "10"}, "--ants-every"},
        {{"--headless", "--cycles", "5", "--ants", "3", "--ants-every", "10", "-", "--dump", "-"},
         "cannot both go to the standard output"},
    };
    for (const Cas& c : cas) {
        const Resultat r = lancer(c.args);
        EXPECT_EQ(r.statut, 2) << r.erreurs;
        EXPECT_NE(r.erreurs.find(c.message), std::string::npos) << r.erreurs;
    }
}

// --measures: the table holds the measures chosen, in the table's order,
// each the same as in the full table; a listed command and a plan give the
// same rows, and a table of other measures is neither resumed nor merged.
TEST_F(Mesures, MeasuresChooseTheColumnsOfTheWholeRunsMeasures) {
    const std::vector<std::string> toutes{"contacts_total", "exchanges_total", "distance", "food_eaten",
                                          "last_food_cycle", "flat_cycle", "share_at_nest", "share_searching",
                                          "share_remembering", "share_wall", "share_lost"};
    const std::vector<std::string> balayage{"experiment", "--ants", "15,40", "--seeds", "1-2", "--cycles", "1500"};
    auto avec = [&](std::vector<std::string> en_plus) {
        std::vector<std::string> a = balayage;
        a.insert(a.end(), en_plus.begin(), en_plus.end());
        return a;
    };
    ASSERT_EQ(lancer(avec({"--out", "toutes.csv"})).statut, 0);
    const auto pleine = lignes(lire(chemin("toutes.csv")));
    ASSERT_EQ(pleine.size(), 5u);
    const auto entete_pleine = champs(pleine[0]);
    struct Cas {
        const char* liste;
        std::vector<std::string> colonnes;
    };
    const Cas cas[] = {
        {"distance,shares", {"distance", "share_at_nest", "share_searching", "share_remembering", "share_wall", "share_lost"}},
        // Given in any order, written in the table's.
        {"flat_cycle,contacts_total", {"contacts_total", "flat_cycle"}},
        {"none", {}},
        {"all", toutes},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.liste);
        const Resultat r = lancer(avec({"--measures", c.liste, "--out", "t.csv"}));
        ASSERT_EQ(r.statut, 0) << r.erreurs;
        const auto t = lignes(lire(chemin("t.csv")));
        ASSERT_EQ(t.size(), pleine.size());
        const auto entete = champs(t[0]);
        const auto pas = std::find(entete.begin(), entete.end(), "ant_steps");
        ASSERT_NE(pas, entete.end());
        std::vector<std::string> apres(pas + 1, entete.end() - 1);
        EXPECT_EQ(apres, c.colonnes);
        EXPECT_EQ(entete.back(), "message");
        // Every other column, and each measure, as in the full table.
        for (std::size_t i = 1; i < t.size(); ++i) {
            const auto ligne = champs(t[i]), complete = champs(pleine[i]);
            ASSERT_EQ(ligne.size(), entete.size());
            for (std::size_t k = 0; k < entete.size(); ++k)
                EXPECT_EQ(ligne[k], champ(entete_pleine, complete, entete[k])) << entete[k];
        }
        // A listed command makes its row alone.
        const Resultat l = lancer(avec({"--measures", c.liste, "--list"}));
        ASSERT_EQ(l.statut, 0) << l.erreurs;
        const auto commande = lignes(l.sortie).at(0);
        EXPECT_EQ(commande.find("--measures") != std::string::npos, std::string(c.liste) != "all") << commande;
        // Its words after the program's name hold no blank to quote.
        std::vector<std::string> mots;
        std::istringstream flux(commande.substr(commande.find(" --headless") + 1));
        for (std::string m; flux >> m;) mots.push_back(m);
        const Resultat seul = lancer(mots);
        ASSERT_EQ(seul.statut, 0) << seul.erreurs;
        EXPECT_EQ(lignes(seul.sortie), (std::vector<std::string>{t[0], t[1]}));
    }
    // A plan's measures are the command line's.
    std::ofstream(chemin("plan.toml")) << "ants = [15, 40]\nseeds = \"1-2\"\ncycles = 1500\n"
                                          "measures = [\"shares\", \"distance\"]\nout = \"plan.csv\"\n";
    ASSERT_EQ(lancer({"experiment", "plan.toml"}).statut, 0);
    ASSERT_EQ(lancer(avec({"--measures", "distance,shares", "--out", "t.csv"})).statut, 0);
    EXPECT_EQ(lire(chemin("plan.csv")), lire(chemin("t.csv")));
    // Other measures: neither resumed nor merged with the full table.
    const Resultat reprise = lancer(avec({"--out", "t.csv", "--resume"}));
    EXPECT_EQ(reprise.statut, 1);
    EXPECT_NE(reprise.erreurs.find("its --measures differ"), std::string::npos) << reprise.erreurs;
    const Resultat fusion = lancer({"experiment", "--merge", "t.csv", "toutes.csv", "--out", "u.csv"});
    EXPECT_EQ(fusion.statut, 1);
    EXPECT_NE(fusion.erreurs.find("differ in their measures"), std::string::npos) << fusion.erreurs;
}

TEST_F(Mesures, TheMeasuresAndTheFoodsShareRefuseWhatTheyCannotDo) {
    struct Cas {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<std::string> b{"experiment", "--ants", "3", "--seeds", "1", "--cycles", "10"};
    auto avec = [&](std::vector<std::string> en_plus) {
        std::vector<std::string> a = b;
        a.insert(a.end(), en_plus.begin(), en_plus.end());
        return a;
    };
    const Cas cas[] = {
        {avec({"--measures", "steps"}), "'steps' is not a measure"},
        {avec({"--measures", "none,distance"}), "'none' is not a measure"},
        {avec({"--measures", ""}), "'' is not a measure"},
        {{"--headless", "--cycles", "5", "--ants", "3", "--measures", "distance"}, "--measures is for --result"},
        {{"experiment", "--merge", "a.csv", "--measures", "distance"}, "--measures cannot be given with --merge"},
        // --flat, the K of flat_cycle alone, would do nothing without it.
        {avec({"--flat", "50", "--measures", "none"}), "--flat is for the measure flat_cycle, which --measures leaves out"},
        {{"--headless", "--cycles", "5", "--ants", "3", "--result", "-", "--flat", "50", "--measures", "distance"},
         "--flat is for the measure flat_cycle"},
        {avec({"--plot-food-share"}), "--plot-food-share is for --plot-food"},
        {avec({"--stats-dir", "s", "--plot-food", "f.png", "--plot-food-share", "--measures", "distance"}),
         "--plot-food-share needs each run's start food"},
    };
    for (const Cas& c : cas) {
        const Resultat r = lancer(c.args);
        EXPECT_EQ(r.statut, 2) << r.erreurs;
        EXPECT_NE(r.erreurs.find(c.message), std::string::npos) << r.erreurs;
    }
    // A plan's flag is true or false, and a part's own figure of the food is its own.
    std::ofstream(chemin("drapeau.toml")) << "ants = 3\nseeds = 1\ncycles = 10\nplot_food_share = \"yes\"\n";
    const Resultat drapeau = lancer({"experiment", "drapeau.toml"});
    EXPECT_EQ(drapeau.statut, 2);
    EXPECT_NE(drapeau.erreurs.find("plot_food_share is true or false"), std::string::npos) << drapeau.erreurs;
    std::ofstream(chemin("racine.toml")) << "ants = 3\nseeds = 1\ncycles = 10\nout = \"p.csv\"\nstats_dir = \"s\"\n"
                                            "plot_food = \"f.png\"\n[experiments.a]\n[experiments.b]\n";
    const Resultat racine = lancer({"experiment", "racine.toml"});
    EXPECT_EQ(racine.statut, 2);
    EXPECT_NE(racine.erreurs.find("plot_food draws the runs of one experiment"), std::string::npos) << racine.erreurs;
}

}  // namespace
