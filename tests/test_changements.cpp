// Changes and paints through the real executable: --change and --paint
// refused as --set is, kept by the replay file in the order they act and
// replayed the same, a file written by hand with them replayed as the
// command line would run them, and changes that change nothing leaving every
// output as it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/executable.hpp"

namespace {

namespace fs = std::filesystem;

using fm::test::lignes;
using fm::test::lire;
using fm::test::Resultat;

std::vector<std::string> avec(std::vector<std::string> a, std::initializer_list<std::string> b) {
    a.insert(a.end(), b);
    return a;
}

// The replay file's check line added to its lines, as the writer makes it.
std::string avec_controle(const std::string& lignes_du_fichier) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char o : lignes_du_fichier) {
        c ^= o;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", c ^ 0xFFFFFFFFu);
    return lignes_du_fichier + "check " + hex + "\n";
}

class Changements : public fm::test::Executable {
protected:
    // A headless run of `args`, its outputs by name.
    void courir(std::vector<std::string> args, const std::string& nom) const {
        for (const char* s : {"--dump", "--snapshot", "--stats", "--record"})
            args.insert(args.end(), {s, nom + "." + (s + 2)});
        const Resultat r = lancer(args);
        ASSERT_EQ(r.statut, 0) << r.erreurs;
    }
    void memes_sorties(const std::string& a, const std::string& b, bool rejeu_aussi = true) const {
        for (const char* s : {"dump", "snapshot", "stats", "record"}) {
            if (!rejeu_aussi && std::string(s) == "record") continue;
            EXPECT_EQ(lire(chemin(a + "." + s)), lire(chemin(b + "." + s))) << a << " and " << b << ": " << s;
        }
    }
};

const std::vector<std::string> COURSE{"--headless", "--ants", "60", "--seed", "9", "--cycles", "900"};

TEST_F(Changements, BadChangesAndPaintsAreRefusedInOneLineAndNothingRuns) {
    std::ofstream(chemin("r.rep")) << "fourmiliere-replay 1\n";
    const struct {
        std::vector<std::string> args;
        const char* mot;
    } cas[] = {
        {avec(COURSE, {"--change", "5:smell=3"}), "unknown parameter 'smell'"},
        {avec(COURSE, {"--change", "5:rest=32768"}), "rest must be a whole number from 0 to 32767, not '32768'"},
        {avec(COURSE, {"--change", "5:exchange=no"}), "exchange must be on or off, not 'no'"},
        {avec(COURSE, {"--change", "5:pull_balance=0"}), "pull_balance must be a whole number from 1"},
        {avec(COURSE, {"--change", "5:rest"}), "rest needs a value"},
        {avec(COURSE, {"--change", "5:crumbs=3"}), "crumbs acts only when a run starts"},
        {avec(COURSE, {"--change", "5:start_spread=3"}), "start_spread acts only when a run starts"},
        {avec(COURSE, {"--change", "0:rest=3"}), "C a cycle from 1"},
        {avec(COURSE, {"--change", "-1:rest=3"}), "C a cycle from 1"},
        {avec(COURSE, {"--change", "rest=3"}), "--change is written C:NAME=VALUE"},
        {avec(COURSE, {"--change", "1000000000001:rest=3"}), "C a cycle from 1"},
        {avec(COURSE, {"--change", "5:rest=3", "--change", "6:foo=1"}), "unknown parameter 'foo'"},
        {avec(COURSE, {"--paint", "5:1,2,3,4:15"}), "colour code from 0 to 14 (15 is the ants')"},
        {avec(COURSE, {"--paint", "5:1,2,3,4:x"}), "colour code from 0 to 14"},
        {avec(COURSE, {"--paint", "5:1,2,3:4"}), "--paint is written C:X,Y,W,H:COLOUR"},
        {avec(COURSE, {"--paint", "5:1,2,-3,4:4"}), "W and H from 0"},
        {avec(COURSE, {"--paint", "5:1,40000,3,4:4"}), "X and Y from -32768"},
        {avec(COURSE, {"--paint", "5:1,2,3,4"}), "--paint is written"},
        // A paint at cycle 0 is pointed to no parameter.
        {avec(COURSE, {"--paint", "0:1,2,3,4:4"}), "C a cycle from 1, not '0:1,2,3,4:4'"},
        {{"--headless", "--replay", "r.rep", "--change", "5:rest=3"}, "cannot go with --replay"},
        {{"--headless", "--replay", "r.rep", "--paint", "5:1,2,3,4:4"}, "cannot go with --replay"},
    };
    for (const auto& c : cas) {
        std::vector<std::string> args = avec(c.args, {"--dump", "d.tsv"});
        std::string dit;
        for (const auto& a : args) dit += a + " ";
        SCOPED_TRACE(dit);
        const Resultat r = lancer(args);
        EXPECT_EQ(r.statut, 2) << r.erreurs;
        const auto l = lignes(r.erreurs);
        ASSERT_EQ(l.size(), 2u) << r.erreurs;
        EXPECT_EQ(l[0].rfind("fourmiliere: ", 0), 0u) << l[0];
        EXPECT_NE(l[0].find(c.mot), std::string::npos) << l[0];
        EXPECT_FALSE(fs::exists(chemin("d.tsv")));
        EXPECT_EQ(r.sortie, "");
    }
}

// Changes and paints given in any order of the options: the record keeps the
// start's parameters as set lines and the edits in the order they act (those
// of one cycle as given, across both options), and replays the same.
TEST_F(Changements, TheRecordKeepsTheEditsInTheOrderTheyActAndReplaysThem) {
    const auto course = avec(COURSE, {"--set", "rest=20", "--keys", "300:4:a,300:4:x,300:5:r",
                                      "--change", "400:exchange=off", "--paint", "300:300,205,40,40:6",
                                      "--change", "300:rest=5", "--paint", "300:-10,-10,20,20:4",
                                      "--change", "300:rest=6", "--change", "899:rest=1",
                                      "--change", "900:rest=2", "--change", "5000:rest=3"});
    courir(course, "avec");
    const std::string record = lire(chemin("avec.record"));
    EXPECT_NE(record.find("ants 60\nset rest 20\nkey 300:4:a\nkey 300:4:x\nkey 300:5:r\n"
                          "paint 300 300 205 40 40 6\nchange 300 rest 5\npaint 300 -10 -10 20 20 4\n"
                          "change 300 rest 6\nchange 400 exchange off\nchange 899 rest 1\nchange 900 rest 2\n"
                          "end cycles 900\n"),
              std::string::npos)
        << record;
    courir({"--headless", "--replay", "avec.record"}, "rejoue");
    memes_sorties("avec", "rejoue");
    // The edits made the run another: without them it is not the same.
    courir(avec(COURSE, {"--set", "rest=20", "--keys", "300:4:a,300:4:x,300:5:r"}), "sans");
    EXPECT_NE(lire(chemin("sans.dump")), lire(chemin("avec.dump")));
    EXPECT_NE(lire(chemin("sans.snapshot")), lire(chemin("avec.snapshot")));
}

// A replay file written by hand, edits at the ends of the range and one of
// cycle 0 (before the first cycle, which the command line cannot ask):
// replayed, it is the run those edits make.
TEST_F(Changements, AFileWrittenByHandWithEditsIsReplayedAsTheirRun) {
    courir(avec(COURSE, {"--change", "1:pull_balance=32767", "--paint", "1:0,0,640,480:0", "--change",
                         "150:pull_balance=2000", "--paint", "150:290,195,60,60:6", "--change",
                         "600:food_bonus=0"}),
           "options");
    const std::string fichier = "fourmiliere-replay 1\nseed 9\nants 60\n"
                                "change 1 pull_balance 32767\npaint 1 0 0 640 480 0\n"
                                "change 150 pull_balance 2000\npaint 150 290 195 60 60 6\n"
                                "change 600 food_bonus 0\nend cycles 900\n";
    std::ofstream(chemin("main.rep")) << avec_controle(fichier);
    courir({"--headless", "--replay", "main.rep"}, "main");
    memes_sorties("options", "main");
    EXPECT_EQ(lire(chemin("main.record")), avec_controle(fichier));

    // At cycle 0, a paint acts on the world start-up drew, before any ant moves.
    // Every ant leaves at once: food painted round the nest at 0 is taken by
    // the first moves, at 1 by the second.
    const std::string zero = "fourmiliere-replay 1\nseed 9\nants 60\nset start_spread 0\n"
                             "paint 0 300 205 40 40 6\nend cycles 50\n";
    std::ofstream(chemin("zero.rep")) << avec_controle(zero);
    courir({"--headless", "--replay", "zero.rep"}, "zero");
    courir({"--headless", "--ants", "60", "--seed", "9", "--cycles", "50", "--set", "start_spread=0", "--paint",
            "1:300,205,40,40:6"},
           "un");
    EXPECT_NE(lire(chemin("zero.dump")), lire(chemin("un.dump")));
    EXPECT_EQ(lire(chemin("zero.record")), avec_controle(zero));
}

// Each parameter set at every cycle to the value it has, paints that cover
// no pixel: no byte of any output but the record moves.
TEST_F(Changements, ChangesThatChangeNothingLeaveEveryOutputAsItIs) {
    const auto course = avec(COURSE, {"--set", "exchange=off", "--keys", "200:3:a,200:3:x,200:4:r"});
    courir(course, "sans");
    auto neutre = course;
    for (const char* c : {"1", "2", "450", "899"})
        for (const std::string& m : {std::string("rest=30"), std::string("exchange=off"), std::string("dest_max=250"),
                                     std::string("pull_balance=2000"), std::string("food_bonus=200")})
            neutre.insert(neutre.end(), {"--change", std::string(c) + ":" + m});
    neutre.insert(neutre.end(), {"--paint", "3:100,100,0,10:4", "--paint", "3:640,0,10,10:4", "--paint",
                                 "3:-20,5,20,5:4", "--change", "700:rest=1", "--change", "700:rest=30"});
    courir(neutre, "neutre");
    memes_sorties("sans", "neutre", false);
    EXPECT_NE(lire(chemin("neutre.record")).find("change 700 rest 30\n"), std::string::npos);
    courir({"--headless", "--replay", "neutre.record"}, "rejoue");
    memes_sorties("sans", "rejoue", false);
}

// "The exchange switched off at cycle 300" as an axis: its column, each row
// the run made alone with --change, and the same table by --list, --shard
// and --merge, or cut short and --resume'd; the summary has one row per value.
TEST_F(Changements, AChangeIsAnAxisOfASweep) {
    const std::vector<std::string> balayage{"experiment", "--ants", "8,30", "--seeds", "1-2", "--cycles", "1500",
                                            "--set", "rest=10,30", "--change", "300:exchange=on,off",
                                            "--change", "200:dest_max=100,250"};
    const Resultat r = lancer(avec(balayage, {"--out", "tout.csv", "--snapshots", "images"}));
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const auto table = lignes(lire(chemin("tout.csv")));
    ASSERT_EQ(table.size(), 1u + 2 * 2 * 2 * 2 * 2);
    EXPECT_EQ(table[0].rfind("ants,seed,cycles,keys,rest,change_200_dest_max,change_300_exchange,end,status,", 0), 0u)
        << table[0];
    // The ants, the parameters, the changes by cycle, the seed.
    EXPECT_EQ(table[1].rfind("8,1,1500,,10,100,off,cycles,", 0), 0u) << table[1];
    EXPECT_EQ(table[3].rfind("8,1,1500,,10,100,on,", 0), 0u) << table[3];
    EXPECT_EQ(table[5].rfind("8,1,1500,,10,250,off,", 0), 0u) << table[5];
    const Resultat seule = lancer({"--headless", "--ants", "30", "--seed", "2", "--cycles", "1500", "--set", "rest=30",
                                   "--change", "300:exchange=off", "--change", "200:dest_max=100", "--result", "-",
                                   "--snapshot", "seule.png"});
    ASSERT_EQ(seule.statut, 0) << seule.erreurs;
    ASSERT_EQ(lignes(seule.sortie).size(), 2u);
    EXPECT_EQ(lignes(seule.sortie)[0], table[0]);
    EXPECT_EQ(lignes(seule.sortie)[1], table[26]);
    EXPECT_EQ(lire(chemin("images/ants30_rest30_change200-dest_max100_change300-exchangeoff_seed2.png")),
              lire(chemin("seule.png")));
    // The change makes another run.
    EXPECT_TRUE(lire(chemin("images/ants30_rest30_change200-dest_max100_change300-exchangeon_seed2.png")) !=
                lire(chemin("images/ants30_rest30_change200-dest_max250_change300-exchangeon_seed2.png")));

    const Resultat l = lancer(avec(balayage, {"--list"}));
    ASSERT_EQ(l.statut, 0) << l.erreurs;
    EXPECT_NE(l.sortie.find(" --set rest=10 --change 200:dest_max=100 --change 300:exchange=off "), std::string::npos)
        << l.sortie;
    std::ofstream(chemin("courses.sh")) << l.sortie;
    ASSERT_EQ(shell("sh courses.sh > rangees.csv"), 0);
    ASSERT_EQ(lancer({"experiment", "--merge", "rangees.csv", "--out", "liste.csv"}).statut, 0);
    EXPECT_EQ(lire(chemin("liste.csv")), lire(chemin("tout.csv")));
    std::vector<std::string> parts{"experiment", "--merge"};
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(lancer(avec(balayage, {"--shard", std::to_string(i) + "/3", "--out", "p" + std::to_string(i) + ".csv"}))
                      .statut,
                  0);
        parts.push_back("p" + std::to_string(i) + ".csv");
    }
    ASSERT_EQ(lancer(avec(parts, {"--out", "parts.csv"})).statut, 0);
    EXPECT_EQ(lire(chemin("parts.csv")), lire(chemin("tout.csv")));
    {
        std::ofstream coupe(chemin("repris.csv"));
        for (std::size_t i = 0; i < 10; ++i) coupe << table[i] << '\n';
    }
    const Resultat repris = lancer(avec(balayage, {"--out", "repris.csv", "--resume"}));
    ASSERT_EQ(repris.statut, 0) << repris.erreurs;
    EXPECT_NE(repris.erreurs.find("23 made"), std::string::npos) << repris.erreurs;
    EXPECT_EQ(lire(chemin("repris.csv")), lire(chemin("tout.csv")));
    // Another cycle for the change is another sweep.
    std::vector<std::string> autre = balayage;
    autre[10] = "301:exchange=on,off";
    const Resultat refus = lancer(avec(autre, {"--out", "repris.csv", "--resume"}));
    EXPECT_EQ(refus.statut, 1);
    EXPECT_NE(refus.erreurs.find("other columns"), std::string::npos) << refus.erreurs;

    const Resultat resume = lancer({"summary", "tout.csv"});
    ASSERT_EQ(resume.statut, 0) << resume.erreurs;
    const auto rangs = lignes(resume.sortie);
    ASSERT_EQ(rangs.size(), 1u + 16);
    EXPECT_EQ(rangs[0].rfind("ants,cycles,keys,rest,change_200_dest_max,change_300_exchange,runs,", 0), 0u) << rangs[0];

    for (const auto& [args, mot] :
         {std::pair{avec(balayage, {"--change", "300:exchange=on"}), "given twice"},
          std::pair{avec(balayage, {"--change", "300:crumbs=1,2"}), "crumbs acts only when a run starts"},
          std::pair{avec(balayage, {"--change", "0:rest=1,2"}), "C a cycle from 1"},
          std::pair{avec(balayage, {"--change", "9:rest=1-40000"}), "out of range"},
          // A change without its values is pointed to --change, not --set.
          std::pair{avec(balayage, {"--change", "9:rest"}), "--change takes C:NAME=LIST, not '9:rest'"}}) {
        const Resultat e = lancer(avec(args, {"--out", "e.csv"}));
        EXPECT_EQ(e.statut, 2) << e.erreurs;
        EXPECT_NE(e.erreurs.find(mot), std::string::npos) << e.erreurs;
        EXPECT_FALSE(fs::exists(chemin("e.csv")));
    }
}

}  // namespace

// A change beside the whole run's measures and a design: the grid crosses it
// with the parameters, its column before the figures, the measures after;
// a design takes it as a column of one value (and refuses more in one line),
// and its table is the one its --list, --resume and compare --by read.
TEST_F(Changements, AChangeCrossesTheMeasuresAndStandsBesideADesign) {
    const Resultat grille = lancer({"experiment", "--ants", "20", "--seeds", "1-2", "--cycles", "800", "--set",
                                    "rest=10,30", "--change", "200:exchange=on,off", "--flat", "100", "--out", "g.csv"});
    ASSERT_EQ(grille.statut, 0) << grille.erreurs;
    const auto g = lignes(lire(chemin("g.csv")));
    ASSERT_EQ(g.size(), 1u + 2 * 2 * 2);
    const std::string& entete = g[0];
    const auto colonne = [&](const std::string& nom) { return entete.find("," + nom + ","); };
    EXPECT_EQ(entete.rfind("ants,seed,cycles,keys,rest,change_200_exchange,end,", 0), 0u) << entete;
    ASSERT_NE(colonne("flat_cycle"), std::string::npos) << entete;
    EXPECT_LT(colonne("contacts_total"), colonne("flat_cycle"));
    EXPECT_EQ(g[1].rfind("20,1,800,,10,off,", 0), 0u) << g[1];
    EXPECT_EQ(g[3].rfind("20,1,800,,10,on,", 0), 0u) << g[3];
    const Resultat paires = lancer({"compare", "g.csv", "--by", "change_200_exchange"});
    ASSERT_EQ(paires.statut, 0) << paires.erreurs;
    EXPECT_EQ(lignes(paires.sortie)[0].rfind("ants,cycles,keys,rest,change_200_exchange_A,change_200_exchange_B,", 0), 0u)
        << paires.sortie;

    const std::vector<std::string> oat{"experiment", "--ants", "20", "--seeds", "1-2", "--cycles", "800",
                                       "--set", "rest=10,30", "--set", "dest_max=100,250", "--design", "oat",
                                       "--change", "200:exchange=off"};
    const Resultat o = lancer(avec(oat, {"--out", "o.csv"}));
    ASSERT_EQ(o.statut, 0) << o.erreurs;
    const auto t = lignes(lire(chemin("o.csv")));
    ASSERT_EQ(t.size(), 1u + 3 * 2);  // the base and one step of each parameter, two seeds each
    EXPECT_EQ(t[0].rfind("ants,seed,cycles,keys,rest,dest_max,change_200_exchange,end,", 0), 0u) << t[0];
    for (std::size_t i = 1; i < t.size(); ++i) EXPECT_NE(t[i].find(",off,cycles,"), std::string::npos) << t[i];
    // The same run by hand is the design's row.
    const Resultat seule = lancer({"--headless", "--ants", "20", "--seed", "2", "--cycles", "800", "--set", "rest=30",
                                   "--set", "dest_max=250", "--change", "200:exchange=off", "--result", "-"});
    ASSERT_EQ(seule.statut, 0) << seule.erreurs;
    EXPECT_EQ(lignes(seule.sortie)[1], t[6]);
    const Resultat l = lancer(avec(oat, {"--list"}));
    ASSERT_EQ(l.statut, 0) << l.erreurs;
    std::ofstream(chemin("oat.sh")) << l.sortie;
    ASSERT_EQ(shell("sh oat.sh > rangees.csv"), 0);
    ASSERT_EQ(lancer({"experiment", "--merge", "rangees.csv", "--out", "liste.csv"}).statut, 0);
    EXPECT_EQ(lire(chemin("liste.csv")), lire(chemin("o.csv")));
    {
        std::ofstream coupe(chemin("repris.csv"));
        for (std::size_t i = 0; i < 4; ++i) coupe << t[i] << '\n';
    }
    const Resultat repris = lancer(avec(oat, {"--out", "repris.csv", "--resume"}));
    ASSERT_EQ(repris.statut, 0) << repris.erreurs;
    EXPECT_NE(repris.erreurs.find("3 made"), std::string::npos) << repris.erreurs;
    EXPECT_EQ(lire(chemin("repris.csv")), lire(chemin("o.csv")));

    // A plan file's [change] is the command line's --change.
    std::ofstream(chemin("plan.toml")) << R"(ants = 20
seeds = "1-2"
cycles = 800
design = "oat"
out = "plan.csv"
[set]
rest = "10,30"
dest_max = "100,250"
[change]
"200:exchange" = "off"
)";
    const Resultat plan = lancer({"experiment", "plan.toml"});
    ASSERT_EQ(plan.statut, 0) << plan.erreurs;
    EXPECT_EQ(lire(chemin("plan.csv")), lire(chemin("o.csv")));

    // A change of two values under a design: one line, nothing written.
    std::vector<std::string> deux = oat;
    deux.back() = "200:exchange=on,off";
    const Resultat refus = lancer(avec(deux, {"--out", "refus.csv"}));
    EXPECT_EQ(refus.statut, 2);
    EXPECT_NE(refus.erreurs.find("--design and --sample take one value for each --change, not 2 for change_200_exchange"),
              std::string::npos)
        << refus.erreurs;
    EXPECT_FALSE(std::filesystem::exists(chemin("refus.csv")));
}
