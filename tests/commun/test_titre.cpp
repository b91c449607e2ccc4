// The title of the window and of the page's status line, worded from the
// facts it shows, without a display.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "display/commun/titre.hpp"

namespace {

using fm::FaitsTitre;
using fm::Phase;
using namespace std::chrono_literals;

// Facts of a run under way, which the tests below alter field by field. The fields not set here
// keep their defaults, and the expected titles rest on them: no slot awaited, no hold, and a new
// run on offer at the end.
FaitsTitre en_course() {
    FaitsTitre f;
    f.phase = Phase::course;
    f.nombre_fourmis = 25;
    f.graine = 7;
    f.cycle = 1234;
    f.vitesse = 200;
    return f;
}

TEST(Titre, WhileTheNumberIsTypedItAsksForIt) {
    FaitsTitre f;
    EXPECT_EQ(fm::titre_fenetre(f).complet, "fourmiliere - number of ants?");
    f.nombre_fourmis = 25;  // taken, and held on the screen a moment
    EXPECT_EQ(fm::titre_fenetre(f).complet, "fourmiliere - 25 ants");
    f.nombre_fourmis = 1;
    EXPECT_EQ(fm::titre_fenetre(f).complet, "fourmiliere - 1 ant");
    // No cycle number is shown in this phase, so both forms of the title are the same.
    EXPECT_EQ(fm::titre_fenetre(f).sans_cycle, "fourmiliere - 1 ant");
}

TEST(Titre, TheRunShowsAntsSeedCyclePaceAndMode) {
    FaitsTitre f = en_course();
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - cycle 1234 - 200 cycles/s - running");
    EXPECT_EQ(fm::titre_fenetre(f).sans_cycle, "fourmiliere - 25 ants - seed 7 - 200 cycles/s - running");
    // Each unit takes its singular from its own number, and a seed or cycle of 0 is still written
    // out, not dropped as if missing.
    f.nombre_fourmis = 1;
    f.graine = 0;
    f.cycle = 0;
    f.vitesse = 1;
    EXPECT_EQ(fm::titre_fenetre(f).complet, "fourmiliere - 1 ant - seed 0 - cycle 0 - 1 cycle/s - running");
    f.graine = 65535;
    // A pace of 0 means no pace is asked for, so a word replaces the number.
    f.vitesse = 0;
    EXPECT_EQ(fm::titre_fenetre(f).complet, "fourmiliere - 1 ant - seed 65535 - cycle 0 - unpaced - running");
    f.vitesse = 1'000'000'000;
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 1 ant - seed 65535 - cycle 0 - 1000000000 cycles/s - running");
}

TEST(Titre, StepByStepNamesTheSlotOfTheCycleUnderWay) {
    FaitsTitre f = en_course();
    f.pas_a_pas = true;
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - cycle 1234 - 200 cycles/s - step by step");
    // A wait holds up a slot of the next cycle.
    f.case_attendue = 12;
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - cycle 1235 - 200 cycles/s - step by step, ant 12");
    // The slot stays in the form without the cycle, so passing from one ant to the next counts as
    // more than a change of cycle number.
    EXPECT_EQ(fm::titre_fenetre(f).sans_cycle,
              "fourmiliere - 25 ants - seed 7 - 200 cycles/s - step by step, ant 12");
}

TEST(Titre, AnotherModelIsNamedAfterTheSeedInBothTitles) {
    FaitsTitre f = en_course();
    f.parametres_hors_defaut = "rest=10 exchange=off";
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - rest=10 exchange=off - cycle 1234 - 200 cycles/s - running");
    f.nom_monde = "maze.png";
    EXPECT_EQ(fm::titre_fenetre(f).sans_cycle,
              "fourmiliere - 25 ants - seed 7 - rest=10 exchange=off - world maze.png - 200 cycles/s - running");
    // An empty text takes its separator away with it, while the world keeps its place after the
    // seed.
    f.parametres_hors_defaut = {};
    f.phase = Phase::fin;
    f.relance = false;
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - world maze.png - cycle 1234 - 200 cycles/s - ended");
}

TEST(Titre, TheEndAndTheWindowsOwnHoldsSaySo) {
    FaitsTitre f = en_course();
    f.pas_a_pas = true;  // each says so whatever the colony's mode
    f.case_attendue = 3;
    f.pause = true;
    // The pause hides the step-by-step wording and its ant, but slot 3 is still awaited, so the
    // cycle shown stays 1234 + 1.
    EXPECT_EQ(fm::titre_fenetre(f).complet, "fourmiliere - 25 ants - seed 7 - cycle 1235 - 200 cycles/s - paused");
    f.confirmation = true;
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - cycle 1235 - 200 cycles/s - new run? n new seed, s same seed, "
              "other keys go on");
    // With no slot awaited the cycle is shown as it stands, 300 and not 301. The pause and the
    // question are still set below, so the end must win over both.
    f.case_attendue = 0;
    f.phase = Phase::fin;
    f.cycle = 300;
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - cycle 300 - 200 cycles/s - ended: n new run, s same seed, "
              "q quit");
    // The page offers no new run at the end.
    f.relance = false;
    EXPECT_EQ(fm::titre_fenetre(f).complet, "fourmiliere - 25 ants - seed 7 - cycle 300 - 200 cycles/s - ended");
    EXPECT_EQ(fm::titre_fenetre(f).sans_cycle, "fourmiliere - 25 ants - seed 7 - 200 cycles/s - ended");
}

TEST(Titre, ThePaceReachedIsShownWhenItFallsShort) {
    struct Cas {
        int vitesse;
        std::optional<double> atteinte;
        const char* allure;
    };
    // At 200 the limit is 95 % of the pace, 190: 190.0 still passes, while 189.6 falls short and
    // is then rounded to 190. The unit follows the pace asked for, hence "1 of 1 cycle/s" for 0.5.
    // With no pace asked for, there is nothing to fall short of and any pace reached is shown.
    const Cas cas[] = {
        {200, std::nullopt, "200 cycles/s"},
        {200, 199.4, "200 cycles/s"},  // within 5 %
        {200, 190.0, "200 cycles/s"},
        {200, 189.6, "190 of 200 cycles/s"},
        {819200, 506000.4, "506000 of 819200 cycles/s"},
        {1, 0.5, "1 of 1 cycle/s"},
        {0, std::nullopt, "unpaced"},
        {0, 506000.0, "unpaced, 506000 cycles/s"},
    };
    for (const Cas& c : cas) {
        FaitsTitre f = en_course();
        f.vitesse = c.vitesse;
        f.atteinte = c.atteinte;
        const fm::Titre t = fm::titre_fenetre(f);
        EXPECT_EQ(t.complet, "fourmiliere - 25 ants - seed 7 - cycle 1234 - " + std::string(c.allure) + " - running");
        // The pace reached changes with the cycle number, not at once.
        f.atteinte = c.atteinte ? std::optional<double>(*c.atteinte * 0.9) : std::nullopt;
        // The rows at 200 are left out because the cut can change the wording itself: 199.4
        // becomes 179.46, which crosses the limit of 190.
        if (c.atteinte && c.vitesse != 200) {
            EXPECT_EQ(fm::titre_fenetre(f).sans_cycle, t.sans_cycle);
        }
    }
}

// The tracker remembers its last write, so the order of these calls matters. Times are offsets
// from one instant, and the test never sleeps.
TEST(Titre, OnlyTheCycleNumberWaitsBetweenChanges) {
    fm::SuiviTitre suivi;
    const fm::Instant t0 = fm::Horloge::now();
    FaitsTitre f = en_course();
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0));
    EXPECT_FALSE(suivi.a_ecrire(fm::titre_fenetre(f), true, t0 + 1s)) << "the same title is not written again";
    ++f.cycle;
    EXPECT_FALSE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0 + 249ms));
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), true, t0 + 1ms)) << "unless asked at once";
    ++f.cycle;
    // The wait runs from the last write, the forced one at t0 + 1ms, and a wait of exactly one
    // period is enough.
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0 + 1ms + fm::PERIODE_TITRE));
    // Anything else changes the title at once.
    ++f.cycle;
    f.vitesse = 400;
    // Only 1 ms after the last write and not forced: the new pace alone lets it through, though
    // the cycle has changed too.
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0 + 2ms + fm::PERIODE_TITRE));
    f.phase = Phase::fin;
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0 + 3ms + fm::PERIODE_TITRE));
}

}  // namespace
