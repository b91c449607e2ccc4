// Ants that touch exchange destinations through the info table of the cycle.
#include <cstdint>

#include "simulation/cycle.hpp"
#include "colony/etat.hpp"
#include "communication/memoire.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

constexpr int X = 100, Y = 100;

class Memoire : public Colonie {
protected:
    void SetUp() override {
        Colonie::SetUp();
        monde_vide(5);
        num = 1;
    }
    // Ant i at (x, y), with its strength and a destination of its own.
    void fourmi(int i, int x, int y, int memoire) {
        poser_fourmi(i, x, y, 10);
        mem_fourmi[i] = static_cast<std::int16_t>(memoire);
        xdes_fourmi[i] = static_cast<std::int16_t>(10 * i);
        ydes_fourmi[i] = static_cast<std::int16_t>(20 * i);
    }
    static void inscrire(int x, int y, int i) {
        info_x[cur_info] = static_cast<std::int16_t>(x);
        info_y[cur_info] = static_cast<std::int16_t>(y);
        info_num[cur_info] = static_cast<std::int16_t>(i);
        ++cur_info;
    }
    static void destination_de(int i, int x, int y) {
        EXPECT_EQ(xdes_fourmi[i], x) << "ant " << i;
        EXPECT_EQ(ydes_fourmi[i], y) << "ant " << i;
    }
};

TEST_F(Memoire, OnlyAnAntNextToItMakesTheAntLookUpTheTable) {
    fourmi(1, X, Y, 1);
    fourmi(2, X + 2, Y, 1);
    calcul_vot();
    EXPECT_EQ(cur_info, 1);

    vider_monde();
    fourmi(1, X, Y, 1);
    fourmi(2, X + 1, Y + 1, 1);
    calcul_vot();
    ASSERT_EQ(cur_info, 2);
    EXPECT_EQ(info_x[1], X);
    EXPECT_EQ(info_y[1], Y);
    EXPECT_EQ(info_num[1], 1);
}

TEST_F(Memoire, AnAntRecordsItsOwnPositionOncePerLook) {
    fourmi(1, X, Y, 1);
    fourmi(2, X, Y - 1, 1);
    fourmi(3, X - 1, Y, 1);
    fourmi(4, X + 1, Y + 1, 1);
    communication();
    ASSERT_EQ(cur_info, 2);
    EXPECT_EQ(info_x[1], X);
    EXPECT_EQ(info_y[1], Y);
    EXPECT_EQ(info_num[1], 1);
}

TEST_F(Memoire, TheStrongerMemoryIsHandedOnLessFour) {
    struct Cas {
        int courante, inscrite;      // strengths of ant 1 (looking) and ant 2 (recorded)
        int apres_courante, apres_inscrite;
        int source_courante, source_inscrite;  // whose destination each ends with
    } cas[] = {
        {10, 3, 10, 6, 1, 1},
        {3, 10, 6, 10, 2, 2},
        {1, 1, 1, 1, 1, 2},
        {5, 3, 5, 1, 1, 1},  // the receiver may end weaker than it was
        {-3, -5, -3, -7, 1, 1},
        {0, -1, 0, -4, 1, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "strengths " << c.courante << " and " << c.inscrite);
        vider_monde();
        fourmi(1, X, Y, c.courante);
        fourmi(2, X + 1, Y, c.inscrite);
        inscrire(X + 1, Y, 2);
        communication();
        EXPECT_EQ(mem_fourmi[1], c.apres_courante);
        EXPECT_EQ(mem_fourmi[2], c.apres_inscrite);
        destination_de(1, 10 * c.source_courante, 20 * c.source_courante);
        destination_de(2, 10 * c.source_inscrite, 20 * c.source_inscrite);
        // It found an entry: nothing new is recorded.
        EXPECT_EQ(cur_info, 2);
    }
}

TEST_F(Memoire, ExchangesFollowTheDirectionOrderAndBuildOnEachOther) {
    // Up before down: ant 1 takes ant 2's destination with 6, then hands it
    // on to ant 3 with 2.
    fourmi(1, X, Y, 1);
    fourmi(2, X, Y - 1, 10);
    fourmi(3, X, Y + 1, 2);
    inscrire(X, Y + 1, 3);
    inscrire(X, Y - 1, 2);
    communication();
    EXPECT_EQ(mem_fourmi[1], 6);
    EXPECT_EQ(mem_fourmi[3], 2);
    destination_de(1, 20, 40);
    destination_de(3, 20, 40);
    EXPECT_EQ(cur_info, 3);
}

TEST_F(Memoire, AnAntExchangesAndStillRecordsItselfOnce) {
    fourmi(1, X, Y, 1);
    fourmi(2, X, Y - 1, 9);
    fourmi(3, X, Y + 1, 1);
    fourmi(4, X - 1, Y, 1);
    inscrire(X, Y - 1, 2);
    communication();
    EXPECT_EQ(mem_fourmi[1], 5);
    ASSERT_EQ(cur_info, 3);
    EXPECT_EQ(info_num[2], 1);
    EXPECT_EQ(info_x[2], X);
    EXPECT_EQ(info_y[2], Y);
}

TEST_F(Memoire, TheFirstEntryOfAPositionWins) {
    fourmi(1, X, Y, 1);
    fourmi(2, X + 1, Y, 20);
    fourmi(3, 300, 300, 10);
    inscrire(X + 1, Y, 3);
    inscrire(X + 1, Y, 2);
    communication();
    EXPECT_EQ(mem_fourmi[1], 6);
    destination_de(1, 30, 60);
    EXPECT_EQ(mem_fourmi[2], 20);
}

TEST_F(Memoire, TheTableHoldsMoreThan199Entries) {
    struct Cas {
        int entrees;  // entries already in the table, none next to ant 1
        int trouvee;  // where ant 2's entry is, 0: not recorded
    } cas[] = {{199, 0}, {250, 0}, {250, 220}, {998, 600}, {998, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.entrees << " entries, ant 2 at entry " << c.trouvee);
        vider_monde();
        fourmi(1, X, Y, 1);
        fourmi(2, X + 1, Y, 9);
        for (int k = 1; k <= c.entrees; ++k) {
            if (k == c.trouvee) inscrire(X + 1, Y, 2);
            else inscrire(200 + k % 400, 300 + k / 400, 3);
        }
        const Issue issue = executer_capture([] { communication(); });
        EXPECT_EQ(issue.statut, -1);
        EXPECT_EQ(issue.sortie, "");
        if (c.trouvee != 0) {
            EXPECT_EQ(mem_fourmi[1], 5);
            EXPECT_EQ(cur_info, c.entrees + 1);
        } else {
            EXPECT_EQ(mem_fourmi[1], 1);
            ASSERT_EQ(cur_info, c.entrees + 2);
            EXPECT_EQ(info_num[c.entrees + 1], 1);
        }
    }
}

TEST_F(Memoire, EntriesOffTheScreenAreSearchedLikeTheOthers) {
    // Ants that went through a gap in the wall stand off the screen.
    fourmi(1, X, Y, 1);
    fourmi(2, X + 1, Y, 9);
    fourmi(3, X, Y + 1, 1);
    inscrire(-1, 300, 4);
    inscrire(700, 100, 4);
    inscrire(X + 1, Y, 2);
    communication();
    EXPECT_EQ(mem_fourmi[1], 5);
    ASSERT_EQ(cur_info, 5);
    EXPECT_EQ(info_num[4], 1);
}

TEST_F(Memoire, AnEntryOfAnt0IsStillFound) {
    // Entry 0 of the ant tables is never an ant, but an entry naming it
    // still stands for a contact, not for an empty place.
    fourmi(1, X, Y, 1);
    fourmi(2, X + 1, Y, 1);
    mem_fourmi[0] = 9;
    xdes_fourmi[0] = 7;
    ydes_fourmi[0] = 8;
    inscrire(X + 1, Y, 0);
    communication();
    EXPECT_EQ(mem_fourmi[1], 5);
    destination_de(1, 7, 8);
    EXPECT_EQ(cur_info, 2) << "ant 1 found the entry and recorded nothing";
}

// Two ants side by side, ant 1 at (X, Y) and ant 2 at (X + 1, Y), both
// stepping in the cycles; what the cycle does with their looks.
class Rencontre : public Memoire {
protected:
    void SetUp() override {
        Memoire::SetUp();
        nb_fourmi = 2;
    }
    void murs(std::initializer_list<std::pair<int, int>> places) {
        for (const auto& [x, y] : places) peindre(x, y, 4);
    }
};

TEST_F(Rencontre, AnAntThatCouldNotMoveAwayIsFoundInTheSameCycle) {
    fourmi(1, X, Y, 10);
    fourmi(2, X + 1, Y, 1);
    pas_fourmi[1] = pas_fourmi[2] = 0;
    // Both boxed in: every move of either is refused.
    murs({{X - 1, Y}, {X, Y - 1}, {X, Y + 1}, {X + 2, Y}, {X + 1, Y - 1}, {X + 1, Y + 1}});
    cycle();
    EXPECT_EQ(x_fourmi[1], X);
    EXPECT_EQ(x_fourmi[2], X + 1);
    EXPECT_EQ(mem_fourmi[1], 10);
    EXPECT_EQ(mem_fourmi[2], 6);
    destination_de(2, 10, 20);
    ASSERT_EQ(cur_info, 2);
    EXPECT_EQ(info_num[1], 1);
}

TEST_F(Rencontre, AnAntThatMovedAwayIsNotFound) {
    fourmi(1, X, Y, 10);
    fourmi(2, X + 1, Y, 1);
    pas_fourmi[1] = pas_fourmi[2] = 0;
    // Ant 1 in a corridor open to the left, its destination straight left:
    // votes 1, 1, 8001, 2001, and a draw of 10000 sends it left.
    xdes_fourmi[1] = 50;
    ydes_fourmi[1] = Y;
    murs({{X, Y - 1}, {X, Y + 1}, {X + 2, Y}, {X + 1, Y - 1}, {X + 1, Y + 1}});
    forcer_tirages({10000});
    cycle();
    ASSERT_EQ(x_fourmi[1], X - 1);
    EXPECT_EQ(mem_fourmi[1], 10);
    EXPECT_EQ(mem_fourmi[2], 1);
    destination_de(2, 20, 40);
    ASSERT_EQ(cur_info, 2);
    EXPECT_EQ(info_num[1], 1);
}

TEST_F(Rencontre, ANewCycleForgetsTheEntriesOfTheLastOne) {
    fourmi(1, X, Y, 10);
    fourmi(2, X + 1, Y, 1);
    // Ant 1 starts a cycle late: in cycle 1 only ant 2 looks, and records
    // itself.
    pas_fourmi[1] = -1;
    pas_fourmi[2] = 0;
    murs({{X - 1, Y}, {X, Y - 1}, {X, Y + 1}, {X + 2, Y}, {X + 1, Y - 1}, {X + 1, Y + 1}});
    cycle();
    ASSERT_EQ(cur_info, 2);
    EXPECT_EQ(info_num[1], 2);
    EXPECT_EQ(mem_fourmi[2], 1);
    // In cycle 2 ant 1 does not find that entry and records itself; ant 2
    // then finds ant 1's.
    cycle();
    ASSERT_EQ(cur_info, 2);
    EXPECT_EQ(info_num[1], 1);
    EXPECT_EQ(mem_fourmi[2], 6);
}

}  // namespace
}  // namespace fm::test
