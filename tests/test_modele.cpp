// Another model than the colony's own, through the real executable: the
// parameters set by name and the user's worlds, refused when they are not
// sound, kept by the replay file, swept by experiments, and nothing changed
// at the defaults.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "colony/parametres.hpp"
#include "tests/executable.hpp"
#include "platform/palette.hpp"

namespace {

namespace fs = std::filesystem;

using fm::test::lignes;
using fm::test::lire;
using fm::test::pour_le_shell;
using fm::test::Resultat;

// A picture of `largeur` x `hauteur` pixels, each the RGB of `couleur(x, y)`.
template <class Couleur>
void ecrire_image(const fs::path& p, int largeur, int hauteur, Couleur couleur) {
    // The size is widened to std::size_t before the multiplications, so the product is not
    // computed in int. A world takes 640 x 480 x 3 = 921600 bytes, row after row with no padding.
    std::vector<png_byte> rgb(static_cast<std::size_t>(largeur) * hauteur * 3);
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x) {
            const auto c = couleur(x, y);
            for (int k = 0; k < 3; ++k) rgb[(static_cast<std::size_t>(y) * largeur + x) * 3 + k] = c[k];
        }
    // Zeroed first, because libpng's simplified interface wants the fields that are not set here,
    // the opaque pointer among them, to be null.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(largeur);
    image.height = static_cast<png_uint_32>(hauteur);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed, as the buffer above is; no colour
    // map is given since the format is plain RGB. The assertion returns from this helper only: the
    // test that called it goes on.
    ASSERT_TRUE(png_image_write_to_file(&image, p.c_str(), 0, rgb.data(), 0, nullptr)) << image.message;
}

// A world in RGB, from the colour code of each pixel.
template <class Code>
void ecrire_monde(const fs::path& p, Code code) {
    // The code indexes the palette with no check, so a caller's function must return only codes
    // that the palette holds.
    ecrire_image(p, 640, 480, [&](int x, int y) {
        const auto& c = fm::palette_rgb[code(x, y)];
        return std::vector<png_byte>{c[0], c[1], c[2]};
    });
}

// Each test works on files named through chemin and on the program started through lancer. courir
// gives a run's four outputs a common stem, and memes_sorties then compares two runs by their
// stems.
class Modele : public fm::test::Executable {
protected:
    // A headless run of `args`, its outputs by name.
    void courir(std::vector<std::string> args, const std::string& nom) const {
        // s + 2 skips the two dashes: with the name "propre", --dump writes propre.dump and
        // --record writes propre.record. memes_sorties relies on these endings. The arguments are
        // taken by value, so the caller's list can serve again for another run.
        for (const char* s : {"--dump", "--snapshot", "--stats", "--record"})
            args.insert(args.end(), {s, nom + "." + (s + 2)});
        const Resultat r = lancer(args);
        // A failure here ends courir, not the test, which goes on to its comparisons.
        ASSERT_EQ(r.statut, 0) << r.erreurs;
    }
    // A statistics file with the food left in all in place of its sources'
    // columns (the scene's three, or a drawn world's patches).
    static std::string nourriture_en_tout(const std::string& releves) {
        std::string t;
        const auto l = fm::test::lignes(releves);
        if (l.empty()) return t;
        const auto entete = fm::test::champs(l[0]);
        // The columns from 1 up to the one before at_nest are the food's; column 0 and those from
        // at_nest on are copied. With at_nest at index 4, the row 10,100,20,30,1 becomes 10,150,1.
        const auto nid = static_cast<std::size_t>(std::find(entete.begin(), entete.end(), "at_nest") - entete.begin());
        for (std::size_t i = 0; i < l.size(); ++i) {
            const auto c = fm::test::champs(l[i]);
            long long n = 0;
            // The header has names where the rows have numbers, so it is not summed. A food_left
            // column stays out of the sum, so that it is not counted on top of the sources.
            if (i > 0)
                for (std::size_t k = 1; k < nid; ++k)
                    if (entete[k] != "food_left") n += std::stoll(c[k]);
            // The header's food columns become the single name "food", so two files whose sources
            // are named differently can still be equal as text.
            t += c[0] + "," + (i == 0 ? std::string("food") : std::to_string(n));
            for (std::size_t k = nid; k < c.size(); ++k) t += "," + c[k];
            t += "\n";
        }
        return t;
    }
    // Without rejeu_aussi the replay files are left out: that of a run given --world has a line
    // for its world, which the same run on the colony's own scene lacks.
    void memes_sorties(const std::string& a, const std::string& b, bool rejeu_aussi = true) const {
        for (const char* s : {"dump", "snapshot", "stats", "record"}) {
            if (!rejeu_aussi && std::string(s) == "record") continue;
            const std::string pa = lire(chemin(a + "." + s)), pb = lire(chemin(b + "." + s));
            // Only headers that differ lead to the comparison by summed food. With equal headers
            // the statistics are compared byte for byte below, like the other outputs.
            if (std::string(s) == "stats" && pa.substr(0, pa.find('\n')) != pb.substr(0, pb.find('\n'))) {
                // The scene drawn as a world: its food by patch, the same in all.
                EXPECT_EQ(nourriture_en_tout(pa), nourriture_en_tout(pb)) << a << " and " << b;
                continue;
            }
            EXPECT_EQ(lire(chemin(a + "." + s)), lire(chemin(b + "." + s))) << a << " and " << b << ": " << s;
        }
    }
};

// The colony's world: the frame, the nest, and food inside the big block's
// rectangle (x 512 ... 551, y 96 ... 143), at the small one's place and
// elsewhere, so that each column of the figures has its share.
int monde_exemple(int x, int y) {
    // The bottom wall is at row 450, not at the picture's last row: under it, only the two side
    // columns go on to row 479. The frame is tested first, so it wins over anything drawn later.
    if (x == 0 || x == 639 || y == 0 || y == 450) return 4;
    if (x == 320 && y == 225) return 8;
    // Ten columns by ten rows, well within the big block's rectangle. This count and the two
    // below, 5 x 4 = 20 and 30 x 1 = 30, are the very figures the statistics test expects; a
    // change here must be made there too.
    if (x >= 520 && x < 530 && y >= 100 && y < 110) return 6;  // 100 in the big block
    if (x >= 210 && x < 215 && y >= 150 && y < 154) return 6;  // 20 in the small one
    if (x >= 100 && x < 130 && y == 400) return 6;             // 30 elsewhere
    if (x >= 300 && x < 340 && y == 300) return 4;             // a wall below the nest
    return 0;
}

// ------------------------------------------------------------ refusals

TEST_F(Modele, ParametersAndWorldsThatAreNotSoundAreRefusedInOneLineAndNothingRuns) {
    ecrire_monde(chemin("bon.png"), monde_exemple);
    fs::create_directories(chemin("sous"));
    // The same file name in another directory, for the sweep that must refuse two worlds it could
    // not tell apart by name.
    fs::copy_file(chemin("bon.png"), chemin("sous/bon.png"));
    ecrire_image(chemin("petit.png"), 640, 479, [](int, int) { return std::vector<png_byte>{0, 0, 0}; });
    // One pixel in the whole picture is off the palette, so the refusal has to find it and give
    // both its place and its colour, #010203.
    ecrire_image(chemin("hors.png"), 640, 480, [](int x, int y) {
        return x == 3 && y == 2 ? std::vector<png_byte>{1, 2, 3} : std::vector<png_byte>{0, 0, 0};
    });
    // Unlike the picture before, this one holds only palette colours: it is the code 15 that a
    // world may not contain.
    ecrire_monde(chemin("fourmi.png"), [](int x, int y) { return x == 5 && y == 7 ? 15 : 0; });
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before any run reads it.
    std::ofstream(chemin("texte.png")) << "not a picture\n";
    std::ofstream(chemin("r.rep")) << "fourmiliere-replay 1\n";
    struct Cas {
        std::vector<std::string> args;
        const char* mot;  // the first line names the problem with it
    };
    const std::vector<std::string> course{"--headless", "--ants", "5", "--cycles", "5"};
    const std::vector<std::string> balayage{"experiment", "--ants", "5", "--seeds", "1", "--cycles", "5"};
    // The base list is copied, so each case starts from the same course or balayage and adds only
    // its own options.
    auto avec = [](std::vector<std::string> a, std::initializer_list<std::string> b) {
        a.insert(a.end(), b);
        return a;
    };
    // The numbers lie just past a bound: 32768 and -1 for rest, 0 where the least is 1, 101 where
    // the most is 100. The repeated rest has another parameter between its two values, so
    // comparing neighbours would not be enough to refuse it.
    const Cas cas[] = {
        {avec(course, {"--set", "smell=3"}), "unknown parameter 'smell'"},
        {avec(course, {"--set", "rest=32768"}), "rest must be a whole number from 0 to 32767, not '32768'"},
        {avec(course, {"--set", "rest=-1"}), "rest must be"},
        {avec(course, {"--set", "pull_balance=0"}), "pull_balance must be a whole number from 1"},
        {avec(course, {"--set", "wall_band=0"}), "wall_band must be a whole number from 1"},
        {avec(course, {"--set", "memory_loss=101"}), "memory_loss must be a whole number from 0 to 100"},
        {avec(course, {"--set", "exchange=no"}), "exchange must be on or off, not 'no'"},
        {avec(course, {"--set", "rest"}), "rest needs a value"},
        {avec(course, {"--set", "=3"}), "NAME=VALUE"},
        {avec(course, {"--set", "rest=1", "--set", "crumbs=5", "--set", "rest=2"}), "rest is set twice"},
        {avec(course, {"--world", "petit.png"}), "petit.png: 640 x 479 pixels; a world is 640 x 480"},
        {avec(course, {"--world", "hors.png"}), "hors.png: pixel (3, 2) is #010203, not a colour of the"},
        {avec(course, {"--world", "fourmi.png"}), "fourmi.png: pixel (5, 7) is colour 15"},
        {avec(course, {"--world", "texte.png"}), "texte.png: not a PNG picture"},
        {avec(course, {"--world", "absent.png"}), "cannot read absent.png"},
        {avec(course, {"--world", "bon.png", "--start-snapshot", "bon.png"}), "is the file of --world"},
        {{"--headless", "--replay", "r.rep", "--set", "rest=3"}, "--set cannot go with --replay"},
        {avec(balayage, {"--set", "rest=1-40000"}), "rest: item 1 '1-40000' is out of range (from 0 to 32767)"},
        {avec(balayage, {"--set", "exchange=on,maybe"}), "exchange must be on or off, not 'maybe'"},
        {avec(balayage, {"--set", "smell=1,2"}), "unknown parameter 'smell'"},
        {avec(balayage, {"--set", "rest=1,2", "--set", "rest=3"}), "rest is set twice"},
        {avec(balayage, {"--world", "bon.png,sous/bon.png"}), "have the same name"},
        {avec(balayage, {"--world", "bon.png,,bon.png"}), "--world: item 2 is empty"},
        {avec(balayage, {"--world", "bon.png,fourmi.png"}), "fourmi.png: pixel (5, 7) is colour 15"},
        {{"experiment", "--merge", "t.csv", "--set", "rest=1"}, "--set cannot be given with --merge"},
        {{"experiment", "--merge", "t.csv", "--world", "bon.png"}, "--world cannot be given with --merge"},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> args = c.args;
        const bool experience = args.front() == "experiment";
        // An output file is asked for in each case, so that its absence afterwards shows that
        // nothing was run. Both branches spell out their type because a conditional expression
        // cannot take bare braces.
        args.insert(args.end(), experience ? std::initializer_list<std::string>{"--out", "t.csv"}
                                           : std::initializer_list<std::string>{"--dump", "d.tsv"});
        // In the merge cases t.csv is already the input, so the --out just added is taken off
        // again. That file is never made: the refusal has to come from the options alone.
        if (experience && args[1] == "--merge") args.erase(args.end() - 2, args.end());
        std::string dit;
        for (const auto& a : args) dit += a + " ";
        SCOPED_TRACE(dit);
        const Resultat r = lancer(args);
        EXPECT_EQ(r.statut, 2) << r.erreurs;
        const auto l = lignes(r.erreurs);
        // Stops the test before l[0] is read from an empty list.
        ASSERT_FALSE(l.empty());
        // rfind with position 0 looks at the start of the line only, so this is a test of the
        // prefix.
        EXPECT_EQ(l[0].rfind("fourmiliere: ", 0), 0u) << l[0];
        EXPECT_NE(l[0].find(c.mot), std::string::npos) << l[0];
        EXPECT_FALSE(fs::exists(chemin("d.tsv")));
        EXPECT_FALSE(fs::exists(chemin("t.csv")));
        EXPECT_EQ(r.sortie, "");
    }
    // The same pictures in an indexed PNG are refused alike: the snapshot is one.
    const Resultat ok = lancer({"--headless", "--ants", "1", "--cycles", "1", "--world", "bon.png",
                                "--start-snapshot", "indexe.png"});
    ASSERT_EQ(ok.statut, 0) << ok.erreurs;
    // The snapshot that the program wrote itself is taken as a world and run.
    EXPECT_EQ(lancer(avec(course, {"--world", "indexe.png"})).statut, 0);
}

TEST_F(Modele, TheParametersCommandListsEachWithItsDefaultRangeAndMeaning) {
    const Resultat r = lancer({"parameters"});
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const auto l = lignes(r.sortie);
    // The expectations come from the program's own table of parameters, so one added there is
    // checked here with no change to this test.
    for (const fm::DescriptionParametre& d : fm::DESCRIPTIONS_PARAMETRES) {
        SCOPED_TRACE(d.nom);
        const std::string plage =
            d.interrupteur ? "on, off" : std::to_string(d.min) + " ... " + std::to_string(d.max);
        int trouvees = 0;
        for (const std::string& ligne : l) {
            // The space after the name keeps "exchange" from also matching the line of
            // "exchange_loss".
            if (ligne.rfind(std::string(d.nom) + " ", 0) != 0) continue;
            ++trouvees;
            std::istringstream mots(ligne);
            std::string nom, defaut;
            mots >> nom >> defaut;
            EXPECT_EQ(defaut, fm::texte_valeur(d, d.defaut));
            EXPECT_NE(ligne.find(plage), std::string::npos) << ligne;
            EXPECT_NE(ligne.find(d.sens), std::string::npos) << ligne;
        }
        // Counting, rather than stopping at the first match, makes a parameter listed twice fail
        // as well as one left out.
        EXPECT_EQ(trouvees, 1);
    }
    EXPECT_NE(r.sortie.find(fm::BORNES_PARAMETRES), std::string::npos);
    const Resultat refus = lancer({"parameters", "rest"});
    EXPECT_EQ(refus.statut, 2);
    EXPECT_NE(refus.erreurs.find("rest"), std::string::npos);
}

// ------------------------------------------------------------ runs

TEST_F(Modele, AtTheirDefaultsTheParametersChangeNoByteOfAnyOutput) {
    std::vector<std::string> tous;
    // Every parameter of the table is named, including those that act only when a run starts.
    for (const fm::DescriptionParametre& d : fm::DESCRIPTIONS_PARAMETRES)
        tous.insert(tous.end(), {"--set", std::string(d.nom) + "=" + fm::texte_valeur(d, d.defaut)});
    const std::vector<std::string> course{"--headless", "--ants", "150", "--seed", "11", "--cycles", "1500",
                                          "--keys", "100:5:a,100:5:x,100:6:r"};
    courir(course, "sans");
    std::vector<std::string> avec = course;
    avec.insert(avec.end(), tous.begin(), tous.end());
    courir(avec, "avec");
    memes_sorties("sans", "avec");
    // A value equal to the default leaves no line in the replay file, which is why the two records
    // can be the same bytes.
    EXPECT_EQ(lire(chemin("avec.record")).find("set "), std::string::npos);
}

TEST_F(Modele, ARunWithParametersIsReplayedExactlyFromItsFile) {
    const std::vector<std::string> course{"--headless", "--ants", "120", "--seed", "5", "--cycles", "2500",
                                          "--keys", "300:7:a,300:7:x,300:8:r"};
    courir(course, "propre");
    std::vector<std::string> autre = course;
    // Given out of the table's order: the file puts them in it.
    autre.insert(autre.end(), {"--set", "crumbs=0", "--set", "rest=10", "--set", "exchange=off", "--set",
                               "pull_balance=900"});
    courir(autre, "autre");
    // The parameters must first be seen to change the run; otherwise a replay that ignored them
    // would pass the comparison below.
    EXPECT_NE(lire(chemin("propre.dump")), lire(chemin("autre.dump")));
    EXPECT_NE(lire(chemin("autre.record"))
                  .find("ants 120\nset rest 10\nset exchange off\nset pull_balance 900\nset crumbs 0\nkey 300:7:a\n"),
              std::string::npos)
        << lire(chemin("autre.record"));
    // The replay is given nothing but the file: the ants, the seed, the cycles, the keys and the
    // four parameters all have to come from it.
    courir({"--headless", "--replay", "autre.record"}, "rejoue");
    memes_sorties("autre", "rejoue");
}

TEST_F(Modele, TheStartSnapshotIsAWorldThatMakesTheSameRunAndAReplayNeedsItsWorld) {
    const std::vector<std::string> course{"--headless", "--ants", "200", "--seed", "7", "--cycles", "1200"};
    std::vector<std::string> a = course;
    a.insert(a.end(), {"--start-snapshot", "depart.png"});
    // This run must come first, since it writes the depart.png that the next one reads as its
    // world.
    courir(a, "propre");
    std::vector<std::string> b = course;
    b.insert(b.end(), {"--world", "depart.png"});
    courir(b, "monde");
    memes_sorties("propre", "monde", false);
    const std::string rejeu = lire(chemin("monde.record"));
    // The world's line stands directly after the ants', and the colony's own scene leaves none.
    EXPECT_NE(rejeu.find("\nants 200\nworld "), std::string::npos) << rejeu;
    EXPECT_EQ(lire(chemin("propre.record")).find("world"), std::string::npos);

    // Replayed with its world, the same run; without it, or with another, refused.
    courir({"--headless", "--replay", "monde.record", "--world", "depart.png"}, "rejoue");
    // The records are compared too this time: a replay given its world writes the world's line
    // again.
    memes_sorties("monde", "rejoue");
    ecrire_monde(chemin("autre.png"), monde_exemple);
    struct Cas {
        std::vector<std::string> args;
        const char* mot;
    };
    // The three ways to mismatch a replay and its world: none given, another one given, and one
    // given to a run that had none. The second picture is a sound world, so only its difference
    // from the recorded one can have it refused.
    const Cas cas[] = {
        {{"--headless", "--replay", "monde.record"}, "had a world of its own: give its picture with --world"},
        {{"--headless", "--replay", "monde.record", "--world", "autre.png"}, "is not the world of the run"},
        {{"--headless", "--replay", "propre.record", "--world", "depart.png"}, "the colony's own scene"},
    };
    for (const Cas& c : cas) {
        const Resultat r = lancer(c.args);
        EXPECT_EQ(r.statut, 2) << c.mot;
        EXPECT_NE(r.erreurs.find(c.mot), std::string::npos) << r.erreurs;
        EXPECT_EQ(lignes(r.erreurs).size(), 1u) << r.erreurs;
    }
    // The world is the scene of every seed: the crumbs are the picture's.
    const Resultat r = lancer({"--headless", "--ants", "1", "--seed", "9", "--cycles", "1", "--world",
                               "depart.png", "--start-snapshot", "depart9.png"});
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(lire(chemin("depart9.png")), lire(chemin("depart.png")));
}

TEST_F(Modele, TheFoodFiguresOfAWorldCountTheBlocksRectanglesAndTheRestAsCrumbs) {
    ecrire_monde(chemin("m.png"), monde_exemple);
    const Resultat r = lancer({"--headless", "--ants", "1", "--seed", "3", "--cycles", "10", "--world", "m.png",
                               "--stats", "stats.csv", "--result", "res.csv"});
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    // One ant cannot reach any food in 10 cycles: the food as drawn.
    const auto l = lignes(lire(chemin("stats.csv")));
    // The header and a single row, that of cycle 10.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].rfind("10,100,20,30,", 0), 0u) << l[1];
    const auto res = lignes(lire(chemin("res.csv")));
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res[0].rfind("ants,seed,cycles,keys,world,end,", 0), 0u) << res[0];
    // In order: 1 ant, seed 3, 10 cycles, no keys, the world, ended by its cycles with status 0,
    // then cycle 10 and the food as 100, 20 and 30.
    EXPECT_EQ(res[1].rfind("1,3,10,,m.png,cycles,0,10,100,20,30,", 0), 0u) << res[1];
}

// ------------------------------------------------------------ experiments

TEST_F(Modele, ASweepOverParametersAndWorldsIsItsSingleRunsWhicheverWayItIsMade) {
    ecrire_monde(chemin("champ.png"), monde_exemple);
    const Resultat depart =
        lancer({"--headless", "--ants", "1", "--seed", "4", "--cycles", "1", "--start-snapshot", "colonie.png"});
    ASSERT_EQ(depart.statut, 0) << depart.erreurs;
    // The lists are given out of order on purpose for the checks below: exchange before rest, off
    // before on, colonie before champ. The range 5-30:25 goes from 5 to 30 by steps of 25, which
    // makes two values.
    const std::vector<std::string> balayage{"experiment", "--ants", "6,40", "--seeds", "1-2", "--cycles", "400",
                                            "--set", "exchange=off,on", "--set", "rest=5-30:25",
                                            "--world", "colonie.png,champ.png"};
    std::vector<std::string> tout = balayage;
    tout.insert(tout.end(), {"--out", "tout.csv", "--snapshots", "images"});
    const Resultat r = lancer(tout);
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const auto table = lignes(lire(chemin("tout.csv")));
    // The header, then two values for each of ants, rest, exchange, world and seed: 32 rows.
    ASSERT_EQ(table.size(), 1u + 2 * 2 * 2 * 2 * 2);
    EXPECT_EQ(table[0].rfind("ants,seed,cycles,keys,rest,exchange,world,end,status,", 0), 0u) << table[0];
    // In the order of the ants, the parameters (in the table's order), the world, the seed.
    EXPECT_EQ(table[1].rfind("6,1,400,,5,off,champ.png,cycles,0,400,", 0), 0u) << table[1];
    // The seed turns fastest and each column to its left half as fast: the world changes at row 3,
    // exchange at row 5, rest at row 9 and the ants at row 17.
    EXPECT_EQ(table[2].rfind("6,2,400,,5,off,champ.png,", 0), 0u) << table[2];
    EXPECT_EQ(table[3].rfind("6,1,400,,5,off,colonie.png,", 0), 0u) << table[3];
    EXPECT_EQ(table[5].rfind("6,1,400,,5,on,champ.png,", 0), 0u) << table[5];
    EXPECT_EQ(table[9].rfind("6,1,400,,30,off,champ.png,", 0), 0u) << table[9];
    EXPECT_EQ(table[17].rfind("40,1,400,,5,off,champ.png,", 0), 0u) << table[17];
    // Each row is the run made alone, and so is its picture.
    for (const char* ligne : {"6,2,400,,30,on,colonie.png,", "40,1,400,,5,off,champ.png,"}) {
        SCOPED_TRACE(ligne);
        std::vector<std::string> champs;
        std::istringstream l(ligne);
        // Gives seven fields: ants, seed, cycles, the empty keys, rest, exchange and world. The
        // comma at the end adds no eighth, as getline finds nothing after it.
        for (std::string c; std::getline(l, c, ',');) champs.push_back(c);
        // The world's name loses its four characters ".png": the first row gives
        // ants6_rest30_exchangeon_world-colonie_seed2.png.
        const std::string nom = "ants" + champs[0] + "_rest" + champs[4] + "_exchange" + champs[5] + "_world-" +
                                champs[6].substr(0, champs[6].size() - 4) + "_seed" + champs[1] + ".png";
        // With the sweep's patch columns, as --list gives them.
        std::size_t taches = 0;
        // Each search starts one character past the last match, or it would find the same column
        // for ever.
        for (std::size_t p = table[0].find(",patch_"); p != std::string::npos; p = table[0].find(",patch_", p + 1))
            ++taches;
        // With "-" the result goes to standard output, where its header and row are read below.
        // The number of patch columns has to be passed on, since a run made alone does not know
        // the sweep's other worlds.
        const Resultat seule = lancer({"--headless", "--ants", champs[0], "--seed", champs[1], "--cycles", "400",
                                       "--set", "exchange=" + champs[5], "--set", "rest=" + champs[4], "--world",
                                       champs[6], "--result", "-", "--snapshot", "seule.png", "--patch-columns",
                                       std::to_string(taches)});
        ASSERT_EQ(seule.statut, 0) << seule.erreurs;
        ASSERT_EQ(lignes(seule.sortie).size(), 2u);
        EXPECT_EQ(lignes(seule.sortie)[0], table[0]);
        bool trouvee = false;
        for (const std::string& t : table) trouvee = trouvee || t == lignes(seule.sortie)[1];
        EXPECT_TRUE(trouvee) << seule.sortie;
        EXPECT_EQ(lire(chemin("images/" + nom)), lire(chemin("seule.png"))) << nom;
    }
    // The commands of --list, merged; the parts of --shard, merged; a table
    // cut short and resumed: the same table.
    std::vector<std::string> liste = balayage;
    liste.push_back("--list");
    const Resultat l = lancer(liste);
    ASSERT_EQ(l.statut, 0) << l.erreurs;
    EXPECT_NE(l.sortie.find(" --set rest=5 --set exchange=off --world champ.png "), std::string::npos) << l.sortie;
    // Closed at the end of the statement, so the shell finds the commands complete.
    std::ofstream(chemin("courses.sh")) << l.sortie;
    ASSERT_EQ(shell("sh courses.sh > rangees.csv"), 0);
    ASSERT_EQ(lancer({"experiment", "--merge", "rangees.csv", "--out", "liste.csv"}).statut, 0);
    EXPECT_EQ(lire(chemin("liste.csv")), lire(chemin("tout.csv")));
    std::vector<std::string> parts{"experiment", "--merge"};
    // The shards are numbered from 1. Each part's name is also added to the merge command, which
    // is run once all three exist.
    for (int i = 1; i <= 3; ++i) {
        std::vector<std::string> part = balayage;
        part.insert(part.end(), {"--shard", std::to_string(i) + "/3", "--out", "part" + std::to_string(i) + ".csv"});
        ASSERT_EQ(lancer(part).statut, 0);
        parts.push_back("part" + std::to_string(i) + ".csv");
    }
    parts.insert(parts.end(), {"--out", "parts.csv"});
    ASSERT_EQ(lancer(parts).statut, 0);
    EXPECT_EQ(lire(chemin("parts.csv")), lire(chemin("tout.csv")));
    {
        std::ofstream coupe(chemin("repris.csv"));
        // Twelve lines are the header and 11 rows, which leaves 32 - 11 = 21 runs to make, the
        // number looked for below.
        for (std::size_t i = 0; i < 12; ++i) coupe << table[i] << '\n';
    }
    std::vector<std::string> reprise = balayage;
    reprise.insert(reprise.end(), {"--out", "repris.csv", "--resume"});
    const Resultat repris = lancer(reprise);
    ASSERT_EQ(repris.statut, 0) << repris.erreurs;
    EXPECT_NE(repris.erreurs.find("21 made"), std::string::npos) << repris.erreurs;
    EXPECT_EQ(lire(chemin("repris.csv")), lire(chemin("tout.csv")));
    // A table of another sweep is not resumed.
    std::vector<std::string> autre = balayage;
    // Items 9 and 10 of balayage are the second --set and its rest list. These positions must
    // follow any change to that list.
    autre.erase(autre.begin() + 9, autre.begin() + 11);  // without rest
    autre.insert(autre.end(), {"--out", "repris.csv", "--resume"});
    const Resultat refus = lancer(autre);
    // Status 1 here, not the 2 of arguments refused: the command is sound in itself, and it is the
    // table found on disk that does not fit.
    EXPECT_EQ(refus.statut, 1);
    EXPECT_NE(refus.erreurs.find("other columns"), std::string::npos) << refus.erreurs;
}

TEST_F(Modele, WithoutParametersOrWorldsASweepsTableIsAsItWas) {
    // With no --out, the table comes on standard output.
    const Resultat r = lancer({"experiment", "--ants", "5", "--seeds", "1", "--cycles", "20"});
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    // The whole header is pinned, so a column for parameters, worlds or patches that slipped into
    // a plain sweep would show here.
    EXPECT_EQ(lignes(r.sortie).at(0),
              "ants,seed,cycles,keys,end,status,cycle,big_block,small_block,crumbs,at_nest,searching,remembering,"
              "wall,lost,half_food_cycle,nine_tenths_food_cycle,ant_steps,contacts_total,exchanges_total,distance,"
              "food_eaten,last_food_cycle,flat_cycle,share_at_nest,share_searching,share_remembering,share_wall,"
              "share_lost,message");
    // A parameter set to one value is a column all the same: the table says which model ran.
    const Resultat un = lancer({"experiment", "--ants", "5", "--seeds", "1", "--cycles", "20", "--set", "rest=30"});
    ASSERT_EQ(un.statut, 0) << un.erreurs;
    EXPECT_EQ(lignes(un.sortie).at(0).rfind("ants,seed,cycles,keys,rest,end,", 0), 0u);
    // The rows are compared from their end column on, past the extra rest: "5,1,20,,cycles,..."
    // against "5,1,20,,30,cycles,...". From there the figures must be the same.
    EXPECT_EQ(lignes(un.sortie).at(1).substr(lignes(un.sortie).at(1).find(",cycles,")),
              lignes(r.sortie).at(1).substr(lignes(r.sortie).at(1).find(",cycles,")));
}

}  // namespace
