// The replay file: what the writer prints the reader gives back, and a file
// that is damaged, cut short or inconsistent is refused with one line.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "program/rejeu/rejeu.hpp"

namespace {

using fm::FinRejeu;
using fm::Rejeu;

// Checks the text form of a recorded run in both directions, through texte_rejeu and lire_rejeu,
// and the arithmetic that ties a poll number to a cycle and a slot. exemple() builds the record
// that several tests copy and alter, so changing its values also means changing the literal texts
// expected below. avec_controle() puts a matching check line on hand-written text; one test
// compares it with the writer's own, and the tables of refused files rely on that. Those tables
// then look for a few words in the message that lire_rejeu leaves in its string argument. The
// tests share no mutable state, so their order does not matter.
Rejeu exemple() {
    Rejeu r;
    r.graine = 7;
    r.fourmis = 25;
    // The keys must stay in order of cycle, then slot; two may share a slot, as at 3:5. Slot 26 is
    // the highest allowed with 25 ants: it stands for a key that came after the cycle's last poll.
    // The bytes 0x0d and 0x82 and the blank are there because they are printed as \x and two hex
    // digits.
    r.touches = {{3, 5, 'a'}, {3, 5, 'x'}, {3, 6, ' '}, {3, 6, '\r'}, {12, 26, '\x82'}, {40, 1, 'f'}};
    // A stop end needs a key F or f in the list, which the last key above provides. A test that
    // drops that key must also choose another end.
    r.fin = FinRejeu::arret;
    r.cycle = 40;
    return r;
}

TEST(FichierRejeu, WhatIsPrintedReadsBackTheSame) {
    std::vector<Rejeu> cas;
    cas.push_back(exemple());
    Rejeu r;  // no key at all, the smallest values
    r.graine = 0;
    r.fourmis = 1;
    r.cycle = 1;
    cas.push_back(r);
    r = exemple();  // the largest values, a key of every byte
    r.graine = 65535;
    r.fourmis = 999;
    r.touches.clear();
    // All 256 keys share one cycle and one slot, which the order rule allows. Slot 1000 is the 999
    // ants plus one, the highest there can be, and the cycle equals the last one set below, so no
    // key comes after the end.
    for (int c = 0; c < 256; ++c) r.touches.push_back({1'000'000'000'000LL, 1000, static_cast<char>(c)});
    r.fin = FinRejeu::cycles;
    r.cycle = 1'000'000'000'000LL;
    cas.push_back(r);
    r = exemple();  // closed between two cycles, and while slot 25 waited
    r.fin = FinRejeu::fermeture;
    cas.push_back(r);
    // A close while slot 25 waits still admits a key at the slot after it, hence the key at 40:26.
    // One slot further would be refused.
    r.case_fourmi = 25;
    r.touches.push_back({40, 26, 'q'});
    cas.push_back(r);
    r = exemple();  // another model: parameters at the ends of their ranges, a world
    r.parametres_depart.repos = 32767;
    r.parametres_depart.echange = 0;
    r.parametres_depart.equilibre = 1;
    r.parametres_depart.miettes = 0;
    // The leading zeros matter: the world line takes exactly 8 hex digits, so this value tests
    // that the writer pads it.
    r.somme_monde = 0x0000abcdu;
    cas.push_back(r);
    // Without the world's sum, the next case has a single changed parameter and no world line,
    // which shows that neither needs the other.
    r.somme_monde.reset();
    r.parametres_depart = fm::PARAMETRES_DEFAUT;
    r.parametres_depart.dest_max = 32000;
    cas.push_back(r);
    r = exemple();  // edits: at cycle 0, among the keys of a cycle, several in one, at the last cycle
    // Builds a parameter change and leaves the paint fields as constructed; peinture does the
    // reverse. Both kinds go in one list, so their order relative to each other is kept.
    auto changement = [](std::int64_t c, const char* nom, std::int16_t v) {
        fm::Modification m;
        m.cycle = c;
        m.parametre = fm::parametre_nomme(nom);
        m.valeur = v;
        return m;
    };
    auto peinture = [](std::int64_t c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, int k) {
        fm::Modification m;
        m.cycle = c;
        m.x = x, m.y = y, m.largeur = w, m.hauteur = h, m.couleur = static_cast<std::uint8_t>(k);
        return m;
    };
    // The list must be in cycle order, here 0, 0, 3, 3, 3, 12, 40. Within a cycle the order given
    // is the order kept: exchange goes off and then on again at cycle 3, and swapping the two
    // would leave another final value. Widths and heights of 0 are valid, and x and y may be
    // negative.
    r.modifications = {changement(0, "rest", 5),          peinture(0, -32768, 32767, 0, 32767, 14),
                       changement(3, "exchange", 0),      peinture(3, 10, 20, 5, 5, 4),
                       changement(3, "exchange", 1),      changement(12, "pull_balance", 32767),
                       peinture(40, -3, -1, 700, 2, 0)};
    cas.push_back(r);
    for (const Rejeu& c : cas) {
        const std::string t = fm::texte_rejeu(c);
        // The trace is cut to 300 characters because the case with 256 keys would otherwise flood
        // the message of a failure.
        SCOPED_TRACE(t.substr(0, 300));
        std::string erreur;
        const auto lu = fm::lire_rejeu(t, erreur);
        // Stops the test here on failure, since the lines below dereference the result.
        ASSERT_TRUE(lu) << erreur;
        EXPECT_EQ(*lu, c);
        // Printing the record again must give the same bytes. This holds the writer and the reader
        // to one spelling for each value, beyond the equality of the two records.
        EXPECT_EQ(fm::texte_rejeu(*lu), t);
    }
    // The keys are the --keys notation, one a line; the end, then the check.
    const std::string t = fm::texte_rejeu(exemple());
    // rfind takes the last "check " in the text, so everything before the check line is compared
    // literally and the checksum itself need not be written here.
    EXPECT_EQ(t.substr(0, t.rfind("check ")),
              "fourmiliere-replay 1\nseed 7\nants 25\nkey 3:5:a\nkey 3:5:x\nkey 3:6:\\x20\n"
              "key 3:6:\\x0d\nkey 12:26:\\x82\nkey 40:1:f\nend stop 40\n");
    // The check line is "check " (6), eight hex digits (8) and the line end (1), so 15 bytes.
    EXPECT_EQ(t.size() - t.rfind("check "), 6u + 8u + 1u);
    // The parameters that differ, in the table's order, then the world, before the keys.
    Rejeu m = exemple();
    // Only the key 3:5:a remains. The f goes with the others, which is why the end becomes cycles
    // on the next line.
    m.touches.resize(1);
    m.fin = FinRejeu::cycles;
    // The three parameters are set here in another order than the one expected in the text, so the
    // test shows that the order printed does not come from the order of assignment.
    m.parametres_depart.miettes = 0;
    m.parametres_depart.repos = 10;
    m.parametres_depart.echange = 0;
    m.somme_monde = 0x5e0c2d1au;
    const std::string tm = fm::texte_rejeu(m);
    EXPECT_EQ(tm.substr(0, tm.rfind("check ")),
              "fourmiliere-replay 1\nseed 7\nants 25\nset rest 10\nset exchange off\nset crumbs 0\n"
              "world 5e0c2d1a\nkey 3:5:a\nend cycles 40\n");
    // The edits in the order they act, each after the keys of its cycle.
    Rejeu e = exemple();
    // Takes the edits from the last case pushed above. A case added after that one would change
    // what is tested here, so new cases belong before it.
    e.modifications = cas.back().modifications;
    const std::string te = fm::texte_rejeu(e);
    EXPECT_EQ(te.substr(0, te.rfind("check ")),
              "fourmiliere-replay 1\nseed 7\nants 25\nchange 0 rest 5\npaint 0 -32768 32767 0 32767 14\n"
              "key 3:5:a\nkey 3:5:x\nkey 3:6:\\x20\nkey 3:6:\\x0d\nchange 3 exchange off\npaint 3 10 20 5 5 4\n"
              "change 3 exchange on\nkey 12:26:\\x82\nchange 12 pull_balance 32767\nkey 40:1:f\n"
              "paint 40 -3 -1 700 2 0\nend stop 40\n");
}

// A valid file with its check made right, after `texte` has been edited:
// what is refused then is refused for what it says, not for its check.
std::string avec_controle(const std::string& sans_controle) {
    // CRC-32, as the writer makes it (checked below).
    std::uint32_t c = 0xFFFFFFFFu;
    // The bytes are read as unsigned char so that one such as 0x82 is not sign-extended, which
    // would set the high bits of c and spoil the sum.
    for (unsigned char o : sans_controle) {
        c ^= o;
        // Handles one bit a turn, lowest first: when the bit shifted out is 1 the polynomial is
        // mixed in, otherwise c is only shifted. So c = 2 becomes 1, and then 1 becomes
        // 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    // Eight digits and the terminating zero. The format below pads with zeros, so the length never
    // varies.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", c ^ 0xFFFFFFFFu);
    return sans_controle + "check " + hex + "\n";
}

TEST(FichierRejeu, ACheckMadeAfterTheWriterMatches) {
    // So that the table below tests what it means to.
    const std::string t = fm::texte_rejeu(exemple());
    EXPECT_EQ(avec_controle(t.substr(0, t.rfind("check "))), t);
}

// One refused text: quoi names the case in a failure's trace, and mot is a piece of the expected
// message, not all of it. The table of run ends further down uses the same type.
struct Refus {
    const char* quoi;
    std::string texte;
    const char* mot;  // in the line that says why
};

TEST(FichierRejeu, AnUnsoundFileIsRefusedWithOneLineSayingWhy) {
    const std::string debut = "fourmiliere-replay 1\nseed 7\nants 25\n";
    // Most texts pass through avec_controle so that the check is right and only the fault named
    // remains. Those meant to be cut short, or to carry a wrong check, are built without it. With
    // 25 ants the limits differ by line: a key may stand at slot 26 but not 27, while a closing
    // wait may be at slot 25 but not 26.
    const Refus cas[] = {
        {"empty", "", "not a replay file"},
        {"a PNG", "\x89PNG\r\n\x1a\n", "not a replay file"},
        {"another version", avec_controle("fourmiliere-replay 2\nseed 7\nants 25\nend stop 4\n"),
         "version '2'"},
        {"no seed", avec_controle("fourmiliere-replay 1\nants 25\nend cycles 4\n"), "line 2: the seed"},
        {"seed too large", avec_controle("fourmiliere-replay 1\nseed 65536\nants 25\nend cycles 4\n"),
         "0 to 65535"},
        {"seed with a leading zero", avec_controle("fourmiliere-replay 1\nseed 07\nants 25\nend cycles 4\n"),
         "0 to 65535"},
        {"no ant", avec_controle("fourmiliere-replay 1\nseed 7\nants 0\nend cycles 4\n"), "1 to 999"},
        {"too many ants", avec_controle("fourmiliere-replay 1\nseed 7\nants 1000\nend cycles 4\n"), "1 to 999"},
        {"slot above the ants + 1", avec_controle(debut + "key 3:27:a\nend cycles 4\n"), "line 4:"},
        {"slot 0", avec_controle(debut + "key 3:0:a\nend cycles 4\n"), "line 4:"},
        {"cycle 0", avec_controle(debut + "key 0:1:a\nend cycles 4\n"), "line 4:"},
        {"keys out of order", avec_controle(debut + "key 3:5:a\nkey 3:4:b\nend cycles 4\n"),
         "line 5: this key comes before"},
        {"keys out of order across cycles", avec_controle(debut + "key 4:1:a\nkey 3:9:b\nend cycles 4\n"),
         "line 5: this key comes before"},
        {"key after the last cycle", avec_controle(debut + "key 5:1:a\nend cycles 4\n"), "after the end"},
        {"key after a close in step mode", avec_controle(debut + "key 4:8:a\nend closed 4:6\n"),
         "after the end"},
        {"two characters", avec_controle(debut + "key 3:5:ab\nend cycles 4\n"), "one printable character"},
        {"no character", avec_controle(debut + "key 3:5:\nend cycles 4\n"), "one printable character"},
        {"a printable key in hex", avec_controle(debut + "key 3:5:\\x61\nend cycles 4\n"),
         "one printable character"},
        {"upper-case hex", avec_controle(debut + "key 3:5:\\x0D\nend cycles 4\n"), "one printable character"},
        {"no slot", avec_controle(debut + "key 3:a\nend cycles 4\n"), "cycle:slot:key"},
        {"a stop without a stop key", avec_controle(debut + "key 3:5:a\nend stop 4\n"), "no key is F or f"},
        {"an unknown end", avec_controle(debut + "end paused 4\n"), "stop, cycles or closed"},
        {"an end without its cycle", avec_controle(debut + "end cycles\n"), "last cycle"},
        {"a wait slot above the ants", avec_controle(debut + "end closed 4:26\n"), "closed C:S"},
        {"an unknown parameter", avec_controle(debut + "set smell 3\nend cycles 4\n"), "line 4: unknown parameter 'smell'"},
        {"parameters out of order", avec_controle(debut + "set exchange off\nset rest 10\nend cycles 4\n"),
         "line 5: set rest is out of place"},
        {"a parameter twice", avec_controle(debut + "set rest 10\nset rest 11\nend cycles 4\n"),
         "line 5: set rest is out of place"},
        {"a parameter at its default", avec_controle(debut + "set rest 30\nend cycles 4\n"), "at its default"},
        {"a parameter out of range", avec_controle(debut + "set pull_balance 0\nend cycles 4\n"),
         "pull_balance must be a whole number from 1 to 32767"},
        {"a switch as a number", avec_controle(debut + "set exchange 0\nend cycles 4\n"), "on or off"},
        {"a parameter without a value", avec_controle(debut + "set rest\nend cycles 4\n"), "rest needs a value"},
        {"a value with a sign", avec_controle(debut + "set rest +1\nend cycles 4\n"), "line 4: rest must"},
        {"a world's check too short", avec_controle(debut + "world 5e0c2d1\nend cycles 4\n"), "8 hex digits"},
        {"a world's check in capitals", avec_controle(debut + "world 5E0C2D1A\nend cycles 4\n"), "8 hex digits"},
        {"a world before a parameter", avec_controle(debut + "world 5e0c2d1a\nset rest 10\nend cycles 4\n"),
         "line 5:"},
        {"two worlds", avec_controle(debut + "world 5e0c2d1a\nworld 5e0c2d1a\nend cycles 4\n"), "line 5:"},
        {"a parameter after a key", avec_controle(debut + "key 3:5:a\nset rest 10\nend cycles 4\n"), "line 5:"},
        {"cut after a parameter", debut + "set rest 10\n", "cut short"},
        {"a change of crumbs", avec_controle(debut + "change 3 crumbs 5\nend cycles 4\n"), "acts only when a run starts"},
        {"a change of start_spread", avec_controle(debut + "change 3 start_spread 5\nend cycles 4\n"),
         "line 4: start_spread acts only when a run starts"},
        {"a change of an unknown parameter", avec_controle(debut + "change 3 smell 5\nend cycles 4\n"),
         "unknown parameter 'smell'"},
        {"a change out of range", avec_controle(debut + "change 3 wall_band 0\nend cycles 4\n"),
         "wall_band must be a whole number from 1"},
        {"a change without its value", avec_controle(debut + "change 3 rest\nend cycles 4\n"), "change C NAME VALUE"},
        {"a change without its cycle", avec_controle(debut + "change rest 5\nend cycles 4\n"), "change C NAME VALUE"},
        {"a change's cycle with a leading zero", avec_controle(debut + "change 03 rest 5\nend cycles 4\n"),
         "change C NAME VALUE"},
        {"a change after the last cycle", avec_controle(debut + "change 5 rest 5\nend cycles 4\n"), "after the end"},
        {"edits out of order", avec_controle(debut + "change 3 rest 5\npaint 2 0 0 1 1 4\nend cycles 4\n"),
         "line 5: this edit comes before"},
        {"a paint of the ants' colour", avec_controle(debut + "paint 3 0 0 1 1 15\nend cycles 4\n"), "0 to 14"},
        {"a paint of negative width", avec_controle(debut + "paint 3 0 0 -1 1 4\nend cycles 4\n"), "W and H from 0"},
        {"a paint of minus zero", avec_controle(debut + "paint 3 -0 0 1 1 4\nend cycles 4\n"), "X and Y"},
        {"a paint past the coordinates", avec_controle(debut + "paint 3 32768 0 1 1 4\nend cycles 4\n"), "X and Y"},
        {"a paint with a word missing", avec_controle(debut + "paint 3 0 0 1 4\nend cycles 4\n"),
         "paint C X Y W H COLOUR"},
        {"a paint with two blanks", avec_controle(debut + "paint 3 0  0 1 1 4\nend cycles 4\n"),
         "paint C X Y W H COLOUR"},
        {"a change before a parameter", avec_controle(debut + "change 3 rest 5\nset rest 10\nend cycles 4\n"),
         "line 5:"},
        {"an unknown line", avec_controle(debut + "pause 3\nend cycles 4\n"), "line 4:"},
        {"a blank line", avec_controle(debut + "\nend cycles 4\n"), "line 4:"},
        {"no end", debut + "key 3:5:a\n", "cut short"},
        {"no check", debut + "end cycles 4\n", "cut short"},
        {"a check for other lines", debut + "end cycles 5\ncheck 00000000\n", "check does not match"},
        {"a check in capitals", [] {
             std::string t = fm::texte_rejeu(exemple());
             // The last blank in the file is the one after "check", so the loop touches only the
             // digits and the line end, which toupper leaves alone. The example's check must
             // contain a letter from a to f for this case to change anything.
             for (std::size_t i = t.rfind(' ') + 1; i < t.size(); ++i) t[i] = static_cast<char>(std::toupper(t[i]));
             return t;
         }(),
         "check"},
        {"the last line end missing", [] {
             std::string t = fm::texte_rejeu(exemple());
             t.pop_back();
             return t;
         }(),
         "no end"},
        {"something after the check", fm::texte_rejeu(exemple()) + "key 50:1:a\n", "nothing may follow"},
        {"lines ended as on another system", [] {
             std::string t, u = fm::texte_rejeu(exemple());
             for (char c : u) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return t;
         }(),
         "line 1:"},
    };
    for (const Refus& c : cas) {
        SCOPED_TRACE(c.quoi);
        std::string erreur;
        EXPECT_FALSE(fm::lire_rejeu(c.texte, erreur));
        EXPECT_NE(erreur.find(c.mot), std::string::npos) << erreur;
        // The message must fit on one line, so a line end quoted from the damaged text must not
        // slip into it.
        EXPECT_EQ(erreur.find('\n'), std::string::npos) << erreur;
    }
}

TEST(FichierRejeu, AnyByteChangedOrAnyCutIsRefused) {
    // Runs twice, the second time with set and world lines in the text, so that damage to those
    // lines is tried as well.
    for (const bool modele : {false, true}) {
        Rejeu r = exemple();
        r.fin = FinRejeu::fermeture;
        r.case_fourmi = 3;
        r.touches.pop_back();
        if (modele) {
            r.parametres_depart.perte_echange = 7;
            r.parametres_depart.echange = 0;
            r.somme_monde = 0x12345678u;
        }
        const std::string t = fm::texte_rejeu(r);
        std::string erreur;
        // The undamaged text must be accepted first; otherwise the refusals below would prove
        // nothing about the damage.
        ASSERT_TRUE(fm::lire_rejeu(t, erreur)) << erreur;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Each mask flips one bit and gives another kind of damage: 0x01 turns 4 into 5, 0x10
            // turns 0 into a blank, 0x20 turns a into A, and 0x80 takes the byte out of ASCII.
            for (const int masque : {0x01, 0x02, 0x10, 0x20, 0x80}) {
                std::string abime = t;
                abime[i] = static_cast<char>(abime[i] ^ masque);
                EXPECT_FALSE(fm::lire_rejeu(abime, erreur)) << "byte " << i << " ^ " << masque;
                EXPECT_FALSE(erreur.empty());
            }
            // At i = 0 the text is empty, and at the last i only the final line end is missing.
            // The whole text is never tried here, as it is valid.
            EXPECT_FALSE(fm::lire_rejeu(t.substr(0, i), erreur)) << "cut after " << i << " bytes";
            EXPECT_FALSE(fm::lire_rejeu(t.substr(0, i) + t.substr(i + 1), erreur)) << "byte " << i << " dropped";
        }
    }
}

TEST(FichierRejeu, AKeyStandsBeforeThePollItArrivedAt) {
    struct Cas {
        std::uint64_t poll;
        std::int64_t dernier_cycle;
        // The place expected for the key. Poll p falls in cycle p / 25 + 1 at slot p % 25 + 1, so
        // 54 gives cycle 3, slot 5. Poll 250 would be slot 1 of cycle 11, past the last cycle 10,
        // and is therefore given as slot 26 of cycle 10.
        std::int64_t cycle, case_fourmi;
    };
    // 25 ants: poll 0 is slot 1 of cycle 1, poll 25 slot 1 of cycle 2.
    const Cas cas[] = {
        {0, 10, 1, 1},   {24, 10, 1, 25}, {25, 10, 2, 1},
        {54, 10, 3, 5},
        // After the last poll of the run: the slot after the last one.
        {250, 10, 10, 26}, {249, 10, 10, 25},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.poll);
        const fm::ToucheScript t = fm::position_touche(c.poll, 'k', 25, c.dernier_cycle);
        EXPECT_EQ(t.cycle, c.cycle);
        EXPECT_EQ(t.case_fourmi, c.case_fourmi);
        EXPECT_EQ(t.touche, 'k');
    }
}

TEST(FichierRejeu, APollAndItsCycleAndSlotAreOneAnother) {
    // With 1 ant the slot is always 1 and the cycle is the poll plus one; with 999 the polls tried
    // reach only the third cycle. The step of 7 has no factor in common with these counts, so the
    // slots met vary from cycle to cycle.
    for (const std::int64_t n : {1, 2, 25, 999})
        for (std::uint64_t poll = 0; poll < 3000; poll += 7) {
            const fm::PositionPoll p = fm::position_poll(poll, n);
            ASSERT_GE(p.case_fourmi, 1);
            ASSERT_LE(p.case_fourmi, n);
            ASSERT_EQ(fm::poll_position(p.cycle, p.case_fourmi, n), poll) << n << " ants";
        }
    // The slot of the last poll made, while the cycle under way is the one
    // after those completed: none before its first poll, and none once its
    // last is counted with the cycle.
    const struct {
        std::uint64_t polls;
        // The result expected is the polls left once 25 for each completed cycle are taken away,
        // if that lies from 1 to 25, and 0 otherwise. So 60 polls with 2 cycles done give 10,
        // while 60 with 1 done leave 35, more than one cycle holds, and give 0.
        std::int64_t cycles, case_fourmi;
    } cas[] = {{0, 0, 0}, {1, 0, 1}, {25, 0, 25}, {25, 1, 0}, {26, 1, 1}, {60, 2, 10}, {60, 1, 0}};
    for (const auto& c : cas)
        EXPECT_EQ(fm::case_du_dernier_poll(c.polls, c.cycles, 25), c.case_fourmi) << c.polls << " polls";
}

}  // namespace

namespace {

// The ends of a run that did not end normally: written as the README shows
// them, read back the same; and the files that cannot be such an end.
TEST(FichierRejeu, TheEndsOfARunCutShortReadBackTheSameAndAreCheckedToo) {
    const std::string debut = "fourmiliere-replay 1\nseed 7\nants 25\nkey 3:5:a\n";
    const struct {
        const char* fin;
        FinRejeu comment;
        std::int64_t cycle;
        // case_fourmi is 0 when the line gives a cycle without a slot, and signal is 0 for the
        // ends that carry no number.
        int case_fourmi, signal;
        // True when the line closes with the word wait. The end then admits keys up to the slot
        // after its own, which is how 3:4 with wait accepts the key at 3:5.
        bool attente;
    } lus[] = {
        {"end script 3:5\n", FinRejeu::script, 3, 5, 0, false},
        {"end signal 15 3:5\n", FinRejeu::signal, 3, 5, 15, false},
        {"end signal 2 3:4 wait\n", FinRejeu::signal, 3, 4, 2, true},
        {"end signal 1 40\n", FinRejeu::signal, 40, 0, 1, false},
        {"end signal 13 3:5\n", FinRejeu::signal, 3, 5, 13, false},
        // The display lost, or the window destroyed from outside.
        {"end lost 3:5\n", FinRejeu::perdue, 3, 5, 0, false},
        {"end lost 3:4 wait\n", FinRejeu::perdue, 3, 4, 0, true},
        {"end lost 40\n", FinRejeu::perdue, 40, 0, 0, false},
    };
    for (const auto& l : lus) {
        SCOPED_TRACE(l.fin);
        const std::string t = avec_controle(debut + l.fin);
        std::string erreur;
        const auto r = fm::lire_rejeu(t, erreur);
        ASSERT_TRUE(r) << erreur;
        EXPECT_EQ(r->fin, l.comment);
        EXPECT_EQ(r->cycle, l.cycle);
        EXPECT_EQ(r->case_fourmi, l.case_fourmi);
        EXPECT_EQ(r->signal, l.signal);
        EXPECT_EQ(r->attente, l.attente);
        EXPECT_EQ(fm::texte_rejeu(*r), t);
    }
    // The signal number meets two different messages: 0 and 65 are refused as badly formed, while
    // 9, 11, 19 and 64 are well formed but not among the four accepted. The last row is one cycle
    // more than 1000000000000, the largest cycle read back in the first test.
    const Refus refus[] = {
        {"a script run out between two cycles", avec_controle(debut + "end script 4\n"), "script C:S"},
        {"a script run out at a slot above the ants", avec_controle(debut + "end script 4:26\n"), "script C:S"},
        {"a signal without its number", avec_controle(debut + "end signal 4:2\n"), "signal N C"},
        {"signal 0", avec_controle(debut + "end signal 0 4:2\n"), "signal N C"},
        {"signal 65", avec_controle(debut + "end signal 65 4:2\n"), "signal N C"},
        // Only the signals a run hears and records: a replay cannot end as
        // no session did.
        {"signal 9", avec_controle(debut + "end signal 9 4:2\n"), "one of 1, 2, 13, 15"},
        {"signal 11", avec_controle(debut + "end signal 11 40\n"), "one of 1, 2, 13, 15"},
        {"signal 19", avec_controle(debut + "end signal 19 4:2\n"), "one of 1, 2, 13, 15"},
        {"signal 64", avec_controle(debut + "end signal 64 4:2\n"), "one of 1, 2, 13, 15"},
        {"a display lost at slot 0", avec_controle(debut + "end lost 4:0\n"), "lost C:S"},
        {"a display lost with a number", avec_controle(debut + "end lost 15 4:2\n"), "lost C:S"},
        {"a wait between two cycles", avec_controle(debut + "end signal 15 4 wait\n"), "wait"},
        {"a signal at slot 0", avec_controle(debut + "end signal 15 4:0\n"), "signal N C:S"},
        // A key stands at the latest before the poll the signal stopped at,
        // or before the slot after the wait.
        {"a key after the signal's poll", avec_controle(debut + "end signal 15 3:4\n"), "after the end"},
        {"a key after the wait", avec_controle(debut + "end script 3:3\n"), "after the end"},
        {"a signal past the last cycle", avec_controle(debut + "end signal 15 1000000000001\n"), "last cycle"},
    };
    for (const Refus& c : refus) {
        SCOPED_TRACE(c.quoi);
        std::string erreur;
        EXPECT_FALSE(fm::lire_rejeu(c.texte, erreur));
        EXPECT_NE(erreur.find(c.mot), std::string::npos) << erreur;
    }
    // Where a key typed just before the signal may stand.
    std::string erreur;
    EXPECT_TRUE(fm::lire_rejeu(avec_controle(debut + "end signal 15 3:5\n"), erreur)) << erreur;
    // The counterpart of the refused "end signal 15 3:4" above: the same slot and the same key,
    // and only the word wait makes the file valid.
    EXPECT_TRUE(fm::lire_rejeu(avec_controle(debut + "end signal 15 3:4 wait\n"), erreur)) << erreur;
}

}  // namespace
