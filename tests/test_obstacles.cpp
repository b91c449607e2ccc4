// Walls, wall following, the veto on stepping back, and lost ants.
#include <cstdint>
#include <vector>

#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

constexpr int X = 100, Y = 100;

class Obstacles : public Colonie {
protected:
    void SetUp() override {
        Colonie::SetUp();
        monde_vide(1);
        num = 1;
        poser_fourmi(1, X, Y, 150);
    }
    void votes(std::int32_t haut, std::int32_t bas, std::int32_t gauche_, std::int32_t droite_) {
        vot[1] = haut;
        vot[2] = bas;
        vot[3] = gauche_;
        vot[4] = droite_;
    }
    void mur(int dx, int dy) { peindre(X + dx, Y + dy, 4); }
    // The move holding 18 with the other three at 1; 0 when all four are 1,
    // -1 for any other pattern.
    static int coup_suivi() {
        int suivi = 0;
        for (int k = 1; k <= 4; ++k) {
            if (vot[k] == 18 && suivi == 0) suivi = k;
            else if (vot[k] != 1) return -1;
        }
        return suivi;
    }
};

TEST_F(Obstacles, AWallBesideThePreferredMoveOnlyTakesItsVote) {
    dir_des = 1;
    votes(50, 60, 70, 80);
    mur(1, 0);
    mur(1, -1);           // diagonals are not looked at
    peindre(X - 1, Y, 15);  // another ant is no wall here
    regard_obstacle();
    EXPECT_EQ(obstacle[1], 0);
    EXPECT_EQ(vot[1], 50);
    EXPECT_EQ(vot[2], 60);
    EXPECT_EQ(vot[3], 70);
    EXPECT_EQ(vot[4], 1);
}

TEST_F(Obstacles, OffTheScreenThereIsNoWall) {
    // On the left edge, below the field: the wall above starts a run, the
    // pixel off the screen on the left is free.
    poser_fourmi(1, 0, 460, 150);
    peindre(0, 459, 4);
    dir_des = 1;
    votes(50, 60, 70, 80);
    regard_obstacle();
    EXPECT_EQ(obstacle[1], 2);
    EXPECT_EQ(coup_suivi(), 4);
    // Walls right and down at the bottom right corner, nothing beyond.
    poser_fourmi(1, 639, 479, 150);
    obstacle[1] = 0;
    peindre(638, 479, 4);
    dir_des = 4;
    votes(50, 60, 70, 80);
    regard_obstacle();
    EXPECT_EQ(obstacle[1], 0);
    EXPECT_EQ(vot[3], 1);
    EXPECT_EQ(vot[4], 80);
}

TEST_F(Obstacles, AWallTowardThePreferredMoveStartsARun) {
    struct Cas {
        int pas;
        int suivi;
    } cas[] = {{150, 4}, {250, 3}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "step counter " << c.pas);
        pas_fourmi[1] = static_cast<std::int16_t>(c.pas);
        obstacle[1] = 0;
        dir_des = 1;
        votes(50, 60, 70, 80);
        mur(0, -1);
        regard_obstacle();
        EXPECT_EQ(obstacle[1], 2);
        EXPECT_EQ(coup_suivi(), c.suivi);
    }
}

struct CasOrdre {
    std::int16_t dir_des;
    int pas;
    std::int16_t ordre[4];
};

// droite during steps 1 ... 199 (150 here), gauche during 200 ... 399 (250).
const CasOrdre ordres[] = {
    {1, 150, {4, 2, 3, 1}}, {2, 150, {3, 1, 4, 2}}, {3, 150, {1, 4, 2, 3}}, {4, 150, {2, 3, 1, 4}},
    {1, 250, {3, 2, 4, 1}}, {2, 250, {4, 1, 3, 2}}, {3, 250, {2, 4, 1, 3}}, {4, 250, {1, 3, 2, 4}},
};

TEST_F(Obstacles, TheWalkTakesTheFirstCandidateThatIsNotBlocked) {
    for (const CasOrdre& c : ordres) {
        for (int bloques = 0; bloques <= 4; ++bloques) {
            SCOPED_TRACE(::testing::Message() << "preferred move " << c.dir_des << ", step counter "
                                              << c.pas << ", blocked candidates " << bloques);
            pas_fourmi[1] = static_cast<std::int16_t>(c.pas);
            obstacle[1] = 2;
            dir_des = c.dir_des;
            // Only a vote of exactly 1 counts as blocked; 2 is a free move.
            for (int k = 0; k < 4; ++k) vot[c.ordre[k]] = k < bloques ? 1 : 2 + k;
            contourner_obstacle();
            EXPECT_EQ(coup_suivi(), bloques < 4 ? c.ordre[bloques] : 0);
            EXPECT_EQ(obstacle[1], 2);
        }
    }
}

TEST_F(Obstacles, TheSideChangesEvery200StepsUntil9800) {
    struct Cas {
        int pas;
        int suivi;  // right: droite, left: gauche
    } cas[] = {{1, 4},    {199, 4},  {200, 3},  {399, 3},  {400, 4},   {9399, 4},  {9400, 3},
               {9599, 3}, {9600, 4}, {9799, 4}, {9800, 4}, {9999, 4},  {10000, 4}, {10200, 4},
               {10399, 4}, {32767, 4}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "step counter " << c.pas);
        pas_fourmi[1] = static_cast<std::int16_t>(c.pas);
        obstacle[1] = 2;
        dir_des = 1;
        votes(9, 9, 9, 9);
        contourner_obstacle();
        EXPECT_EQ(coup_suivi(), c.suivi);
    }
}

TEST_F(Obstacles, OnlyTurningBackOnTheLastStepProlongsARun) {
    struct Cas {
        int pas;
        int compteur;  // obstacle counter when the walk runs
        std::vector<std::int16_t> bloques;
        int suivi;
        int apres;
    } cas[] = {
        // droite: right, down, left, up.
        {150, 0, {}, 4, 0},
        {150, 0, {4}, 2, 1},
        {150, 0, {4, 2}, 3, 0},
        {150, 0, {4, 2, 3}, 1, 0},
        {150, 0, {4, 2, 3, 1}, 0, 0},
        // gauche: left, down, right, up.
        {250, 0, {}, 3, 0},
        {250, 0, {3}, 2, 1},
        {250, 0, {3, 2}, 4, 0},
        // During the first two steps of a run nothing is prolonged.
        {150, 1, {4}, 2, 1},
        {150, 2, {4}, 2, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "step counter " << c.pas << ", counter " << c.compteur
                                          << ", blocked " << c.bloques.size());
        pas_fourmi[1] = static_cast<std::int16_t>(c.pas);
        obstacle[1] = static_cast<std::int16_t>(c.compteur);
        dir_des = 1;
        votes(5, 5, 5, 5);
        for (std::int16_t b : c.bloques) vot[b] = 1;
        contourner_obstacle();
        EXPECT_EQ(coup_suivi(), c.suivi);
        EXPECT_EQ(obstacle[1], c.apres);
    }
}

TEST_F(Obstacles, ADeadEndKeepsTheRunGoingWhileTheAntTurnsBack) {
    // A corridor one pixel wide, closed above: walls up, left and right.
    mur(0, -1);
    mur(-1, 0);
    mur(1, 0);
    const int compteurs[] = {2, 1, 1, 1, 1, 1};
    for (int compteur : compteurs) {
        dir_des = 1;
        votes(40, 5, 30, 30);
        regard_obstacle();
        EXPECT_EQ(coup_suivi(), 2);
        EXPECT_EQ(obstacle[1], compteur);
    }
}

TEST_F(Obstacles, ARunLastsThreeStepsThenTheNextWallStartsAnother) {
    // Only up is walled: the walk turns right, which never prolongs.
    mur(0, -1);
    const int compteurs[] = {2, 1, 0, 2, 1, 0};
    for (int compteur : compteurs) {
        dir_des = 1;
        votes(40, 5, 30, 30);
        regard_obstacle();
        EXPECT_EQ(coup_suivi(), 4);
        EXPECT_EQ(obstacle[1], compteur);
    }
}

class VetoEtPerdu : public Obstacles {
protected:
    // Destination straight above at step 10: up 801, down 201, left and right
    // 401; the nest adds nothing yet.
    void placer(int pas) {
        poser_fourmi(1, X, Y, pas);
        xdes_fourmi[1] = X;
        ydes_fourmi[1] = Y - 50;
    }
};

TEST_F(VetoEtPerdu, TheVetoAppliesOnlyWhenNoRunIsUnderWay) {
    struct Cas {
        int compteur;
        std::int16_t precedent;
        std::int32_t total;
        int suivi;
    } cas[] = {
        // No run: the veto on the step back (down after up) leaves the goal votes.
        {0, 1, 801 + 1 + 401 + 401, -1},
        // The step that ends the run: the right turn given 18 is the step back
        // from a move left, and drops to 1.
        {1, 3, 4, 0},
        {1, 1, 21, 4},
        // Within the run there is no veto.
        {2, 3, 21, 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "counter " << c.compteur << ", previous move "
                                          << c.precedent);
        placer(10);
        obstacle[1] = static_cast<std::int16_t>(c.compteur);
        dir_fourmi[1] = c.precedent;
        EXPECT_EQ(calcul_vot(), c.total);
        EXPECT_EQ(dir_des, 1);
        EXPECT_EQ(coup_suivi(), c.suivi);
    }
}

TEST_F(VetoEtPerdu, TheLostCountdownAlternatesRandomAndNormalStretches) {
    struct Cas {
        int avant, apres;
        bool aleatoire;
    } cas[] = {{0, 1000, true}, {1000, 999, true}, {201, 200, true}, {200, 199, false},
               {1, 0, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "countdown " << c.avant);
        perdu[1] = static_cast<std::int16_t>(c.avant);
        votes(5, 6, 7, 8);
        deplac_perdu();
        EXPECT_EQ(perdu[1], c.apres);
        EXPECT_EQ(vot[1] + vot[2] + vot[3] + vot[4], c.aleatoire ? 4 : 26);
    }
    // A whole period: 801 random steps, 200 normal ones, then it starts over.
    perdu[1] = 0;
    int aleatoires = 0;
    for (int i = 0; i < 1001; ++i) {
        votes(5, 6, 7, 8);
        deplac_perdu();
        aleatoires += vot[1] == 1;
    }
    EXPECT_EQ(aleatoires, 801);
    EXPECT_EQ(perdu[1], 0);
}

TEST_F(VetoEtPerdu, RandomStepsOverrideTheWallFollowing) {
    // At this step the nest already pulls harder: the preferred move is right.
    placer(6001);
    mur(1, 0);
    EXPECT_EQ(calcul_vot(), 4);
    EXPECT_EQ(dir_des, 4);
    EXPECT_EQ(obstacle[1], 2);
    EXPECT_EQ(perdu[1], 1000);
}

}  // namespace
}  // namespace fm::test
