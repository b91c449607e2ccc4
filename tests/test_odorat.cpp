// The food smell: eight rays of six pixels, the fold onto the four moves, the
// food vote, the remembered destination, and the neighbouring ant.
#include <cstdint>
#include <utility>
#include <vector>

#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

constexpr int X = 100, Y = 100;
constexpr int XDES = 40, YDES = 30;

class Odorat : public Colonie {
protected:
    void SetUp() override {
        Colonie::SetUp();
        monde_vide(2);
        num = 1;
    }
    // The ant at (X, Y) with destination (XDES, YDES), all four votes 1.
    void placer(int pas, int memoire) {
        poser_fourmi(1, X, Y, pas);
        mem_fourmi[1] = static_cast<std::int16_t>(memoire);
        xdes_fourmi[1] = XDES;
        ydes_fourmi[1] = YDES;
        vot[1] = vot[2] = vot[3] = vot[4] = 1;
    }
};

struct CasOdeur {
    const char* nom;
    std::vector<std::pair<int, int>> nourriture;  // offsets from the ant
    std::int16_t detecte;
    std::int16_t replie[4];   // up, down, left, right after the fold
    std::int32_t votes[4];    // after the food vote
    bool nouvelle_destination;
};

const CasOdeur odeurs[] = {
    {"next to it on the left", {{-1, 0}}, 4, {0, 0, 4, 0}, {1, 1, 29, 1}, true},
    {"two out up-right: up ties with right", {{2, -2}}, 1, {1, 0, 0, 1}, {8, 1, 1, 1}, false},
    {"three up and five down", {{0, -3}, {0, 5}}, 2, {1, 1, 0, 0}, {8, 1, 1, 1}, true},
    {"nothing on the rays", {}, 0, {0, 0, 0, 0}, {1, 1, 1, 1}, false},
    {"seven out, or off the rays", {{7, 0}, {0, -7}, {-7, 7}, {1, -2}, {3, 1}}, 0, {0, 0, 0, 0},
     {1, 1, 1, 1}, false},
    {"next to it down-right: down before right", {{1, 1}}, 4, {0, 4, 0, 4}, {1, 29, 1, 1}, true},
    {"next to it up-left: up before left", {{-1, -1}}, 4, {4, 0, 4, 0}, {29, 1, 1, 1}, true},
    {"a full ray to the right", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, 9,
     {0, 0, 0, 9}, {1, 1, 1, 64}, true},
    {"the diagonals count on both sides",
     {{1, -1}, {3, -3}, {-2, 2}, {-6, -6}, {0, 4}},
     8, {6, 2, 2, 5}, {43, 1, 1, 1}, true},
    {"left beats up by one", {{-1, 0}, {-2, 0}, {0, -1}}, 9, {4, 0, 5, 0}, {1, 1, 36, 1}, true},
};

TEST_F(Odorat, FoodAlongTheRaysIsSmeltAndVotedFor) {
    for (const CasOdeur& c : odeurs) {
        SCOPED_TRACE(c.nom);
        vider_monde();
        placer(10, 1);
        for (const auto& [dx, dy] : c.nourriture) peindre(X + dx, Y + dy, 6);
        sentir();
        EXPECT_EQ(nour_detect, c.detecte);
        if (c.detecte != 0) {
            for (int k = 1; k <= 4; ++k) EXPECT_EQ(nourriture[k], c.replie[k - 1]) << "move " << k;
        }
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(vot[k], c.votes[k - 1]) << "move " << k;
        if (c.nouvelle_destination) {
            EXPECT_EQ(mem_fourmi[1], c.detecte);
            EXPECT_EQ(xdes_fourmi[1], X);
            EXPECT_EQ(ydes_fourmi[1], Y);
        } else {
            EXPECT_EQ(mem_fourmi[1], 1);
            EXPECT_EQ(xdes_fourmi[1], XDES);
            EXPECT_EQ(ydes_fourmi[1], YDES);
        }
        EXPECT_EQ(presence_fourmi, 0);
    }
}

TEST_F(Odorat, TheFoldLeavesTheDiagonalsAsTheyWere) {
    placer(10, 1);
    peindre(X + 1, Y - 1, 6);  // up-right, next to it
    peindre(X - 3, Y + 3, 6);  // down-left, three out
    sentir();
    EXPECT_EQ(nourriture[5], 4);
    EXPECT_EQ(nourriture[6], 0);
    EXPECT_EQ(nourriture[7], 1);
    EXPECT_EQ(nourriture[8], 0);
    EXPECT_EQ(nourriture[1], 4);
    EXPECT_EQ(nourriture[2], 1);
    EXPECT_EQ(nourriture[3], 1);
    EXPECT_EQ(nourriture[4], 4);
}

TEST_F(Odorat, WallsAntsAndTheScreenEdgeDoNotStopARay) {
    placer(10, 1);
    peindre(X + 1, Y, 4);   // wall next to it
    peindre(X + 2, Y, 15);  // an ant two out
    peindre(X + 3, Y, 6);
    peindre(X + 4, Y, 8);
    peindre(X + 5, Y, 6);
    sentir();
    EXPECT_EQ(nour_detect, 2);
    EXPECT_EQ(vot[4], 1 + 14);
    EXPECT_EQ(presence_fourmi, 0);

    // Near the left edge the rays leave the screen; what lies on it still counts.
    vider_monde();
    poser_fourmi(1, 2, 240, 10);
    vot[1] = vot[2] = vot[3] = vot[4] = 1;
    peindre(0, 240, 6);
    peindre(0, 242, 6);
    sentir();
    EXPECT_EQ(nour_detect, 2);
    EXPECT_EQ(nourriture[3], 2);  // left 1, and down-left 1 folded in
}

TEST_F(Odorat, TheFoodVoteStopsAfter2000StepsButTheMemoryGoesOn) {
    for (int pas : {2000, 2001, 32767}) {
        SCOPED_TRACE(::testing::Message() << "step counter " << pas);
        vider_monde();
        placer(pas, 1);
        peindre(X - 1, Y, 6);
        sentir();
        EXPECT_EQ(nour_detect, 4);
        EXPECT_EQ(vot[3], pas <= 2000 ? 29 : 1);
        EXPECT_EQ(mem_fourmi[1], 4);
        EXPECT_EQ(xdes_fourmi[1], X);
        EXPECT_EQ(ydes_fourmi[1], Y);
    }
}

TEST_F(Odorat, OnlyAStrongerSmellReplacesTheDestination) {
    struct Cas {
        int memoire;
        int voisins;  // food pixels next to the ant, 4 each
        bool remplace;
    } cas[] = {
        {4, 1, false},  // equal
        {3, 1, true},
        {8, 2, false},
        {7, 2, true},
        {-3, 0, true},  // a negative strength gives way even to no smell
        {0, 0, false},
    };
    const std::pair<int, int> places[] = {{0, -1}, {0, 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "strength " << c.memoire << ", food pixels "
                                          << c.voisins);
        vider_monde();
        placer(10, c.memoire);
        for (int i = 0; i < c.voisins; ++i) peindre(X + places[i].first, Y + places[i].second, 6);
        sentir();
        EXPECT_EQ(mem_fourmi[1], c.remplace ? 4 * c.voisins : c.memoire);
        EXPECT_EQ(xdes_fourmi[1], c.remplace ? X : XDES);
        EXPECT_EQ(ydes_fourmi[1], c.remplace ? Y : YDES);
    }
}

TEST_F(Odorat, AnAntNextToItInAnyDirectionIsSeen) {
    const std::pair<int, int> voisins[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0},
                                           {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    // In open ground, and at the edges of the screen where rays leave it.
    const std::pair<int, int> places[] = {{X, Y}, {3, 3}, {636, 476}, {1, 478}};
    for (const auto& [x, y] : places) {
        for (const auto& [dx, dy] : voisins) {
            SCOPED_TRACE(::testing::Message() << "ant at " << x << ", " << y << ", other at offset "
                                              << dx << ", " << dy);
            vider_monde();
            poser_fourmi(1, x, y, 10);
            poser_fourmi(2, x + dx, y + dy, 10);
            sentir();
            EXPECT_EQ(presence_fourmi, 1);

            vider_monde();
            poser_fourmi(1, x, y, 10);
            if (x + 2 * dx >= 0 && x + 2 * dx < 640 && y + 2 * dy >= 0 && y + 2 * dy < 480)
                poser_fourmi(2, x + 2 * dx, y + 2 * dy, 10);
            presence_fourmi = 1;  // the previous ant's value must not survive
            sentir();
            EXPECT_EQ(presence_fourmi, 0) << "two out";
        }
    }
}

}  // namespace
}  // namespace fm::test
