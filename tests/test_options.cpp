// The command line as lire_options reads it, and the help it gives. The
// program's own handling of a bad line (status, standard error) is in
// test_programme.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "display/touches.hpp"
#include "program/ecriture/decimal.hpp"
#include "program/options/options.hpp"
#include "simulation/cycle.hpp"

namespace {

// Runs the reader on args as if they had been typed after the program's name. An empty result
// means the line was refused, with the reason in erreur. args is often a temporary, gone before a
// test looks at the result, so what Options keeps must not point into argv.
std::optional<fm::Options> lire(const std::vector<std::string>& args, std::string& erreur) {
    // Slot 0 stands for the program's name and is not read as an option: with args empty, argc is
    // 1 and the line still counts as having no argument.
    std::vector<const char*> argv{"fourmiliere"};
    // The pointers are borrowed from the strings in args, hence the reference: with a copy per
    // turn they would dangle once the loop moved on.
    for (const auto& a : args) argv.push_back(a.c_str());
    // No null pointer closes this argv, so argc is the only bound the reader may rely on;
    // {"--seed", "5"} gives argc 3.
    return fm::lire_options(static_cast<int>(argv.size()), argv.data(), erreur);
}

// Labels a case in failure traces. The brackets show where each argument begins and ends, so an
// empty one or a stray space stays visible: {"--seed", " 5"} becomes "[--seed] [ 5] ".
std::string nom_de(const std::vector<std::string>& args) {
    std::string nom;
    for (const auto& a : args) nom += "[" + a + "] ";
    return nom;
}

// Splits a text at its newlines. A newline at the very end adds no empty last line, so back() is
// the last line of text; blank lines in between are kept as empty strings, which callers must
// expect before looking at a first or last character.
std::vector<std::string> lignes(const std::string& t) {
    std::vector<std::string> r;
    std::istringstream s(t);
    for (std::string l; std::getline(s, l);) r.push_back(l);
    return r;
}

// Pins the defaults. Options for which 0 is a legal value, such as the seed and the speed, must
// tell "not given" from 0, so they are tested for absence. The cycle count can use plain 0 for
// "not given", because --cycles 0 is refused.
TEST(Options, NoArgumentIsAWindowRun) {
    std::string erreur;
    const auto o = lire({}, erreur);
    ASSERT_TRUE(o) << erreur;
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->graine);
    EXPECT_EQ(o->cycles, 0);
    EXPECT_TRUE(o->touches.empty());
    EXPECT_FALSE(o->instantane);
    EXPECT_FALSE(o->dump);
    EXPECT_FALSE(o->vitesse);
    EXPECT_FALSE(o->echelle);
    EXPECT_FALSE(o->aide);
    EXPECT_FALSE(o->version);
}

// Runs the same values through both spellings, then a second line for the options a headless run
// refuses. Several values sit on a bound: 65535 and 0 for the seed, 1000000000000 for the cycles,
// 0 for the speed and 8 for the scale.
TEST(Options, EveryOptionIsReadWithASpaceOrAnEqualsSign) {
    for (const bool egal : {false, true}) {
        // Gives one argument, "--seed=65535", or two, "--seed" and "65535". With the equals sign
        // the file name d=1.tsv becomes "--dump=d=1.tsv", which shows that only the first '='
        // separates name from value.
        auto option = [&](const std::string& nom, const std::string& valeur) {
            return egal ? std::vector<std::string>{nom + "=" + valeur}
                        : std::vector<std::string>{nom, valeur};
        };
        // A flag takes no value, so it stays out of the two spellings. It has to be there: --keys
        // is refused without --headless, and --headless in turn needs the --cycles given below.
        std::vector<std::string> args{"--headless"};
        // Only one output may go to "-", so the snapshot has it and the others get file names. The
        // key script tries its own separators as keys: after the second colon one character is the
        // key, so "1:2:a,1:2:,,3:1::" is 'a', then ',', then ':'. Two keystrokes on the same cycle
        // and slot are in order.
        for (const auto& [nom, valeur] :
             std::vector<std::pair<std::string, std::string>>{{"--seed", "65535"},
                                                              {"--cycles", "1000000000000"},
                                                              {"--keys", "1:2:a,1:2:,,3:1::"},
                                                              {"--snapshot", "-"},
                                                              {"--dump", "d=1.tsv"},
                                                              {"--stats", "s.csv"},
                                                              {"--stats-every", "7"},
                                                              {"--plot", "p.png"}})
            for (const auto& a : option(nom, valeur)) args.push_back(a);
        SCOPED_TRACE(nom_de(args));
        std::string erreur;
        const auto o = lire(args, erreur);
        ASSERT_TRUE(o) << erreur;
        EXPECT_TRUE(o->headless);
        // An empty optional compares unequal to any number, so this also fails when the seed was
        // not stored.
        EXPECT_EQ(o->graine, 65535);
        EXPECT_EQ(o->cycles, 1'000'000'000'000);
        // Asserted rather than expected, as the lines below index the vector.
        ASSERT_EQ(o->touches.size(), 3u);
        EXPECT_EQ(o->touches[0].cycle, 1);
        EXPECT_EQ(o->touches[0].case_fourmi, 2);
        EXPECT_EQ(o->touches[0].touche, 'a');
        EXPECT_EQ(o->touches[1].touche, ',');
        EXPECT_EQ(o->touches[2].cycle, 3);
        EXPECT_EQ(o->touches[2].touche, ':');
        EXPECT_EQ(o->instantane, "-");
        EXPECT_EQ(o->dump, "d=1.tsv");
        EXPECT_EQ(o->statistiques, "s.csv");
        EXPECT_EQ(o->periode_statistiques, 7);
        EXPECT_EQ(o->trace, "p.png");
    }
    std::string erreur;
    // --speed and --scale are for the window only, so they need a line without --headless. Speed 0
    // and seed 0 must come back as given values, not as absent ones.
    const auto o = lire({"--speed=0", "--scale", "8", "--seed", "0"}, erreur);
    ASSERT_TRUE(o) << erreur;
    EXPECT_EQ(o->vitesse, 0);
    EXPECT_EQ(o->echelle, 8);
    EXPECT_EQ(o->graine, 0);
}

// --headless alone is refused for want of --cycles, but a replay brings its own last cycle and so
// lifts that demand. The cycle count then stays at 0 and must not be read as the length of the
// run.
TEST(Options, AReplayNeedsNoCyclesAndTheOutputsGoWithAnyRun) {
    std::string erreur;
    auto o = lire({"--headless", "--replay", "s.rep", "--record", "t.rep", "--movie", "m.gif",
                   "--frame-every", "3", "--dump", "-"},
                  erreur);
    ASSERT_TRUE(o) << erreur;
    EXPECT_EQ(o->rejeu, "s.rep");
    EXPECT_EQ(o->enregistrement, "t.rep");
    EXPECT_EQ(o->film, "m.gif");
    EXPECT_EQ(o->images_tous, 3);
    EXPECT_EQ(o->cycles, 0);
    // The same replay in a window, where --speed is allowed. The result replaces the earlier one
    // as a whole, so the frame interval 3 from the line before must be gone.
    o = lire({"--replay=s.rep", "--speed", "50"}, erreur);
    ASSERT_TRUE(o) << erreur;
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->images_tous);
}

// Leading zeros are accepted and change nothing: "010" is ten, and sixteen zeros are still 0,
// being within the reader's limit of 18 digits. One billion is the highest speed taken; 1000000001
// is among the refusals further down.
TEST(Options, NumbersAreDecimalDigitsOnly) {
    std::string erreur;
    auto o = lire({"--seed", "010", "--speed", "0000000000000000", "--scale", "08"}, erreur);
    ASSERT_TRUE(o) << erreur;
    EXPECT_EQ(o->graine, 10);  // not octal
    EXPECT_EQ(o->vitesse, 0);
    EXPECT_EQ(o->echelle, 8);
    o = lire({"--speed", "1000000000"}, erreur);
    ASSERT_TRUE(o) << erreur;
    EXPECT_EQ(o->vitesse, 1'000'000'000);
}

// The one decimal reader behind the command line, the key script, the page's
// address, the replay file and an experiment's lists and table.
TEST(LectureDecimale, DigitsOnlyWithinTheBoundsAndAtMost18OfThem) {
    // With this upper bound only the digit count can refuse the 19-digit case: 1000000000000000000
    // would still fit in 64 bits and lie within the range.
    constexpr std::int64_t MAX = INT64_MAX;
    // The two readers part only on needless leading zeros: "010" gives 10 or nothing, while a lone
    // "0" passes both. Zeros count as digits, so a 1 padded to 18 digits is read and one padded to
    // 19 is refused. A sign is refused even where the range reaches below zero, as for "-1" in -9
    // ... 9. An empty optional means refused, which is not the same as the value 0.
    const struct {
        const char* texte;
        std::int64_t lo, hi;
        std::optional<std::int64_t> lu;     // entier_decimal
        std::optional<std::int64_t> ecrit;  // entier_decimal_ecrit: no leading zero
    } cas[] = {
        {"0", 0, 9, 0, 0},
        {"7", 0, 9, 7, 7},
        {"010", 0, 99, 10, std::nullopt},  // ten, not octal
        {"00", 0, 9, 0, std::nullopt},
        {"", 0, 9, std::nullopt, std::nullopt},
        {"+1", 0, 9, std::nullopt, std::nullopt},
        {"-1", -9, 9, std::nullopt, std::nullopt},
        {" 1", 0, 9, std::nullopt, std::nullopt},
        {"1 ", 0, 9, std::nullopt, std::nullopt},
        {"0x1", 0, 99, std::nullopt, std::nullopt},
        {"1e3", 0, 9999, std::nullopt, std::nullopt},
        {"5", 6, 9, std::nullopt, std::nullopt},
        {"10", 6, 9, std::nullopt, std::nullopt},
        {"999999999999999999", 0, MAX, 999'999'999'999'999'999, 999'999'999'999'999'999},
        // A 19th digit is refused before the value could overflow.
        {"1000000000000000000", 0, MAX, std::nullopt, std::nullopt},
        {"99999999999999999999", 0, MAX, std::nullopt, std::nullopt},
        {"000000000000000001", 0, 9, 1, std::nullopt},
        {"0000000000000000001", 0, 9, std::nullopt, std::nullopt},
        {"1000000000000", 1, fm::CYCLE_MAX, fm::CYCLE_MAX, fm::CYCLE_MAX},
        {"1000000000001", 1, fm::CYCLE_MAX, std::nullopt, std::nullopt},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(fm::entier_decimal(c.texte, c.lo, c.hi), c.lu) << "'" << c.texte << "'";
        EXPECT_EQ(fm::entier_decimal_ecrit(c.texte, c.lo, c.hi), c.ecrit) << "'" << c.texte << "'";
    }
    // Counts the digits before the first character that is not one, without judging what follows:
    // "12:3" gives 2 and "0x1" gives 1, though the readers above refuse "0x1" as a whole.
    for (const auto& [texte, n] : {std::pair{"", 0}, {"a1", 0}, {"12:3", 2}, {"123", 3}, {"0x1", 1}})
        EXPECT_EQ(fm::chiffres_en_tete(texte), static_cast<std::size_t>(n)) << "'" << texte << "'";
}

// One dash may begin a file name, two as in --help may not. This guard is for file names; an
// option that wants a number takes the next argument and refuses it as no number, as the "--seed",
// "--cycles" case in the table of refusals shows.
TEST(Options, AnOptionsValueIsTheNextArgumentUnlessItIsAnOption) {
    std::string erreur;
    const auto o = lire({"--headless", "--cycles", "1", "--snapshot", "-x.png"}, erreur);
    ASSERT_TRUE(o) << erreur;
    EXPECT_EQ(o->instantane, "-x.png");
    // A value forgotten: the next option is never taken for a file's name.
    EXPECT_FALSE(lire({"--headless", "--cycles", "1", "--dump", "--help"}, erreur));
    EXPECT_NE(erreur.find("--dump needs a file name, not --help"), std::string::npos) << erreur;
    EXPECT_FALSE(lire({"--headless", "--cycles", "1", "--replay", "--stats"}, erreur));
    EXPECT_NE(erreur.find("--replay needs a file name, not --stats"), std::string::npos) << erreur;
}

// Both lines would fail the checks between options: --keys lacks --headless in the first only
// until the flag is read, and then --headless lacks --cycles in both. Asking for help or the
// version lifts such checks, but a bad value or an unknown name is still refused.
TEST(Options, HelpAndVersionSkipTheChecksBetweenOptions) {
    std::string erreur;
    auto o = lire({"--help", "--keys", "1:1:a", "--headless"}, erreur);
    ASSERT_TRUE(o) << erreur;
    EXPECT_TRUE(o->aide);
    o = lire({"--version", "--headless"}, erreur);
    ASSERT_TRUE(o) << erreur;
    EXPECT_TRUE(o->version);
    // ... but not the reading of each option.
    EXPECT_FALSE(lire({"--help", "--seed", "x"}, erreur));
    EXPECT_FALSE(lire({"--version", "--bogus"}, erreur));
}

// A command line and the whole message expected for it, compared exactly: a change of wording in
// the reader has to be made here too.
struct Refus {
    std::vector<std::string> args;
    const char* erreur;
};

// Arguments are judged from left to right and the first problem ends the reading; checks between
// options matter only once each argument has passed. For one option, a repeat is noticed before
// its value is looked at: "--cycles 5 --cycles abc" is "given twice", not a bad number.
TEST(Options, BadLinesAreRefusedWithTheFirstProblemNamed) {
    // Some cases turn on what counts as the value. "--seed=" followed by "5" has an empty value,
    // as the next argument does not fill it. In "1:5:a*3,1:6:b" the count spreads 'a' over slots
    // 5, 6 and 7 as keystrokes 1 to 3, so 'b' at slot 6 is keystroke 4 and comes too early.
    const Refus cas[] = {
        // What is no option.
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=3"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"-"}, "unknown option -"},
        {{"--"}, "unknown option --"},
        {{"--SEED", "3"}, "unknown option --SEED"},
        {{"--see", "3"}, "unknown option --see"},
        {{"-h"}, "unknown option -h"},
        {{"fichier"}, "unexpected argument fichier"},
        {{""}, "unexpected argument "},
        {{"--seed", "5", "extra"}, "unexpected argument extra"},
        // Numbers.
        {{"--seed", "70000"}, "--seed must be a whole number from 0 to 65535, not '70000'"},
        {{"--seed", "-1"}, "--seed must be a whole number from 0 to 65535, not '-1'"},
        {{"--seed", "12x"}, "--seed must be a whole number from 0 to 65535, not '12x'"},
        {{"--seed", "0x10"}, "--seed must be a whole number from 0 to 65535, not '0x10'"},
        {{"--seed", "+5"}, "--seed must be a whole number from 0 to 65535, not '+5'"},
        {{"--seed", " 5"}, "--seed must be a whole number from 0 to 65535, not ' 5'"},
        {{"--seed", "0000000000000000001"},
         "--seed must be a whole number from 0 to 65535, not '0000000000000000001'"},
        {{"--seed="}, "--seed must be a whole number from 0 to 65535, not ''"},
        {{"--seed=", "5"}, "--seed must be a whole number from 0 to 65535, not ''"},
        {{"--seed", "--cycles"}, "--seed must be a whole number from 0 to 65535, not '--cycles'"},
        {{"--cycles", "0"}, "--cycles must be a whole number from 1 to 1000000000000, not '0'"},
        {{"--cycles", "1000000000001"}, "--cycles must be a whole number from 1 to 1000000000000, not '1000000000001'"},
        {{"--cycles", "1e3"}, "--cycles must be a whole number from 1 to 1000000000000, not '1e3'"},
        {{"--speed", "-3"}, "--speed must be a whole number of cycles a second from 0, not '-3'"},
        {{"--speed", "1000000001"},
         "--speed must be a whole number of cycles a second from 0, not '1000000001'"},
        {{"--scale", "9"}, "--scale must be a whole number from 1 to 8, not '9'"},
        {{"--scale", "0"}, "--scale must be a whole number from 1 to 8, not '0'"},
        // Values missing, or given to a flag.
        {{"--cycles"}, "--cycles needs a value"},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--snapshot", ""}, "--snapshot needs a file name"},
        {{"--snapshot=", "x.png"}, "--snapshot needs a file name"},
        {{"--dump="}, "--dump needs a file name"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless=true"}, "--headless takes no value"},
        {{"--headless="}, "--headless takes no value"},
        {{"--help=1"}, "--help takes no value"},
        {{"--version=x"}, "--version takes no value"},
        // Twice.
        {{"--cycles", "5", "--cycles", "6"}, "--cycles is given twice"},
        {{"--seed=5", "--seed=6"}, "--seed is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--help", "--help"}, "--help is given twice"},
        {{"--cycles", "5", "--cycles"}, "--cycles is given twice"},
        {{"--cycles", "5", "--cycles", "abc"}, "--cycles is given twice"},
        // The key script, read by lire_script.
        {{"--keys", "1:1"}, "--keys: keystroke 1 is not of the form cycle:slot:key"},
        {{"--keys", "1:1:ab"}, "--keys: a comma is needed after keystroke 1"},
        {{"--keys", "0:1:a"}, "--keys: bad cycle in keystroke 1 (a whole number from 1 is needed)"},
        {{"--keys", "1:3:a,1:2:b"},
         "--keys: keystroke 2 comes before the one ahead of it (the script must be in cycle:slot order)"},
        {{"--keys="}, "--keys: the script is empty"},
        {{"--keys", "1:1:a*0"}, "--keys: bad count in keystroke 1 (C:S:K*N, N a whole number from 1 to 1000)"},
        {{"--keys", "1:1:a*1001"}, "--keys: bad count in keystroke 1 (C:S:K*N, N a whole number from 1 to 1000)"},
        {{"--keys", "1:5:a*3,1:6:b"},
         "--keys: keystroke 4 comes before the one ahead of it (the script must be in cycle:slot order)"},
        {{"--keys", "1:1:a**2"}, "--keys: a comma is needed after keystroke 1"},
        // Between options.
        {{"--headless"}, "--headless needs --cycles: without a window nothing else ends the run"},
        {{"--headless", "--cycles", "5", "--speed", "10"}, "--speed is for the window only"},
        {{"--headless", "--cycles", "5", "--scale", "2"}, "--scale is for the window only"},
        {{"--headless", "--cycles", "5", "--panel"}, "--panel is for the window only"},
        {{"--headless", "--cycles", "5", "--paused"}, "--paused is for the window only"},
        {{"--keys", "1:1:a"}, "--keys is for --headless runs only"},
        {{"--snapshot", "-", "--dump", "-"}, "--snapshot and --dump cannot both go to the standard output"},
        {{"--dump", "-", "--movie", "-"}, "--dump and --movie cannot both go to the standard output"},
        {{"--record", "-", "--movie", "-"}, "--record and --movie cannot both go to the standard output"},
        // A replay holds its seed, keys and last cycle.
        {{"--replay", "r", "--seed", "3"},
         "--seed cannot go with --replay: the replay has its own seed, keys and last cycle"},
        {{"--headless", "--replay", "r", "--keys", "1:1:a"},
         "--keys cannot go with --replay: the replay has its own seed, keys and last cycle"},
        {{"--headless", "--replay", "r", "--cycles", "9"},
         "--cycles cannot go with --replay: the replay has its own seed, keys and last cycle"},
        {{"--replay="}, "--replay needs a file name"},
        {{"--record="}, "--record needs a file name"},
        {{"--headless", "--cycles", "5", "--frame-every", "5"}, "--frame-every is for --movie"},
        {{"--headless", "--cycles", "5", "--zoom", "2"}, "--zoom is for --snapshot and --movie"},
        {{"--snapshot", "s.png", "--zoom", "9"}, "--zoom must be a whole number from 1 to 8, not '9'"},
        {{"--movie", "m.gif", "--frame-every", "0"}, "--frame-every must be a whole number from 1, not '0'"},
        // Several problems: the first on the line is named.
        {{"--bogus", "--seed", "70000"}, "unknown option --bogus"},
        {{"--seed", "70000", "--bogus"}, "--seed must be a whole number from 0 to 65535, not '70000'"},
        {{"--cycles", "0", "--seed", "70000"}, "--cycles must be a whole number from 1 to 1000000000000, not '0'"},
        {{"--bogus", "--headless=yes"}, "unknown option --bogus"},
        {{"--headless=yes", "--bogus"}, "--headless takes no value"},
        {{"--bogus", "--cycles"}, "unknown option --bogus"},
        {{"--seed", "1", "--seed", "2", "--cycles"}, "--seed is given twice"},
        {{"--", "--headless=yes"}, "unknown option --"},
        {{"--seed", "--headless=yes"}, "--seed must be a whole number from 0 to 65535, not '--headless=yes'"},
        {{"--help", "--bogus"}, "unknown option --bogus"},
        {{"--scale", "9", "--headless"}, "--scale must be a whole number from 1 to 8, not '9'"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(nom_de(c.args));
        // New for each case, so that a message left by the case before cannot pass for this one's.
        std::string erreur;
        EXPECT_FALSE(lire(c.args, erreur));
        EXPECT_EQ(erreur, c.erreur);
    }
}

// Checks the fixed first, second and last lines, then the groups and options in their order, and
// last the value names, ranges and line widths.
TEST(Options, TheHelpListsTheOptionsByGroup) {
    const auto l = lignes(fm::usage());
    // Guards the indexing below, and back() on what could be an empty list.
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "usage: fourmiliere [options]");
    EXPECT_EQ(l[1], "  With no option, the colony runs in a window; the number of ants is typed there.");
    EXPECT_EQ(l.back(), "Exit status: 0 normal end, 1 fatal error or unwritable output, 2 bad command line.");
    // Each group, then its options in order, each option once.
    std::vector<std::string> vus;
    for (const auto& ligne : l) {
        // A heading starts in the first column and ends with a colon; the usage line ends with ']'
        // and so is not taken for one. The test for empty comes first because back() and [0] need
        // a character.
        if (!ligne.empty() && ligne.back() == ':' && ligne[0] != ' ') vus.push_back(ligne);
        else if (ligne.rfind("  --", 0) == 0) vus.push_back(ligne.substr(2, ligne.find(' ', 2) - 2));
    }
    // Compared as a whole, so a missing, repeated or misplaced option fails. An option added to
    // the program needs its place here, under its group.
    const std::vector<std::string> attendus{
        "Run:",      "--seed",     "--cycles", "--set", "--change", "--paint", "--world", "--until", "--replay",
        "Outputs:",
        "--start-snapshot", "--snapshot", "--dump", "--result", "--thresholds", "--flat", "--measures", "--patch-columns",
        "--ants-every",
        "--stats",   "--stats-every", "--stats-start", "--style", "--plot", "--plot-food-share", "--record",  "--movie",    "--frame-every", "--zoom",
        "Window:",   "--speed",    "--scale",  "--paused", "--panel", "Headless:", "--headless", "--ants", "--keys",
        "Help:",     "--help",     "--version"};
    EXPECT_EQ(vus, attendus);
    // The values' names and the ranges, from the declarations.
    const std::string aide = fm::usage();
    // The space after each value name makes the match end there, so "--seed N " would not be
    // satisfied by a longer name beginning with N.
    for (const char* texte : {"--seed N ", "(0 ... 65535)", "--cycles N ", "(N >= 1)", "--snapshot FILE ",
                              "--dump FILE ", "--speed N ", "(N >= 0)", "--scale N ", "(1 ... 8)",
                              "--keys SCRIPT ", "(e.g. 10:1:a,12:3:x,50:1:f)"})
        EXPECT_NE(aide.find(texte), std::string::npos) << texte;
    // The options' lines are folded to 80 columns.
    for (std::size_t i = 2; i + 1 < l.size(); ++i) EXPECT_LE(l[i].size(), 80u) << l[i];
}

// The expected lines come from the key tables themselves, so a key added to either table is
// checked without a change here.
TEST(Options, TheHelpListsTheKeysOfTheWindow) {
    const auto l = lignes(fm::usage());
    // Each key on a line of its own, with what it does, before the exit statuses.
    for (std::span<const fm::AideTouche> liste : {std::span<const fm::AideTouche>(fm::TOUCHES_COLONIE),
                                                  std::span<const fm::AideTouche>(fm::TOUCHES_FENETRE)}) {
        for (const fm::AideTouche& t : liste) {
            SCOPED_TRACE(std::string(t.touches));
            // Finds the line that begins with two spaces, the key's label and a space. The closing
            // space keeps a label from matching a longer one that starts the same way.
            const auto ligne = std::find_if(l.begin(), l.end(), [&](const std::string& x) {
                return x.rfind("  " + std::string(t.touches) + " ", 0) == 0;
            });
            // Must stop the test, since the lines below dereference the iterator.
            ASSERT_NE(ligne, l.end());
            // The effect is looked for in this one line, so a description folded onto a second
            // line would fail even if its text were complete.
            EXPECT_NE(ligne->find(t.effet), std::string::npos) << *ligne;
            EXPECT_LE(ligne->size(), 80u);
        }
    }
}

}  // namespace

// A count is shorthand only: the reader expands it, and the result holds one entry per slot with
// no trace of the count.
TEST(Options, AKeyAtSlotsInARowIsWrittenOnce) {
    // C:S:K*N: key K at N slots in a row of cycle C from S; a '*' key is a key.
    std::string erreur;
    // In "4:1:**2" the first '*' is the key and the second opens the count, giving slots 1 and 2;
    // "4:3:*" is the same key without a count, and "*1" is allowed though it adds nothing. The
    // four items with 3, 2, 1 and 1 keystrokes make seven.
    const auto o = lire({"--headless", "--cycles", "9", "--keys", "3:998:a*3,4:1:**2,4:3:*,5:1:x*1"}, erreur);
    ASSERT_TRUE(o) << erreur;
    const std::vector<std::tuple<std::int64_t, std::int64_t, char>> attendu = {
        {3, 998, 'a'}, {3, 999, 'a'}, {3, 1000, 'a'}, {4, 1, '*'}, {4, 2, '*'}, {4, 3, '*'}, {5, 1, 'x'}};
    // Sizes first: the loop runs over the expected list and would index past a shorter result.
    ASSERT_EQ(o->touches.size(), attendu.size());
    for (std::size_t i = 0; i < attendu.size(); ++i)
        EXPECT_EQ(std::make_tuple(o->touches[i].cycle, o->touches[i].case_fourmi, o->touches[i].touche), attendu[i])
            << i;
}
