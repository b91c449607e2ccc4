// The window's title, worded from the facts it shows, without a display.
#include <gtest/gtest.h>

#include <chrono>

#include "display/fenetre/titre.hpp"

namespace {

using fm::FaitsTitre;
using fm::Phase;
using namespace std::chrono_literals;

// Checks the wording titre_fenetre gives to facts filled in by hand, then the moments at which
// SuiviTitre lets a title be written. The run set up here is the usual starting point, and each
// test changes only the fields it is about, keeping them for the expectations that follow. Titles
// come in two texts, with and without the cycle number, and comparing the second is what tells a
// mere new cycle from any other change.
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
    // Before the run there is no cycle number to leave out, so both texts are the same.
    EXPECT_EQ(fm::titre_fenetre(f).sans_cycle, "fourmiliere - 1 ant");
}

TEST(Titre, TheRunShowsAntsSeedCyclePaceAndMode) {
    FaitsTitre f = en_course();
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - cycle 1234 - 200 cycles/s - running");
    EXPECT_EQ(fm::titre_fenetre(f).sans_cycle, "fourmiliere - 25 ants - seed 7 - 200 cycles/s - running");
    f.nombre_fourmis = 1;
    f.graine = 0;
    f.cycle = 0;
    f.vitesse = 1;
    EXPECT_EQ(fm::titre_fenetre(f).complet, "fourmiliere - 1 ant - seed 0 - cycle 0 - 1 cycle/s - running");
    f.graine = 65535;
    // 0 stands for no pacing and gets a word of its own instead of a number.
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
    // Awaiting slot 12 shows cycle + 1, so 1234 reads as 1235, and adds the ant to the mode.
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - cycle 1235 - 200 cycles/s - step by step, ant 12");
    EXPECT_EQ(fm::titre_fenetre(f).sans_cycle,
              "fourmiliere - 25 ants - seed 7 - 200 cycles/s - step by step, ant 12");
}

TEST(Titre, TheEndAsksForAKey) {
    FaitsTitre f = en_course();
    f.phase = Phase::fin;
    f.cycle = 300;
    // No slot is awaited here, so the cycle stays at 300 as set.
    f.pas_a_pas = true;  // the end says so whatever the mode was
    EXPECT_EQ(fm::titre_fenetre(f).complet,
              "fourmiliere - 25 ants - seed 7 - cycle 300 - 200 cycles/s - ended, press a key");
}

TEST(Titre, OnlyTheCycleNumberWaitsBetweenChanges) {
    fm::SuiviTitre suivi;
    const fm::Instant t0 = fm::Horloge::now();
    FaitsTitre f = en_course();
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0));
    // Asking at once lifts the wait between titles but does not make an unchanged title worth
    // writing.
    EXPECT_FALSE(suivi.a_ecrire(fm::titre_fenetre(f), true, t0 + 1s)) << "the same title is not written again";
    ++f.cycle;
    EXPECT_FALSE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0 + 249ms));
    // Being accepted here makes t0 + 1ms the new start of the wait, which the next expectation
    // counts from.
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), true, t0 + 1ms)) << "unless asked at once";
    ++f.cycle;
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0 + 1ms + fm::PERIODE_TITRE));
    // Anything else changes the title at once.
    ++f.cycle;
    f.vitesse = 400;
    // The cycle number alone would have to wait, as the last title is only 1 ms old; the pace
    // going from 200 to 400 also changes sans_cycle, and that is written without waiting.
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0 + 2ms + fm::PERIODE_TITRE));
    f.phase = Phase::fin;
    EXPECT_TRUE(suivi.a_ecrire(fm::titre_fenetre(f), false, t0 + 3ms + fm::PERIODE_TITRE));
}

}  // namespace
