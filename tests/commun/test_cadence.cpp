// The pace of the window's cycle loop, reckoned on instants given by the
// test: no display and no clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/commun/cadence.hpp"

namespace {

using fm::Cadence;
using fm::Instant;
using namespace std::chrono_literals;

const Instant t0 = Instant{} + 1000s;

// Cycles `debut` ... `fin`, all ending at `t`: the cycles after which the
// clock was read.
std::vector<std::int64_t> lectures(Cadence& c, std::int64_t debut, std::int64_t fin, Instant t) {
    std::vector<std::int64_t> lues;
    for (std::int64_t n = debut; n <= fin; ++n) {
        if (!c.horloge_a_lire()) continue;
        lues.push_back(n);
        EXPECT_EQ(c.fin_cycle(n, t), std::nullopt);
    }
    return lues;
}

TEST(Cadence, EachCycleIsDueAtItsPlaceFromTheFirst) {
    Cadence c(200);
    EXPECT_TRUE(c.horloge_a_lire());
    EXPECT_EQ(c.fin_cycle(1, t0), std::nullopt);  // the pace starts here
    EXPECT_TRUE(c.horloge_a_lire());
    EXPECT_EQ(c.fin_cycle(2, t0 + 1ms), t0 + 5ms);
    EXPECT_EQ(c.fin_cycle(3, t0 + 2ms), t0 + 10ms);
    // Less than half a millisecond ahead: no sleep.
    EXPECT_EQ(c.fin_cycle(3, t0 + 9500us), std::nullopt);
    EXPECT_EQ(c.fin_cycle(4, t0 + 14499us), t0 + 15ms);
    // Paced, the clock is read at every cycle.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(c.horloge_a_lire());
}

TEST(Cadence, APaceTooFarBehindStartsAgainFromNow) {
    Cadence tard(200);
    tard.fin_cycle(1, t0);
    EXPECT_EQ(tard.fin_cycle(2, t0 + 105ms), std::nullopt);  // cycle 2 was due at 5 ms: 100 ms late
    EXPECT_EQ(tard.fin_cycle(3, t0 + 106ms), std::nullopt);  // still counted from the start: a burst
    EXPECT_EQ(tard.fin_cycle(4, t0 + 106ms), std::nullopt);
    Cadence trop_tard(200);
    trop_tard.fin_cycle(1, t0);
    EXPECT_EQ(trop_tard.fin_cycle(2, t0 + 105001us), std::nullopt);
    EXPECT_EQ(trop_tard.fin_cycle(3, t0 + 106ms), t0 + 105001us + 5ms);
}

TEST(Cadence, UnpacedTheClockIsReadAboutOnceAMillisecond) {
    Cadence c(0);
    // Cycles that take no time: twice as many between readings each time.
    EXPECT_EQ(lectures(c, 1, 40, t0), (std::vector<std::int64_t>{1, 3, 7, 15, 31}));
    // Never more than PAS_HORLOGE_MAX apart.
    Cadence rapide(0);
    std::int64_t n = 0, derniere = 0, ecart = 0;
    for (int k = 0; k < 40; ++k) {
        do ++n; while (!rapide.horloge_a_lire());
        rapide.fin_cycle(n, t0);
        ecart = n - derniere;
        derniere = n;
    }
    EXPECT_EQ(ecart, fm::PAS_HORLOGE_MAX);
}

TEST(Cadence, UnpacedLongCyclesHalveTheCyclesBetweenReadings) {
    Cadence c(0);
    lectures(c, 1, 15, t0);  // read after 1, 3, 7, 15: 16 cycles to the next
    // Between 1 and 4 ms since the last reading: the same step.
    std::vector<std::int64_t> lues;
    for (std::int64_t n = 16; n <= 31; ++n)
        if (c.horloge_a_lire()) lues.push_back(n);
    EXPECT_EQ(lues, std::vector<std::int64_t>{31});
    c.fin_cycle(31, t0 + 2ms);
    lues.clear();
    for (std::int64_t n = 32; n <= 47; ++n)
        if (c.horloge_a_lire()) lues.push_back(n);
    EXPECT_EQ(lues, std::vector<std::int64_t>{47});
    // More than 4 ms: half as many.
    c.fin_cycle(47, t0 + 6001us);
    EXPECT_EQ(lectures(c, 48, 56, t0 + 7ms), std::vector<std::int64_t>{55});
}

TEST(Cadence, TheMeasuredPaceCountsFromTheStart) {
    Cadence c(0);
    EXPECT_EQ(c.mesuree(100, t0), 0) << "not started";
    c.fin_cycle(10, t0);
    EXPECT_EQ(c.mesuree(10, t0), 0) << "no time has passed";
    EXPECT_DOUBLE_EQ(c.mesuree(110, t0 + 1s), 100);
    EXPECT_DOUBLE_EQ(c.mesuree(30, t0 + 250ms), 80);
}

TEST(Cadence, PlusAndMinusChangeThePaceFromNow) {
    Cadence c(200);
    c.fin_cycle(1, t0);
    EXPECT_FALSE(c.changer('x', 1, t0 + 1ms));
    EXPECT_EQ(c.vitesse(), 200);
    EXPECT_TRUE(c.changer('+', 1, t0 + 1ms));
    EXPECT_EQ(c.vitesse(), 500);
    EXPECT_EQ(c.fin_cycle(2, t0 + 2ms), t0 + 1ms + 2ms);
    EXPECT_TRUE(c.changer('-', 2, t0 + 3ms));
    EXPECT_TRUE(c.changer('-', 2, t0 + 3ms));
    EXPECT_EQ(c.vitesse(), 100);
    EXPECT_EQ(c.fin_cycle(3, t0 + 4ms), t0 + 13ms);
}

TEST(Cadence, MinusUnpacedGivesTheStepBelowWhatRuns) {
    Cadence c(0);
    EXPECT_FALSE(c.changer('-', 0, t0)) << "nothing measured yet";
    EXPECT_FALSE(c.changer('+', 0, t0)) << "unpaced is already the fastest";
    lectures(c, 1, 15, t0);  // many cycles between readings now
    EXPECT_TRUE(c.changer('-', 1001, t0 + 1s));
    EXPECT_EQ(c.vitesse(), 500);
    // Paced from now: the clock is read at the very next cycle.
    EXPECT_TRUE(c.horloge_a_lire());
    EXPECT_EQ(c.fin_cycle(1002, t0 + 1s + 1ms), t0 + 1s + 2ms);
}

TEST(Cadence, AfterAWaitThePaceStartsAgain) {
    Cadence c(200);
    c.fin_cycle(1, t0);
    c.repartir(1, t0 + 10s);
    EXPECT_EQ(c.fin_cycle(2, t0 + 10s + 1ms), t0 + 10s + 5ms);
}

TEST(Cadence, ThePaceReachedIsThatOfTheLastSecond) {
    Cadence c(0);
    EXPECT_EQ(c.atteinte(), std::nullopt);
    // 62.5 cycles a second for 2 s, then 1000 a second: after a second more,
    // only the new pace is seen.
    std::int64_t cycle = 0;
    Instant t = t0;
    for (int i = 0; i < 120; ++i, t += 16ms, cycle += 1) c.noter(cycle, t);
    ASSERT_TRUE(c.atteinte());
    EXPECT_NEAR(*c.atteinte(), 62.5, 1e-9);
    for (int i = 0; i < 70; ++i, t += 16ms, cycle += 16) c.noter(cycle, t);
    ASSERT_TRUE(c.atteinte());
    EXPECT_NEAR(*c.atteinte(), 1000, 20);
    // Nothing is known for half a second after the notes are dropped.
    c.oublier();
    for (int i = 0; i < 30; ++i, t += 16ms, cycle += 16) c.noter(cycle, t);
    EXPECT_EQ(c.atteinte(), std::nullopt);
    for (int i = 0; i < 5; ++i, t += 16ms, cycle += 16) c.noter(cycle, t);
    ASSERT_TRUE(c.atteinte());
    EXPECT_NEAR(*c.atteinte(), 1000, 1e-9);
    // `-` unpaced goes by what was reached lately, not since the start.
    EXPECT_TRUE(c.changer('-', cycle, t));
    EXPECT_EQ(c.vitesse(), 500);
    EXPECT_EQ(c.atteinte(), std::nullopt);
}

}  // namespace
