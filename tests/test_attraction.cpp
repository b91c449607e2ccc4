// The pulls toward the destination and the nest, and the drawing of a new
// destination.
#include <cstdint>

#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

using Attraction = Colonie;

struct CasTrajet {
    int difx, dify;  // target minus ant
    std::int16_t meilleur;
    std::int16_t poids[4];  // up, down, left, right
};

const CasTrajet trajets[] = {
    // Left and below.
    {-5, 3, 3, {2, 3, 4, 1}},
    {-3, 3, 2, {1, 4, 3, 2}},  // tie: vertical
    {-3, 5, 2, {1, 4, 3, 2}},
    // Left and above.
    {-5, -3, 3, {3, 2, 4, 1}},
    {-3, -3, 1, {4, 1, 3, 2}},
    {-1, -10, 1, {4, 1, 3, 2}},
    // Right and above.
    {5, -3, 4, {3, 2, 1, 4}},
    {3, -3, 1, {4, 1, 2, 3}},
    {1, -10, 1, {4, 1, 2, 3}},
    // Right and below.
    {5, 3, 4, {2, 3, 1, 4}},
    {4, 4, 2, {1, 4, 2, 3}},
    {3, 5, 2, {1, 4, 2, 3}},
    // On the target's row or column, or on the target.
    {0, 0, 1, {0, 0, 0, 0}},
    {0, -4, 1, {4, 1, 2, 2}},
    {0, 4, 2, {1, 4, 2, 2}},
    {-4, 0, 3, {2, 2, 4, 1}},
    {4, 0, 4, {2, 2, 1, 4}},
    // Far apart, across the whole screen and beyond.
    {-250, 475, 2, {1, 4, 3, 2}},
    {600, -1, 4, {3, 2, 1, 4}},
};

TEST_F(Attraction, EveryMoveIsWeighedTowardTheTarget) {
    for (const CasTrajet& c : trajets) {
        SCOPED_TRACE(::testing::Message() << "difx " << c.difx << ", dify " << c.dify);
        // Weights of an earlier target must not survive.
        for (int k = 1; k <= 4; ++k) dir[k] = 9;
        const std::int16_t x = 300, y = 200;
        EXPECT_EQ(meilleur_trajet(static_cast<std::int16_t>(x + c.difx),
                                  static_cast<std::int16_t>(y + c.dify), x, y),
                  c.meilleur);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(dir[k], c.poids[k - 1]) << "move " << k;
    }
}

struct CasPas {
    int pas;
    std::int32_t destination[4];  // added to the moves of weight 4, 3, 2, 1
    std::int32_t nid[4];
};

const CasPas tractions[] = {
    {1, {8000, 6000, 4000, 2000}, {0, 0, 0, 0}},
    {32, {250, 188, 125, 63}, {0, 0, 0, 0}},
    {249, {32, 24, 16, 8}, {0, 0, 0, 0}},
    {250, {32, 24, 16, 8}, {1, 0, 0, 0}},
    // The single-precision factor puts 3 x 2000 / 480 just under 12.5.
    {480, {17, 12, 8, 4}, {1, 1, 0, 0}},
    {999, {8, 6, 4, 2}, {2, 1, 1, 0}},
    {1000, {8, 6, 4, 2}, {2, 2, 1, 1}},
    {2000, {4, 3, 2, 1}, {4, 3, 2, 1}},
    {2400, {3, 2, 2, 1}, {5, 4, 2, 1}},  // and 3 x 2000 / 2400 under 2.5
    {4000, {2, 2, 1, 1}, {8, 6, 4, 2}},
    {4001, {2, 1, 1, 0}, {8, 6, 4, 2}},
    {6000, {1, 1, 1, 0}, {12, 9, 6, 3}},
    {16000, {1, 0, 0, 0}, {32, 24, 16, 8}},
    {16001, {0, 0, 0, 0}, {32, 24, 16, 8}},
    {32767, {0, 0, 0, 0}, {66, 49, 33, 16}},
};

class Tractions : public Colonie {
protected:
    void SetUp() override {
        Colonie::SetUp();
        monde_vide(1);
        num = 1;
    }
    void votes_a(std::int32_t v) { vot[1] = vot[2] = vot[3] = vot[4] = v; }
};

TEST_F(Tractions, ThePullsFollowTheStepCounter) {
    // Ant at (300, 200). Destination 5 right and 3 up: right 4, up 3, down 2,
    // left 1. The nest (320, 225), right and below: down 4, right 3, left 2,
    // up 1.
    const int vers_destination[4] = {4, 1, 2, 3};  // moves of weight 4, 3, 2, 1
    const int vers_nid[4] = {2, 4, 3, 1};
    for (const CasPas& c : tractions) {
        SCOPED_TRACE(::testing::Message() << "step counter " << c.pas);
        poser_fourmi(1, 300, 200, c.pas);
        xdes_fourmi[1] = 305;
        ydes_fourmi[1] = 197;

        votes_a(1);
        destination();
        EXPECT_EQ(dir_des, 4);
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ(vot[vers_destination[w]], 1 + c.destination[w]) << "weight " << 4 - w;

        votes_a(1);
        retour_fourmiliere();
        EXPECT_EQ(dir_retour, 2);
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ(vot[vers_nid[w]], 1 + c.nid[w]) << "weight " << 4 - w;
    }
}

TEST_F(Tractions, AnAntOnItsTargetFeelsNoPull) {
    poser_fourmi(1, 250, 150, 1);
    xdes_fourmi[1] = 250;
    ydes_fourmi[1] = 150;
    votes_a(5);
    destination();
    EXPECT_EQ(dir_des, 1);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(vot[k], 5) << "move " << k;

    poser_fourmi(1, 320, 225, 32767);
    votes_a(5);
    retour_fourmiliere();
    EXPECT_EQ(dir_retour, 1);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(vot[k], 5) << "move " << k;
}

TEST_F(Tractions, APullStraightAlongAnAxisWeighsTheCrossMovesEqually) {
    // Destination 40 pixels straight above, first step: up 8000, down 2000,
    // left and right 4000 each.
    poser_fourmi(1, 250, 150, 1);
    xdes_fourmi[1] = 250;
    ydes_fourmi[1] = 110;
    votes_a(1);
    destination();
    EXPECT_EQ(dir_des, 1);
    EXPECT_EQ(vot[1], 8001);
    EXPECT_EQ(vot[2], 2001);
    EXPECT_EQ(vot[3], 4001);
    EXPECT_EQ(vot[4], 4001);
}

struct CasDestination {
    int r1, r2;
    int x, y;
};

TEST_F(Tractions, ANewDestinationIsDrawnInARingAroundTheNest) {
    const CasDestination cas[] = {
        {0, 0, 340, 225},          // 20 pixels to the right
        {32767, 0, 570, 225},      // 250 to the right
        {32767, 16383, 70, 225},   // half a turn
        {32767, 24575, 320, -25},  // three quarters: above the screen
        {0, 8192, 320, 245},       // a quarter turn: below
        {16384, 8192, 320, 360},
    };
    for (const CasDestination& c : cas) {
        SCOPED_TRACE(::testing::Message() << "draws " << c.r1 << ", " << c.r2);
        mem_fourmi[1] = 37;
        forcer_tirages({c.r1, c.r2});
        const std::uint32_t avant = etat_alea;
        choix_dest(1);
        EXPECT_EQ(xdes_fourmi[1], c.x);
        EXPECT_EQ(ydes_fourmi[1], c.y);
        EXPECT_EQ(mem_fourmi[1], 1);
        // Two draws, no more.
        std::uint32_t apres = avant;
        for (int i = 0; i < 2; ++i) apres = apres * 214013u + 2531011u;
        EXPECT_EQ(etat_alea, apres);
    }
}

}  // namespace
}  // namespace fm::test
