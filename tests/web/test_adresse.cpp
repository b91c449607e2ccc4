// The page's address, read (program/web/adresse.cpp) and written
// (display/web/lien_web.cpp): plain C++, tested without a browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/web/lien_web.hpp"
#include "program/rejeu/rejeu.hpp"
#include "program/web/adresse.hpp"

namespace fm {
namespace {

std::optional<DemandeAdresse> lire(std::string_view q, std::string* erreur = nullptr) {
    std::string e;
    auto d = lire_adresse(q, e);
    if (erreur != nullptr) *erreur = e;
    return d;
}

TEST(Adresse, TheRunsLinkReadsBackAsTheRun) {
    // Every key a script holds, those an address gives a meaning to among them.
    std::vector<ToucheScript> touches;
    for (int c = 0x20; c <= 0x7E; ++c) touches.push_back({c, 1 + c % 7, static_cast<char>(c)});
    struct Cas {
        std::optional<unsigned int> graine;
        int fourmis;
        std::int64_t cycles;
        std::optional<int> vitesse;
    };
    for (const Cas& c : {Cas{0, 1, 0, std::nullopt}, Cas{65535, 999, 123456789012, 0}, Cas{7, 25, 3000, 500}}) {
        const std::string q = requete_course(c.graine, c.fourmis, c.cycles, c.vitesse, touches);
        std::string erreur;
        const auto d = lire(q, &erreur);
        ASSERT_TRUE(d) << q << ": " << erreur;
        EXPECT_EQ(d->graine, c.graine);
        EXPECT_EQ(d->fourmis, std::to_string(c.fourmis));
        EXPECT_EQ(d->cycles, c.cycles);
        EXPECT_EQ(d->vitesse, c.vitesse);
        ASSERT_EQ(d->touches.size(), touches.size());
        for (std::size_t i = 0; i < touches.size(); ++i) {
            EXPECT_EQ(d->touches[i].cycle, touches[i].cycle);
            EXPECT_EQ(d->touches[i].case_fourmi, touches[i].case_fourmi);
            EXPECT_EQ(d->touches[i].touche, touches[i].touche);
        }
    }
    // Before the number: only what is known.
    EXPECT_EQ(requete_course(std::nullopt, 0, 40, std::nullopt, {}), "cycles=40");
    EXPECT_EQ(requete_course(3, 0, 0, 0, {}), "seed=3&speed=0");
}

TEST(Adresse, AReplaysLinkReadsBackAsItsFile) {
    Rejeu r;
    r.graine = 9;
    r.fourmis = 10;
    r.touches = {{12, 1, 'a'}, {12, 2, '\r'}, {12, 3, '%'}, {12, 4, '+'}, {12, 5, '&'}};
    r.fin = FinRejeu::fermeture;
    r.cycle = 12;
    r.case_fourmi = 6;
    const std::string texte = texte_rejeu(r);
    const auto d = lire(requete_rejeu(texte, 0));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->texte_rejeu, texte);
    ASSERT_TRUE(d->rejeu);
    EXPECT_EQ(*d->rejeu, r);
    EXPECT_EQ(d->vitesse, 0);
}

TEST(Adresse, WhatABrowserSendsIsRead) {
    // The '?' itself, '+' for a blank, %HH in either case, empty pairs.
    const auto d = lire("?seed=%37&&ants=+%32%35+&keys=3%3a5%3Aa%2c4:1:%2b&");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->graine, 7);
    EXPECT_EQ(d->fourmis, " 25 ");
    ASSERT_EQ(d->touches.size(), 2u);
    EXPECT_EQ(d->touches[1].touche, '+');
    EXPECT_TRUE(lire(""));
    EXPECT_TRUE(lire("?"));
    // A number the entry refuses is the entry's to refuse.
    EXPECT_EQ(lire("ants=1000")->fourmis, "1000");
}

TEST(Adresse, ABadAddressSaysWhichValueAndWhy) {
    const struct {
        const char* requete;
        const char* erreur;
    } cas[] = {
        {"seed=65536", "seed must be a whole number from 0 to 65535, not '65536'"},
        {"seed=", "seed must be a whole number from 0 to 65535, not ''"},
        {"seed=7x", "seed must be a whole number from 0 to 65535, not '7x'"},
        {"seed=+7", "seed must be a whole number from 0 to 65535, not ' 7'"},
        {"seed", "seed must be a whole number from 0 to 65535, not ''"},
        {"cycles=0", "cycles must be a whole number from 1, not '0'"},
        {"speed=-1", "speed must be a whole number of cycles a second from 0, not '-1'"},
        {"ants=25%00", "ants holds a NUL byte (%00), which no value has"},
        {"ants=2%005", "ants holds a NUL byte (%00), which no value has"},
        {"seed=1&seed=1", "seed is given twice ('1' and '1'): give it once"},
        {"ants=3&ANTS=3", "the address has no value named 'ANTS' (it takes seed, ants, cycles, speed, keys, replay, change, paint, paused and the colony's parameters)"},
        {"change=5:crumbs=3", "crumbs acts only when a run starts: it cannot be changed during one (set it with --set)"},
        {"change=-1:rest=3", "change is written C:NAME=VALUE, C a cycle from 0, not '-1:rest=3'"},
        {"paint=-1:1,2,3,4:4", "paint is written C:X,Y,W,H:COLOUR, C a cycle from 0, not '-1:1,2,3,4:4'"},
        {"change=0:crumbs=3", "crumbs acts only when a run starts: it cannot be changed during one (set it with --set)"},
        {"paint=0:1,2,3:4", "paint is written C:X,Y,W,H:COLOUR, X and Y from -32768 to 32767, W and H from 0 to 32767, not '0:1,2,3:4'"},
        {"paused=yes", "paused takes no value (or on, off), not 'yes'"},
        {"change=5:rest=3&change=6:smell=1", "unknown parameter 'smell'"},
        {"paint=5:1,2,3,4:15", "a paint's colour is a colour code from 0 to 14 (15 is the ants'), not 15"},
        {"a%zzb=1", "a name of the address has a % not followed by two hexadecimal digits"},
        {"ants=5%2", "ants has a % not followed by two hexadecimal digits"},
        {"keys=1:1", "keys: keystroke 1 is not of the form cycle:slot:key"},
        {"replay=x", "replay: not a replay file (it does not begin with \"fourmiliere-replay\")"},
        {"seed=%01%1b", "seed must be a whole number from 0 to 65535, not '\\x01\\x1B'"},
        {"ants=1&seed=99999999999999999999999999999999999999999999999",
         "seed must be a whole number from 0 to 65535, not '9999999999999999999999999999999999999999...'"},
    };
    for (const auto& c : cas) {
        std::string erreur;
        EXPECT_FALSE(lire(c.requete, &erreur)) << c.requete;
        EXPECT_EQ(erreur, c.erreur) << c.requete;
    }
    // A replay gives its whole run.
    const std::string rejeu = requete_rejeu(texte_rejeu(Rejeu{}), std::nullopt);
    std::string erreur;
    EXPECT_TRUE(lire(rejeu + "&speed=0", &erreur)) << erreur;
    EXPECT_FALSE(lire("cycles=5&" + rejeu, &erreur));
    EXPECT_EQ(erreur, "replay gives its run's seed, ants, keys, parameters, changes and end: cycles cannot go with it");
    EXPECT_FALSE(lire(rejeu + "&change=5:rest=3", &erreur));
}

// Changes and paints in the link, as many as there are, in their order
// across both names: read back as the command line would take them.
TEST(Adresse, TheChangesAndPaintsOfALinkReadBackInTheirOrder) {
    const std::string q = requete_course(7, 25, 900, std::nullopt, {}, "rest=10",
                                         "change=300:exchange=off paint=300:-5,10,20,30:6 change=300:rest=4 "
                                         "paint=1:0,0,640,480:0");
    EXPECT_EQ(q, "seed=7&ants=25&rest=10&change=300:exchange%3Doff&paint=300:-5%2C10%2C20%2C30:6&"
                 "change=300:rest%3D4&paint=1:0%2C0%2C640%2C480:0&cycles=900");
    std::string erreur;
    const auto d = lire(q, &erreur);
    ASSERT_TRUE(d) << erreur;
    ASSERT_EQ(d->modifications.size(), 4u);
    std::string relu;
    for (const Modification& m : d->modifications)
        relu += std::string(relu.empty() ? "" : " ") + (m.peinture() ? "paint=" : "change=") + texte_modification(m);
    EXPECT_EQ(relu, "change=300:exchange=off paint=300:-5,10,20,30:6 change=300:rest=4 paint=1:0,0,640,480:0");
    ASSERT_EQ(d->reglages.size(), 1u);
}

// What a paused start set or painted before the first cycle: edits of
// cycle 0, as the replay file holds them; and the paused start itself.
TEST(Adresse, APausedStartAndItsEditsBeforeTheFirstCycleReadBack) {
    const std::string q = requete_course(7, 25, 0, std::nullopt, {}, {}, "change=0:dest_max=60 paint=0:1,2,3,4:6") +
                          "&paused";
    std::string erreur;
    const auto d = lire(q, &erreur);
    ASSERT_TRUE(d) << erreur;
    EXPECT_TRUE(d->en_pause);
    ASSERT_EQ(d->modifications.size(), 2u);
    EXPECT_EQ(texte_modification(d->modifications[0]), "0:dest_max=60");
    EXPECT_EQ(texte_modification(d->modifications[1]), "0:1,2,3,4:6");
    for (const auto& [requete, pause] : {std::pair{"paused=on", true}, {"paused=off", false}, {"seed=1", false}})
        EXPECT_EQ(lire(requete)->en_pause, pause) << requete;
    // A replay's pace and paused start are the page's own.
    EXPECT_TRUE(lire(requete_rejeu(texte_rejeu(Rejeu{}), std::nullopt) + "&paused"));
}

TEST(Adresse, TheKeysTypedTakeTheirPlaceAmongTheAddresss) {
    // The address's keys at cycle 5, a key typed at the end of cycle 4 (it
    // waits from the first poll of cycle 5) and one in a wait of slot 3 of
    // cycle 6, for 3 ants: that slot's next is the next cycle's first.
    LienCourse lien({{5, 1, 'x'}, {5, 4, 'y'}, {7, 1, 'z'}});
    FaitsCourse f;
    f.nombre_fourmis = 3;
    f.cycle = 4;
    lien.noter('a', f, 0);
    f.cycle = 5;
    lien.noter('b', f, 3);
    lien.noter('\r', f, 0);
    const std::vector<ToucheScript> t = lien.touches(3);
    const std::vector<std::tuple<std::int64_t, int, char>> attendu = {
        {5, 1, 'a'}, {5, 1, 'x'}, {6, 1, 'y'}, {7, 1, 'b'}, {7, 1, 'z'}};
    ASSERT_EQ(t.size(), attendu.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(std::tuple(t[i].cycle, t[i].case_fourmi, t[i].touche), attendu[i]) << i;
    // Enter has no place in a script: the link says it does not hold it.
    EXPECT_FALSE(lien.complet());
}

}  // namespace
}  // namespace fm
