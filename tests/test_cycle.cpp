// Run control: start-up, the cycle with its keyboard rules, one movement
// step, the destination check and the nest-return pass.
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "simulation/cycle.hpp"
#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "platform/affichage.hpp"
#include "colony/ecran.hpp"
#include "platform/plateforme.hpp"
#include "display/sans_affichage.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

// Checks run control on small hand-made worlds, mostly of three ants, so that a cycle has three
// slots and three polls. A test places its ants, installs a keyboard (typed by the test or
// scripted), runs cycle or boucle, then reads the colony's global tables. Forced draws make the
// random choices predictable. This helper advances a generator state by n draws, so comparing it
// with etat_alea proves exactly how many draws the code took.
std::uint32_t apres_tirages(std::uint32_t etat, int n) {
    for (int i = 0; i < n; ++i) etat = etat * 214013u + 2531011u;
    return etat;
}

// A keyboard driven by the test: keys that start waiting just before given
// polls, and keys typed while the program waits in step mode.
class Clavier : public Affichage {
public:
    // Must be in ascending order of poll: armer looks at the first entry alone, and echeance stops
    // at the first one that is not yet due.
    std::vector<std::pair<std::uint64_t, char>> au_poll;  // poll index from 0, key
    std::deque<char> tapees;
    int attentes = 0;
    std::function<void()> pendant_attente;

    // UINT64_MAX stands for no deadline, when no key is left to deliver.
    void armer() { echeance_poll = au_poll.empty() ? UINT64_MAX : au_poll.front().first; }

    std::optional<std::string> lire_ligne() override { return std::nullopt; }
    // Calls the test's hook before the key is delivered, so the hook sees the world as it stands
    // during the wait. Each wait gets exactly one typed key; with none left, the test fails and
    // the wait ends through exit(99) instead of returning without a key.
    void attendre_touche() override {
        ++attentes;
        if (pendant_attente) pendant_attente();
        if (tapees.empty()) {
            ADD_FAILURE() << "the program waits for a key that the test does not type";
            exit(99);
        }
        empiler_touche(static_cast<unsigned char>(tapees.front()));
        tapees.pop_front();
    }
    // Delivers every key due at this poll or earlier, in order, so several keys can share one
    // poll, then sets the deadline for the next one. The position is kept from one cycle to the
    // next, so no key is delivered twice.
    void echeance(std::uint64_t poll) override {
        while (suivante_ < au_poll.size() && au_poll[suivante_].first <= poll)
            empiler_touche(static_cast<unsigned char>(au_poll[suivante_++].second));
        echeance_poll = suivante_ < au_poll.size() ? au_poll[suivante_].first : UINT64_MAX;
    }

private:
    std::size_t suivante_ = 0;
};

class Cycle : public Colonie {
protected:
    void SetUp() override {
        Colonie::SetUp();
        monde_vide(3);
    }
    // Three ants far apart in open ground, all stepping.
    void trois_fourmis(int pas = 5) {
        for (int i = 1; i <= 3; ++i) {
            poser_fourmi(i, 100 * i, 100, pas);
            xdes_fourmi[i] = static_cast<std::int16_t>(100 * i);
            ydes_fourmi[i] = 300;
        }
    }
    // Fill au_poll before this call, as the first deadline is taken from it here. The display is
    // installed by pointer, so the keyboard must stay alive while cycles run.
    void brancher(Clavier& c) {
        installer_affichage(&c);
        c.armer();
    }
};

// ---------------------------------------------------------------- keyboard

TEST_F(Cycle, StepModeWaitsBeforeEverySlotAlsoOfAntsThatDoNotStep) {
    trois_fourmis();
    pas_fourmi[2] = -10;  // waiting for its first step
    pas_fourmi[3] = -30;  // resting
    Clavier clavier;
    // Slot 1's poll reads the a, and the wait follows in that same slot; with slots 2 and 3 this
    // makes three waits in the first cycle.
    clavier.au_poll = {{0, 'a'}};
    // Six keys for two cycles of three waits: a seventh wait would fail the test.
    clavier.tapees = {'z', 'y', 'x', 'w', 'v', 'u'};
    std::vector<int> dir_1;  // ant 1's last move at each wait
    clavier.pendant_attente = [&] { dir_1.push_back(dir_fourmi[1]); };
    brancher(clavier);
    cycle();
    EXPECT_EQ(clavier.attentes, 3);
    ASSERT_EQ(dir_1.size(), 3u);
    EXPECT_EQ(dir_1[0], 0);  // the wait comes before the step
    // The second wait belongs to slot 2, by which time ant 1 has made its step.
    EXPECT_NE(dir_1[1], 0);
    // The keys that ended the waits were discarded: the last key is still a.
    EXPECT_EQ(nb, 'a');
    EXPECT_FALSE(touche_en_attente());
    cycle();
    EXPECT_EQ(clavier.attentes, 6);
    EXPECT_EQ(nb, 'a');
}

TEST_F(Cycle, AKeyWaitingAtAPollEndsStepMode) {
    trois_fourmis();
    Clavier clavier;
    // The a makes slot 1 wait, and z ends that wait. Slot 2's poll then reads q, which replaces a
    // as the last key, so slots 2 and 3 do not wait. With a single typed key, a second wait would
    // fail the test.
    clavier.au_poll = {{0, 'a'}, {1, 'q'}};
    clavier.tapees = {'z'};
    brancher(clavier);
    cycle();
    EXPECT_EQ(clavier.attentes, 1);
    EXPECT_EQ(nb, 'q');
}

TEST_F(Cycle, OnlyLowerCaseASelectsStepMode) {
    trois_fourmis();
    Clavier clavier;
    clavier.au_poll = {{0, 'A'}};
    brancher(clavier);
    cycle();
    cycle();
    EXPECT_EQ(clavier.attentes, 0);
    EXPECT_EQ(nb, 'A');
}

TEST_F(Cycle, EachSlotPollsOnceAndReadsOneKey) {
    trois_fourmis();
    Clavier clavier;
    // All four keys start waiting at poll 0, but the three slots read one each: x, y, then F.
    // Calling cycle directly, not boucle, lets the next cycle run although F was the last key, and
    // its first poll takes z.
    clavier.au_poll = {{0, 'x'}, {0, 'y'}, {0, 'F'}, {0, 'z'}};
    brancher(clavier);
    cycle();
    EXPECT_EQ(nombre_polls, 3u);
    EXPECT_EQ(nb, 'F');
    EXPECT_TRUE(touche_en_attente());  // z waits for the next cycle
    cycle();
    EXPECT_EQ(nombre_polls, 6u);
    EXPECT_EQ(nb, 'z');
}

struct CasArret {
    const char* nom;
    // Poll p falls in cycle p / 3 + 1, slot p % 3 + 1: poll 5 is slot 3 of cycle 2.
    std::vector<std::pair<std::uint64_t, char>> touches;  // poll (3 per cycle), key
    std::int64_t cycles;  // cycles run, at most 6
};

TEST_F(Cycle, AStopKeyEndsTheRunAtTheEndOfItsCycle) {
    // What counts is the last key read when the cycle ends. F at poll 1 then x at poll 2 leaves x,
    // so the run goes on to its cap of 6; F at poll 8 is still the last key at the end of cycle 3,
    // and the x due at poll 9 comes too late.
    const CasArret cas[] = {
        {"F at slot 2 of cycle 1", {{1, 'F'}}, 1},
        {"f at slot 3 of cycle 2", {{5, 'f'}}, 2},
        {"F at slot 1 of cycle 4", {{9, 'F'}}, 4},
        {"F then x in the same cycle", {{1, 'F'}, {2, 'x'}}, 6},
        {"F at the last slot, x at the first of the next cycle", {{8, 'F'}, {9, 'x'}}, 3},
        {"a then F read at a poll", {{0, 'a'}, {4, 'F'}}, 2},
        {"other keys", {{0, 'A'}, {3, 'q'}, {4, '+'}}, 6},
    };
    for (const CasArret& c : cas) {
        SCOPED_TRACE(c.nom);
        // Poll and cycle counts must start again from 0 in each case, since the polls listed are
        // counted from the start of the run.
        reinitialiser_tout();
        monde_vide(3);
        trois_fourmis();
        Clavier clavier;
        clavier.au_poll = c.touches;
        // Enough for any case in step mode: 6 cycles of 3 slots make at most 18 waits.
        clavier.tapees = std::deque<char>(20, 'k');
        brancher(clavier);
        cycles_max = 6;
        boucle();
        EXPECT_EQ(cycle_courant, c.cycles);
    }
}

TEST_F(Cycle, TheRestOfTheCycleRunsAfterTheStopKey) {
    trois_fourmis();
    // A mark on the nest's centre. The ants start at row 100 and move a pixel at a time, so none
    // can reach it in one cycle; if it turns black, the nest-return pass did it.
    peindre(320, 225, 8);
    Clavier clavier;
    clavier.au_poll = {{1, 'F'}};
    brancher(clavier);
    cycles_max = 6;
    boucle();
    EXPECT_EQ(cycle_courant, 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(dir_fourmi[i], 0) << "ant " << i;
        // From 5 to 6 is one step each, including ants 2 and 3, whose slots come at or after the
        // poll that read F.
        EXPECT_EQ(pas_fourmi[i], 6) << "ant " << i;
    }
    EXPECT_EQ(_getpixel(320, 225), 0);  // the nest-return pass ran
}

TEST_F(Cycle, AScriptedKeyForASlotAboveTheAntsWaitsForTheNextCycle) {
    struct Cas {
        ToucheScript touche;
        // The cycle at whose end the run stops. With three ants, a key for slot 9 of cycle 1 finds
        // no such slot and is read in cycle 2, so the run stops at 2 and not at 1.
        std::int64_t cycles;
    } cas[] = {
        {{1, 3, 'F'}, 1},
        {{1, 4, 'F'}, 2},
        {{1, 9, 'F'}, 2},
        {{2, 1, 'F'}, 2},
        {{3, 40, 'F'}, 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "key at cycle " << c.touche.cycle << ", slot "
                                          << c.touche.case_fourmi);
        reinitialiser_tout();
        monde_vide(3);
        trois_fourmis();
        SansAffichage script(nullptr, {c.touche});
        installer_affichage(&script);
        cycles_max = 6;
        boucle();
        EXPECT_EQ(cycle_courant, c.cycles);
    }
}

TEST_F(Cycle, AScriptedStepModeWaitTakesTheNextKeyOfTheScript) {
    trois_fourmis();
    // b would start waiting before slot 2's poll, but the wait of slot 1
    // comes first and takes it; c is then read at slot 2's poll.
    SansAffichage script(nullptr, {{1, 1, 'a'}, {1, 2, 'b'}, {1, 2, 'c'}});
    installer_affichage(&script);
    cycle();
    EXPECT_EQ(nb, 'c');
    EXPECT_FALSE(touche_en_attente());
    // With no key left, a wait ends the run.
    reinitialiser_tout();
    monde_vide(3);
    trois_fourmis();
    // The a is read at slot 2, after ant 1 has stepped; the wait that follows finds the script
    // empty.
    SansAffichage court(nullptr, {{1, 2, 'a'}});
    installer_affichage(&court);
    // The capture catches the program's exit and returns its status, so the tables can still be
    // read afterwards to see how far the cycle went.
    const Issue issue = executer_capture([] { cycle(); });
    EXPECT_EQ(issue.statut, 1);
    EXPECT_NE(dir_fourmi[1], 0);
    EXPECT_EQ(dir_fourmi[2], 0);  // it stopped before ant 2's step
}

// ------------------------------------------------------- nest-return pass

struct CasRetour {
    const char* nom;
    // The ant before the pass: step counter, position and strength.
    int pas, x, y, memoire;
    int pas_apres, memoire_apres;
    bool nouvelle_destination;
};

TEST_F(Cycle, AntsOnTheNestCentreWithMoreThan50StepsGoToRest) {
    // For an ant that goes to rest, a strength above 0 drops by 4 and the destination is kept: 1
    // gives -3, 5 gives 1. At 0 or below, a new destination is drawn instead, which also sets the
    // strength to 1.
    const CasRetour cas[] = {
        {"home with strength 1", 51, 320, 225, 1, -30, -3, false},
        {"home with strength 5", 32767, 320, 225, 5, -30, 1, false},
        {"home with strength 0", 51, 320, 225, 0, -30, 1, true},
        {"home with strength -3", 400, 320, 225, -3, -30, 1, true},
        {"50 steps only", 50, 320, 225, 1, 50, 1, false},
        {"a pixel right of the centre", 51, 321, 225, 1, 51, 1, false},
        {"a pixel above the centre", 51, 320, 224, 1, 51, 1, false},
        {"resting on the centre", 0, 320, 225, 0, 0, 0, false},
    };
    for (const CasRetour& c : cas) {
        SCOPED_TRACE(c.nom);
        nb_fourmi = 1;
        poser_fourmi(1, c.x, c.y, c.pas);
        mem_fourmi[1] = static_cast<std::int16_t>(c.memoire);
        // A destination that the forced draws cannot give, so a kept one and a new one are told
        // apart.
        xdes_fourmi[1] = 111;
        ydes_fourmi[1] = 222;
        obstacle[1] = 1;
        perdu[1] = 500;
        // Draws 0 and 0 give the shortest distance, 20 pixels, straight to the right: 320 + 20 =
        // 340, on row 225.
        forcer_tirages({0, 0});
        const std::uint32_t avant = etat_alea;
        gestion_retour();
        EXPECT_EQ(pas_fourmi[1], c.pas_apres);
        EXPECT_EQ(mem_fourmi[1], c.memoire_apres);
        if (c.nouvelle_destination) {
            EXPECT_EQ(xdes_fourmi[1], 340);
            EXPECT_EQ(ydes_fourmi[1], 225);
            EXPECT_EQ(etat_alea, apres_tirages(avant, 2));
        } else {
            EXPECT_EQ(xdes_fourmi[1], 111);
            EXPECT_EQ(ydes_fourmi[1], 222);
            EXPECT_EQ(etat_alea, avant);
        }
        // Coming home resets neither the wall run nor the lost countdown.
        EXPECT_EQ(obstacle[1], 1);
        EXPECT_EQ(perdu[1], 500);
        // Holds in every case, also where the ant does not go to rest: poser_fourmi had painted
        // this pixel whenever the ant stood on it.
        EXPECT_EQ(_getpixel(320, 225), 0);
    }
}

TEST_F(Cycle, ARestingAntStepsAgainInThe31stCycleWithCounter1) {
    nb_fourmi = 1;
    poser_fourmi(1, 320, 225, 51);
    xdes_fourmi[1] = 200;
    ydes_fourmi[1] = 100;
    // 51 steps is just enough to count as home, so the pass puts the counter at -30.
    gestion_retour();
    EXPECT_EQ(_getpixel(320, 225), 0);
    for (int c = 1; c <= 30; ++c) {
        cycle();
        ASSERT_EQ(dir_fourmi[1], 0) << "cycle " << c;
        // The counter rises by one per cycle: -29 after the first, 0 after the thirtieth, still
        // without a step. The step comes in the next cycle and brings it to 1.
        ASSERT_EQ(pas_fourmi[1], c - 30);
    }
    EXPECT_EQ(x_fourmi[1], 320);
    EXPECT_EQ(y_fourmi[1], 225);
    cycle();
    EXPECT_NE(dir_fourmi[1], 0);
    EXPECT_EQ(pas_fourmi[1], 1);
}

TEST_F(Cycle, TheFirstStepComesWhenTheStartDelayRunsOut) {
    for (int depart : {0, -1, -4}) {
        SCOPED_TRACE(::testing::Message() << "start value " << depart);
        // Also clears dir_fourmi, on which the loop below relies: 0 there means that the ant has
        // not chosen a move yet.
        vider_monde();
        nb_fourmi = 1;
        poser_fourmi(1, 320, 225, depart);
        xdes_fourmi[1] = 200;
        ydes_fourmi[1] = 100;
        int cycles = 0;
        // The bound of 10 ends the loop if the ant never steps; the longest case, -4, needs 5
        // cycles.
        while (dir_fourmi[1] == 0 && cycles < 10) {
            cycle();
            ++cycles;
        }
        EXPECT_EQ(cycles, 1 - depart);
        EXPECT_EQ(pas_fourmi[1], 1);
        // Not home: it stands one pixel off the centre with counter 1.
        EXPECT_EQ(std::abs(x_fourmi[1] - 320) + std::abs(y_fourmi[1] - 225), 1);
    }
}

// -------------------------------------------------------- step counter

TEST_F(Cycle, TheStepCounterStopsAt32767) {
    // The tables hold 16-bit values: one more than 32767 would turn negative, which is how a
    // resting ant is marked. Ant 2 starts one below, so it reaches the limit in the first cycle
    // and must stay there in the second.
    trois_fourmis(32767);
    pas_fourmi[2] = 32766;
    pas_fourmi[3] = 32767;
    x_fourmi[3] = 320;  // resting is no different
    cycle();
    cycle();
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(pas_fourmi[i], 32767) << "ant " << i;
}

TEST_F(Cycle, EatingAFoodPixelAdds200Steps) {
    struct Cas {
        // The cap shows at the edge: 32567 + 200 is exactly 32767, while 32568 + 200 would be
        // 32768 and is held at 32767.
        int avant, apres;
    } cas[] = {{1, 201}, {2000, 2200}, {32566, 32766}, {32567, 32767}, {32568, 32767},
               {32767, 32767}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "step counter " << c.avant);
        vider_monde();
        num = 1;
        poser_fourmi(1, 100, 100, c.avant);
        peindre(101, 100, 6);
        affiche_fourmi(4);
        EXPECT_EQ(x_fourmi[1], 101);
        EXPECT_EQ(pas_fourmi[1], c.apres);
    }
}

// ------------------------------------------------------ one movement step

TEST_F(Cycle, TheChosenMoveIsRecordedAlsoWhenItIsRefused) {
    nb_fourmi = 1;
    num = 1;
    poser_fourmi(1, 100, 100, 5);
    xdes_fourmi[1] = 100;
    ydes_fourmi[1] = 300;
    // Blocks the four neighbouring pixels: up, down, left and right.
    for (auto [dx, dy] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) peindre(100 + dx, 100 + dy, 4);
    // Walled in on all four sides: four votes of 1, and 20000 draws left.
    forcer_tirages({20000});
    simul_fourmi();
    // With four equal votes each move has a quarter of the draws. 20000 out of 32768 is about
    // 0.61, in the third quarter, hence move 3, left, although a wall stands there.
    EXPECT_EQ(dir_fourmi[1], 3);
    EXPECT_EQ(x_fourmi[1], 100);
    EXPECT_EQ(y_fourmi[1], 100);
    EXPECT_EQ(_getpixel(100, 100), 15);
}

TEST_F(Cycle, AnAntOnItsDestinationKeepsItWhenItSmeltFoodBeforeItsMove) {
    // Destination one pixel left; food three pixels left, smelt from where
    // the ant stands. The draw of 20000 sends it left, onto the destination.
    struct Cas {
        bool nourriture;
        bool garde;
    } cas[] = {{true, true}, {false, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nourriture ? "food smelt" : "no food");
        vider_monde();
        nb_fourmi = 1;
        num = 1;
        poser_fourmi(1, 100, 100, 1);
        xdes_fourmi[1] = 99;
        ydes_fourmi[1] = 100;
        if (c.nourriture) peindre(97, 100, 6);
        forcer_tirages({20000});
        const std::uint32_t avant = etat_alea;
        simul_fourmi();
        ASSERT_EQ(x_fourmi[1], 99);
        EXPECT_EQ(mem_fourmi[1], 1);
        if (c.garde) {
            EXPECT_EQ(xdes_fourmi[1], 99);
            EXPECT_EQ(ydes_fourmi[1], 100);
            // One draw, for the move. A new destination costs two more, which makes the three of
            // the other case.
            EXPECT_EQ(etat_alea, apres_tirages(avant, 1));
        } else {
            EXPECT_FALSE(xdes_fourmi[1] == 99 && ydes_fourmi[1] == 100);
            EXPECT_EQ(etat_alea, apres_tirages(avant, 3));
        }
    }
}

// ---------------------------------------------------------------- start-up

TEST_F(Cycle, TheAntsStartOnTheNestWithADestinationAndADelay) {
    struct Cas {
        int fourmis;
        // Each ant takes three draws, two for its destination and then one for its delay, so the
        // last ant's delay is draw 3 x fourmis: 2997 for 999 ants.
        int rang;  // the draw of the delay of the last ant
        int tirage;
        int depart;
    } cas[] = {{1, 3, 0, -1000},     {1, 3, 16, -1000},  {1, 3, 17, -999},
               {1, 3, 16383, -500},  {1, 3, 32767, 0},   {2, 6, 32767, 0},
               {999, 2997, 0, -1000}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.fourmis << " ants, delay draw " << c.tirage);
        vider_monde();
        nb_fourmi = static_cast<std::int16_t>(c.fourmis);
        // Filled with a value other than 0 over the whole table, to show that init_fourmi clears
        // every entry and not just those of the ants in use.
        for (std::int16_t* t : {dir_fourmi, obstacle, perdu})
            for (int i = 0; i < TAILLE_TABLE; ++i) t[i] = 7;
        // Fixes the draw numbered rang and leaves the earlier ones as they come, so the other ants
        // are checked against ranges below. The delays fit 1000 x draw / 32767, rounded, less
        // 1000: 16 gives 0.49 and so -1000, 17 gives 0.52 and so -999.
        forcer_tirage(c.rang, c.tirage);
        const std::uint32_t avant = etat_alea;
        init_fourmi();
        EXPECT_EQ(etat_alea, apres_tirages(avant, 3 * c.fourmis));
        EXPECT_EQ(pas_fourmi[c.fourmis], c.depart);
        for (int i = 1; i <= c.fourmis; ++i) {
            ASSERT_EQ(x_fourmi[i], 320);
            ASSERT_EQ(y_fourmi[i], 225);
            ASSERT_EQ(mem_fourmi[i], 1);
            ASSERT_GE(pas_fourmi[i], -1000);
            ASSERT_LE(pas_fourmi[i], 0);
            const double d = std::hypot(xdes_fourmi[i] - 320, ydes_fourmi[i] - 225);
            // The ring runs from 20 to 250 pixels; the extra pixel on each side allows for
            // rounding to whole coordinates.
            ASSERT_GE(d, 19.0) << "ant " << i;
            ASSERT_LE(d, 251.0) << "ant " << i;
        }
        for (std::int16_t* t : {dir_fourmi, obstacle, perdu})
            for (int i = 0; i < TAILLE_TABLE; ++i) ASSERT_EQ(t[i], 0) << "entry " << i;
    }
}

TEST_F(Cycle, StartUpDrawsTheSceneBeforeTheAnts) {
    // Undoes the world that SetUp made, so that start-up has to obtain the tables and set the
    // video mode itself.
    reinitialiser_tout();
    // The answer to the number entry: two ants.
    std::istringstream entree("2\n");
    SansAffichage ecran(&entree, {});
    installer_affichage(&ecran);
    millitm_impose = 7;
    demarrage();
    const std::uint32_t apres = etat_alea;
    EXPECT_EQ(nb_fourmi, 2);
    EXPECT_EQ(derniere_graine, 7u);
    EXPECT_EQ(mode_video, 18);
    // Both ants stand on this pixel, yet it keeps the scene's colour and not the ants' 15.
    EXPECT_EQ(_getpixel(320, 225), 8);
    // 200 draws for the scattered food, then three per ant.
    EXPECT_EQ(apres, apres_tirages(7, 206));
    // Replays the start: the same seed and the 200 food draws passed over bring the generator to
    // where ant 1's destination was drawn. Any extra draw before the ants would make the two
    // destinations differ.
    srand(7);
    for (int i = 0; i < 200; ++i) rand();
    choix_dest(3);  // an unused entry, drawn as ant 1's was
    EXPECT_EQ(xdes_fourmi[1], xdes_fourmi[3]);
    EXPECT_EQ(ydes_fourmi[1], ydes_fourmi[3]);
}

}  // namespace
}  // namespace fm::test
