// Vote collection and the roulette wheel that draws the move.
#include <cstdint>
#include <iomanip>

#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

using Votes = Colonie;

TEST(Arrondi, RoundsToNearestWithHalvesTowardPlusInfinity) {
    struct Cas {
        double valeur;
        std::int32_t arrondi;
    } cas[] = {
        {0.0, 0},          {-0.0, 0},           {0.5, 1},
        {-0.5, 0},         {0.4999999999, 0},   {2.5, 3},
        {-2.5, -2},        {-2.6, -3},          {-2.4, -2},
        {7.0, 7},          {-7.0, -7},          {16383.49951171875, 16383},
        {62.5, 63},        {1e9 + 0.5, 1000000001}, {-1e9 - 0.5, -1000000000},
        {2147483646.5, 2147483647}, {-2147483648.0, -2147483647 - 1},
        {-2147483647.5, -2147483647},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(arrondi(c.valeur), c.arrondi) << "value " << std::setprecision(17) << c.valeur;
}

struct CasRoue {
    std::int32_t votes[4];
    int tirage;
    std::int16_t coup;
};

// Each wheel at its boundaries: a draw equal to a boundary belongs to the
// lower move, and every draw above the third boundary is right.
const CasRoue roues[] = {
    // Four votes of 1: boundaries 8192, 16384, 24576 (32768).
    {{1, 1, 1, 1}, 0, 1},
    {{1, 1, 1, 1}, 8192, 1},
    {{1, 1, 1, 1}, 8193, 2},
    {{1, 1, 1, 1}, 16384, 2},
    {{1, 1, 1, 1}, 16385, 3},
    {{1, 1, 1, 1}, 24576, 3},
    {{1, 1, 1, 1}, 24577, 4},
    {{1, 1, 1, 1}, 32767, 4},
    // 3, 1, 1, 1: the single-precision factor makes up's share 16383.
    {{3, 1, 1, 1}, 16383, 1},
    {{3, 1, 1, 1}, 16384, 2},
    {{3, 1, 1, 1}, 21844, 2},
    {{3, 1, 1, 1}, 21845, 3},
    {{3, 1, 1, 1}, 27305, 3},
    {{3, 1, 1, 1}, 27306, 4},
    {{3, 1, 1, 1}, 32767, 4},
    // Wall following toward down: 1560, 29646, 31206, 32766.
    {{1, 18, 1, 1}, 0, 1},
    {{1, 18, 1, 1}, 1560, 1},
    {{1, 18, 1, 1}, 1561, 2},
    {{1, 18, 1, 1}, 29646, 2},
    {{1, 18, 1, 1}, 29647, 3},
    {{1, 18, 1, 1}, 31206, 3},
    {{1, 18, 1, 1}, 31207, 4},
    {{1, 18, 1, 1}, 32766, 4},
    {{1, 18, 1, 1}, 32767, 4},
    // A negative vote, which no step casts: the wheel falls back below the
    // draw after its first move (20479, 10239, 30718), and the first
    // position not below the draw is still the one taken.
    {{10, -5, 10, 1}, 15000, 1},
    {{10, -5, 10, 1}, 25000, 3},
};

TEST_F(Votes, TheWheelGivesEachMoveItsShareOfTheDraws) {
    for (const CasRoue& c : roues) {
        SCOPED_TRACE(::testing::Message() << "votes " << c.votes[0] << " " << c.votes[1] << " "
                                          << c.votes[2] << " " << c.votes[3] << ", draw "
                                          << c.tirage);
        std::int32_t total = 0;
        for (int k = 1; k <= 4; ++k) total += vot[k] = c.votes[k - 1];
        forcer_tirages({c.tirage});
        EXPECT_EQ(choix_direction(total), c.coup);
        // Exactly one draw was taken.
        EXPECT_EQ(etat_alea, static_cast<std::uint32_t>(c.tirage) << 16);
    }
}

class VotesFourmi : public Colonie {
protected:
    void SetUp() override {
        Colonie::SetUp();
        monde_vide(2);
        num = 1;
    }
    void placer(int x, int y, int pas, int xdes, int ydes) {
        poser_fourmi(1, x, y, pas);
        xdes_fourmi[1] = static_cast<std::int16_t>(xdes);
        ydes_fourmi[1] = static_cast<std::int16_t>(ydes);
    }
};

TEST_F(VotesFourmi, APreferredMoveTiedWithTheNestGoesToTheNest) {
    // At 2000 steps each pull adds 4, 3, 2, 1. The nest's best move is right
    // (weight 3 on up); the destination's best move is up.
    struct Cas {
        int xdes, ydes;
        std::int32_t votes[4];
        std::int16_t prefere;
    } cas[] = {
        // The destination gives right 3: up 8 and right 8 tie, the nest wins.
        {311, 220, {8, 4, 4, 8}, 4},
        // The destination gives right 2: right is one less, up stays.
        {309, 220, {8, 4, 5, 7}, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "destination " << c.xdes << ", " << c.ydes);
        placer(310, 230, 2000, c.xdes, c.ydes);
        EXPECT_EQ(calcul_vot(), 24);
        EXPECT_EQ(dir_retour, 4);
        EXPECT_EQ(dir_des, c.prefere);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(vot[k], c.votes[k - 1]) << "move " << k;
    }
}

TEST_F(VotesFourmi, TheStepBackIsVetoedFromTheSecondStepOn) {
    // Destination straight below; the previous move was up, so down is the
    // step back.
    struct Cas {
        int pas;
        std::int32_t bas;
    } cas[] = {{1, 8001}, {2, 1}, {6000, 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "step counter " << c.pas);
        placer(100, 100, c.pas, 100, 150);
        dir_fourmi[1] = 1;
        calcul_vot();
        EXPECT_EQ(vot[2], c.bas);
        EXPECT_GT(vot[3], 1);
    }
}

TEST_F(VotesFourmi, LostWanderingStartsAbove6000Steps) {
    placer(100, 100, 6000, 100, 150);
    calcul_vot();
    EXPECT_EQ(perdu[1], 0);
    EXPECT_GT(vot[4], 1);

    placer(100, 100, 6001, 100, 150);
    EXPECT_EQ(calcul_vot(), 4);
    EXPECT_EQ(perdu[1], 1000);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(vot[k], 1) << "move " << k;
}

TEST_F(VotesFourmi, LaterDrivesOverwriteEarlierVotes) {
    // Food two pixels to the left behind a wall pixel: the smell and the goal
    // vote for left, then the wall look, which comes later, takes it away.
    placer(100, 100, 10, 100, 150);
    peindre(99, 100, 4);
    peindre(98, 100, 6);
    calcul_vot();
    EXPECT_EQ(nour_detect, 1);
    EXPECT_EQ(vot[3], 1);
}

}  // namespace
}  // namespace fm::test
