// The figures of a run: read from the tables, the contacts' counters and the
// raster, on small fixtures and over a whole run.
#include <gtest/gtest.h>

#include <sstream>

#include "colony/etat.hpp"
#include "communication/compteurs.hpp"
#include "communication/memoire.hpp"
#include "display/sans_affichage.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

using Statistiques = Colonie;

TEST_F(Statistiques, EachAntIsInTheStateOfItsCounters) {
    struct Cas {
        int pas, obstacle, mem, perdu;
        EtatFourmi attendu;
    };
    const Cas cas[] = {
        {-1000, 0, 1, 0, EtatFourmi::au_nid},   // waiting to start
        {0, 2, 90, 0, EtatFourmi::au_nid},      // about to start: nothing else counts
        {-30, 1, 50, 500, EtatFourmi::au_nid},  // resting, with a run and a memory kept
        {1, 0, 1, 0, EtatFourmi::cherche},
        {6000, 0, 1, 0, EtatFourmi::cherche},   // the wandering starts above 6000
        {6001, 0, 1, 0, EtatFourmi::perdue},
        {7000, 2, 80, 150, EtatFourmi::perdue}, // lost comes first, whatever else
        {100, 1, 1, 0, EtatFourmi::mur},
        {100, 2, 80, 0, EtatFourmi::mur},       // a wall before a memory
        {100, 0, 2, 0, EtatFourmi::memoire},
        {100, 0, 0, 0, EtatFourmi::cherche},    // worn down below its start value
        {100, 0, -3, 0, EtatFourmi::cherche},
    };
    monde_vide(1);
    for (const Cas& c : cas) {
        poser_fourmi(1, 100, 100, c.pas);
        obstacle[1] = static_cast<std::int16_t>(c.obstacle);
        mem_fourmi[1] = static_cast<std::int16_t>(c.mem);
        perdu[1] = static_cast<std::int16_t>(c.perdu);
        EXPECT_EQ(etat_fourmi(1), c.attendu) << "pas " << c.pas << " obstacle " << c.obstacle
                                              << " mem " << c.mem;
        const Figures f = figures_actuelles();
        EXPECT_EQ(f.nombre(c.attendu), 1);
        EXPECT_EQ(f.dehors(), c.attendu == EtatFourmi::au_nid ? 0 : 1);
        EXPECT_EQ(ligne_de(1).etat, c.attendu);
    }
}

TEST_F(Statistiques, FoodIsCountedBySourceAndACrumbInABlockCountsForIt) {
    monde_vide(0);
    // The blocks' corners, just outside them, the wall line and the rows under it.
    const struct {
        int x, y;
    } grand[] = {{512, 96}, {551, 143}, {512, 143}, {530, 120}},
      petit[] = {{208, 144}, {231, 159}},
      dehors[] = {{511, 96}, {552, 143}, {512, 95}, {231, 160}, {207, 150}, {0, 0}, {639, 450},
                  {5, 470}, {320, 224}};
    for (auto p : grand) peindre(p.x, p.y, 6);
    for (auto p : petit) peindre(p.x, p.y, 6);
    for (auto p : dehors) peindre(p.x, p.y, 6);
    // Colours that are no food.
    peindre(520, 100, 4);
    peindre(210, 150, 15);
    peindre(100, 100, 8);
    Figures f = figures_actuelles();
    EXPECT_EQ(f.grand_bloc, 4);
    EXPECT_EQ(f.petit_bloc, 2);
    EXPECT_EQ(f.miettes, 9);
    // Eaten: the counts follow the raster at once.
    peindre(530, 120, 0);
    peindre(0, 0, 15);
    f = figures_actuelles();
    EXPECT_EQ(f.grand_bloc, 3);
    EXPECT_EQ(f.miettes, 8);
}

// A drawn world: its food counted by connected patch (eight neighbours
// touch), in the reading order of their first pixel, whatever is eaten since.
TEST_F(Statistiques, ADrawnWorldsFoodIsCountedByPatchOfTheStartWorld) {
    monde_vide(0);
    monde.assign(static_cast<std::size_t>(LARGEUR) * HAUTEUR, 0);
    const struct {
        int x, y;
    } food[] = {
        {300, 10}, {301, 11}, {302, 12},  // one patch, corners touching: patch 1
        {10, 20},  {11, 20},              // patch 4: its first pixel comes after those of 2 and 3
        {639, 479},                       // the corner of the screen: patch 5
        {5, 12},   {5, 14},               // a gap of one pixel: two patches, 2 and 3
    };
    for (auto p : food) {
        monde[static_cast<std::size_t>(p.y) * LARGEUR + static_cast<std::size_t>(p.x)] = 6;
        peindre(p.x, p.y, 6);
    }
    const auto t = taches_de(monde);
    ASSERT_EQ(t.size(), 5u);
    const std::vector<std::size_t> tailles{3, 1, 1, 2, 1};
    for (std::size_t k = 0; k < t.size(); ++k) EXPECT_EQ(t[k].size(), tailles[k]) << k;
    EXPECT_EQ(t[1].front(), 12u * LARGEUR + 5);
    Figures f = figures_actuelles();
    ASSERT_TRUE(f.par_taches);
    EXPECT_EQ(f.taches, (std::vector<int>{3, 1, 1, 2, 1}));
    EXPECT_EQ(f.nourriture, 8);
    // Eaten, and food put elsewhere: the patches are the start world's; the total is all the food.
    peindre(301, 11, 0);
    peindre(639, 479, 0);
    peindre(400, 400, 6);
    f = figures_actuelles();
    EXPECT_EQ(f.taches, (std::vector<int>{2, 1, 1, 2, 0}));
    EXPECT_EQ(f.nourriture, 7);
    EXPECT_EQ(entete_releves_course().rfind("cycle,patch_1,patch_2,patch_3,patch_4,patch_5,food_left,at_nest,", 0),
              0u);
    f.cycle = 9;
    EXPECT_EQ(ligne_csv(f).rfind("9,2,1,1,2,0,7,0,", 0), 0u) << ligne_csv(f);
}

TEST_F(Statistiques, TheSceneHoldsItsBlocksWhole) {
    std::istringstream entree("3\n");
    SansAffichage ecran(&entree, {});
    installer_affichage(&ecran);
    millitm_impose = 7;
    demarrage();
    const Figures f = figures_actuelles();
    EXPECT_EQ(f.grand_bloc, 1920);
    EXPECT_EQ(f.petit_bloc, 384);
    // The 100 crumbs, less those that fell in a block, on another crumb or
    // under the nest's pixels.
    int miettes = 0;
    for (int y = 0; y < HAUTEUR; ++y)
        for (int x = 0; x < LARGEUR; ++x)
            miettes += raster[y][x] == 6 && !GRAND_BLOC.contient(x, y) && !PETIT_BLOC.contient(x, y);
    EXPECT_EQ(f.miettes, miettes);
    EXPECT_GT(f.miettes, 90);
    EXPECT_LE(f.miettes, 100);
    EXPECT_EQ(f.nombre(EtatFourmi::au_nid), 3);
}

// Ant 1 at (x, y) with neighbours at up, right and down-left; the one up
// is in the info table. Both ways of meeting count the same.
TEST_F(Statistiques, ContactsAndExchangesAreCountedOnBothPathsAndClearedEachCycle) {
    const struct {
        int x, y;
    } places[] = {{100, 100}, {0, 100}};  // inside the screen, and on its edge
    for (auto p : places) {
        reinitialiser_tout();
        monde_vide(4);
        poser_fourmi(1, p.x, p.y, 10);
        poser_fourmi(2, p.x, p.y - 1, 10);
        poser_fourmi(3, p.x + 1, p.y, 10);
        poser_fourmi(4, p.x - 1, p.y + 1, 10);
        mem_fourmi[2] = 9;
        info_x[1] = static_cast<std::int16_t>(p.x);
        info_y[1] = static_cast<std::int16_t>(p.y - 1);
        info_num[1] = 2;
        cur_info = 2;
        ++tour_info;
        num = 1;
        communication();
        EXPECT_EQ(mem_fourmi[1], 5) << "x " << p.x;
        const Figures f = figures_actuelles();
        EXPECT_EQ(f.contacts, p.x == 0 ? 2 : 3) << "x " << p.x;  // (-1, y+1) is off the screen
        EXPECT_EQ(f.echanges, 1) << "x " << p.x;
        EXPECT_EQ(f.table_info, 2) << "x " << p.x;  // ant 1 recorded itself
    }
    // A new cycle starts both counters again; the table reached what this one reached.
    for (int i = 1; i <= 4; ++i) pas_fourmi[i] = -100;
    cycle();
    const Figures f = figures_actuelles();
    EXPECT_EQ(f.contacts, 0);
    EXPECT_EQ(f.echanges, 0);
    EXPECT_EQ(f.table_info, 0);
}

TEST_F(Statistiques, TheAntUnderTheMouseIsTheNearestWithinTwoPixels) {
    monde_vide(3);
    poser_fourmi(1, 100, 100, 5);
    poser_fourmi(2, 104, 100, 5);
    poser_fourmi(3, 200, 200, 5);
    const struct {
        int x, y, attendu;
    } cas[] = {
        {100, 100, 1}, {102, 102, 1}, {98, 98, 1}, {97, 100, 0}, {100, 103, 0},
        {103, 100, 2},  // nearer to 2
        {102, 100, 1},  // as near to both: the lower number
        {150, 150, 0}, {201, 199, 3}, {-1, -1, 0},
    };
    for (auto c : cas) EXPECT_EQ(fourmi_proche(c.x, c.y), c.attendu) << c.x << ", " << c.y;
    // The display asks through its interface, and gets the row of the tables.
    EXPECT_EQ(fourmi_en(201, 199), 3);
    const LigneFourmi l = ligne_fourmi(3);
    EXPECT_EQ(l.num, 3);
    EXPECT_EQ(l.x, 200);
    EXPECT_EQ(l.pas, 5);
    EXPECT_EQ(ligne_fourmi(4).num, 0);
    EXPECT_EQ(ligne_fourmi(0).num, 0);
}

// One neighbour in each of the eight directions in turn, inside the screen
// and on its edge: each is one contact.
TEST_F(Statistiques, AContactInEveryDirectionCountsOnce) {
    for (const int x : {100, 1})
        for (int i = 1; i <= 8; ++i) {
            reinitialiser_tout();
            monde_vide(2);
            poser_fourmi(1, x, 100, 10);
            poser_fourmi(2, x + xd[i], 100 + yd[i], 10);
            cur_info = 1;
            ++tour_info;
            num = 1;
            communication();
            EXPECT_EQ(figures_actuelles().contacts, 1) << "direction " << i << ", x " << x;
        }
}

// A whole run: a row every 10 cycles and one at the end, each what the world
// held at that cycle, counted here pixel by pixel and ant by ant.
TEST_F(Statistiques, AWholeRunKeepsARowEveryPeriodThatMatchesTheWorld) {
    std::istringstream entree("120\n");
    SansAffichage ecran(&entree, {});
    installer_affichage(&ecran);
    millitm_impose = 7;
    cycles_max = 1205;
    periode_releve = 10;
    demarrage();
    int contacts = 0, echanges = 0;
    // The run as boucle makes it, checked at every row.
    for (;;) {
        cycle();
        ++cycle_courant;
        const std::size_t avant = releves.size();
        relever_cycle();
        if (releves.size() != avant) {
            const Figures& f = releves.back();
            EXPECT_EQ(f.cycle, cycle_courant);
            int g = 0, p = 0, m = 0;
            for (int y = 0; y < HAUTEUR; ++y)
                for (int x = 0; x < LARGEUR; ++x)
                    if (raster[y][x] == 6)
                        ++(GRAND_BLOC.contient(x, y) ? g : PETIT_BLOC.contient(x, y) ? p : m);
            EXPECT_EQ(f.grand_bloc, g);
            EXPECT_EQ(f.petit_bloc, p);
            EXPECT_EQ(f.miettes, m);
            int etats[NOMBRE_ETATS] = {};
            for (int i = 1; i <= nb_fourmi; ++i) {
                const int pas = pas_fourmi[i];
                ++etats[static_cast<int>(pas <= 0             ? EtatFourmi::au_nid
                                         : pas > 6000         ? EtatFourmi::perdue
                                         : obstacle[i] != 0   ? EtatFourmi::mur
                                         : mem_fourmi[i] > 1  ? EtatFourmi::memoire
                                                              : EtatFourmi::cherche)];
            }
            for (int e = 0; e < NOMBRE_ETATS; ++e) EXPECT_EQ(f.etats[e], etats[e]) << "state " << e;
            EXPECT_EQ(f.table_info, cur_info - 1);
            EXPECT_LE(f.echanges, f.contacts);
            EXPECT_LE(f.table_info, nb_fourmi);
            contacts += f.contacts;
            echanges += f.echanges;
        }
        if (cycle_courant >= cycles_max) break;
    }
    relever_fin();
    ASSERT_EQ(releves.size(), 121u);
    EXPECT_EQ(releves[0].cycle, 10);
    EXPECT_EQ(releves[119].cycle, 1200);
    EXPECT_EQ(releves[120].cycle, 1205);
    relever_fin();  // once only
    EXPECT_EQ(releves.size(), 121u);
    // The colony ate, met and exchanged in that time.
    EXPECT_LT(releves.back().grand_bloc + releves.back().petit_bloc + releves.back().miettes,
              releves.front().grand_bloc + releves.front().petit_bloc + releves.front().miettes);
    EXPECT_GT(contacts, 0);
    EXPECT_GT(echanges, 0);
    EXPECT_GT(releves.back().dehors(), 0);
}

TEST_F(Statistiques, ARowOfTheFileHoldsEveryFigureInTheOrderOfItsHeader) {
    Figures f;
    f.cycle = 1234567890123;
    f.grand_bloc = 1900;
    f.petit_bloc = 384;
    f.miettes = 97;
    f.etats[static_cast<int>(EtatFourmi::au_nid)] = 1;
    f.etats[static_cast<int>(EtatFourmi::cherche)] = 2;
    f.etats[static_cast<int>(EtatFourmi::memoire)] = 3;
    f.etats[static_cast<int>(EtatFourmi::mur)] = 4;
    f.etats[static_cast<int>(EtatFourmi::perdue)] = 5;
    f.contacts = 60;
    f.echanges = 7;
    f.table_info = 8;
    f.contacts_total = 9876543210;
    f.echanges_total = 11;
    EXPECT_STREQ(ENTETE_CSV,
                 "cycle,big_block,small_block,crumbs,at_nest,searching,remembering,wall,lost,out,"
                 "contacts,exchanges,info_table,contacts_total,exchanges_total\n");
    EXPECT_EQ(ligne_csv(f), "1234567890123,1900,384,97,1,2,3,4,5,14,60,7,8,9876543210,11\n");
}

// A bounded series spans the whole run at an even step, however long it is.
TEST_F(Statistiques, ABoundedSeriesKeepsAnEvenStepOverTheWholeRun) {
    monde_vide(3);
    relever_tous(10, 8);
    for (cycle_courant = 1; cycle_courant <= 10'000; ++cycle_courant) {
        relever_cycle();
        ASSERT_LT(releves.size(), 8u) << "at cycle " << cycle_courant;
    }
    --cycle_courant;
    relever_fin();
    ASSERT_GE(releves.size(), 4u);
    const std::int64_t pas = releves[0].cycle;
    EXPECT_EQ(pas, periode_releve);
    // Every row on the step, then the run's last.
    for (std::size_t i = 0; i + 1 < releves.size(); ++i)
        EXPECT_EQ(releves[i].cycle, pas * static_cast<std::int64_t>(i + 1));
    EXPECT_GT(releves[releves.size() - 2].cycle * 2, 10'000);
    EXPECT_EQ(releves.back().cycle, 10'000);
    // Without a bound every row stays.
    releves.clear();
    relever_tous(10);
    for (cycle_courant = 1; cycle_courant <= 10'000; ++cycle_courant) relever_cycle();
    EXPECT_EQ(releves.size(), 1000u);
}

}  // namespace
}  // namespace fm::test
