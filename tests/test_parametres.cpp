// The rules' parameters: their table, NAME=VALUE checked and set, the reset,
// and each parameter away from its default changing its rule as the table
// says.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "colony/ecran.hpp"
#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "communication/compteurs.hpp"
#include "communication/memoire.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

// Moves a generator state on by n draws, wrapping modulo 2^32 as unsigned arithmetic does.
// Comparing the result with etat_alea tells how many draws some code used up, whatever it did with
// the values. With n = 0 the state comes back unchanged.
std::uint32_t apres_tirages(std::uint32_t etat, int n) {
    for (int i = 0; i < n; ++i) etat = etat * 214013u + 2531011u;
    return etat;
}

// Sets NAME=VALUE; a refusal fails the test.
void regler(const std::string& affectation) {
    // An empty string means the setting was taken; otherwise it holds the refusal. The check is
    // not fatal, so the test goes on with the value the parameter had before.
    EXPECT_EQ(regler_parametre(affectation), "") << affectation;
}

// ------------------------------------------------------------ the table

TEST(TableParametres, EachParameterHasItsOwnNameAndFieldAndADefaultInItsRange) {
    std::set<std::string> noms;
    // Pointers to members can be compared for equality but have no order, so they cannot go in a
    // std::set as the names do; each new one is checked against those already seen.
    std::vector<std::int16_t Parametres::*> champs;
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES) {
        SCOPED_TRACE(d.nom);
        EXPECT_TRUE(noms.insert(d.nom).second);
        for (const auto c : champs) EXPECT_NE(c, d.champ);
        champs.push_back(d.champ);
        EXPECT_LE(d.min, d.defaut);
        EXPECT_LE(d.defaut, d.max);
        EXPECT_EQ(PARAMETRES_DEFAUT.*d.champ, d.defaut);
        // The lookup must return the table's own entry, not a copy, hence the comparison of
        // addresses.
        EXPECT_EQ(parametre_nomme(d.nom), &d);
        EXPECT_EQ(std::string(d.sens).find('\n'), std::string::npos);
    }
    // Parametres is taken to be made of int16_t fields alone, so its size over 2 is the number of
    // fields. As the loop has shown the table's fields to be distinct, equal counts mean that no
    // field is left out. A field of another type would upset this sum.
    EXPECT_EQ(champs.size(), sizeof(Parametres) / sizeof(std::int16_t)) << "a field the table leaves out";
}

using Reglage = Colonie;

// Tries both ends of each range, which must be taken, and the values one step beyond, which must
// be refused and leave the parameter alone.
TEST_F(Reglage, EveryValueOfARangeIsTakenAndNoneOutsideIt) {
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES) {
        SCOPED_TRACE(d.nom);
        const std::string nom = d.nom;
        for (const int v : {int{d.min}, int{d.max}}) {
            // texte_valeur writes the number in the form the parameter accepts: digits for most,
            // but "on" or "off" for exchange, which refuses a plain 1.
            regler(nom + "=" + texte_valeur(d, static_cast<std::int16_t>(v)));
            EXPECT_EQ(parametres.*d.champ, v);
        }
        // The loop above ended on the maximum, so this is d.max, and a refused value that slipped
        // in would show.
        const std::int16_t avant = parametres.*d.champ;
        // The sums are done in int: one above 32767 is 32768 and does not wrap to a negative
        // number. For a minimum of 0 the text tried is "-1".
        for (const int v : {d.min - 1, d.max + 1}) {
            const std::string refus = regler_parametre(nom + "=" + std::to_string(v));
            EXPECT_EQ(refus.rfind(nom + " must be ", 0), 0u) << refus;
            EXPECT_EQ(refus.find('\n'), std::string::npos);
            EXPECT_EQ(parametres.*d.champ, avant) << "a refused value was set";
        }
    }
}

TEST_F(Reglage, AMalformedSettingIsRefusedByALineThatNamesIt) {
    // The name ends at the first equals sign and the rest is the value, so "rest=5=6" has the
    // value "5=6". A missing equals sign and an empty value get different messages. Names and
    // on/off are matched by case.
    const struct {
        const char* affectation;
        const char* refus;
    } cas[] = {
        {"", "a parameter is set as NAME=VALUE, not ''"},
        {"=5", "a parameter is set as NAME=VALUE, not '=5'"},
        {"rests=5", "unknown parameter 'rests'"},
        {"Rest=5", "unknown parameter 'Rest'"},
        {"rest", "rest needs a value: rest=VALUE"},
        {"rest=", "rest must be a whole number from 0 to 32767, not ''"},
        {"rest=-1", "rest must be a whole number from 0 to 32767, not '-1'"},
        {"rest=+1", "rest must be a whole number from 0 to 32767, not '+1'"},
        {"rest= 1", "rest must be a whole number from 0 to 32767, not ' 1'"},
        {"rest=0x10", "rest must be a whole number from 0 to 32767, not '0x10'"},
        {"rest=5=6", "rest must be a whole number from 0 to 32767, not '5=6'"},
        {"rest=99999999999999999999", "rest must be a whole number from 0 to 32767, not '99999999999999999999'"},
        {"pull_balance=0", "pull_balance must be a whole number from 1 to 32767, not '0'"},
        {"wall_band=0", "wall_band must be a whole number from 1 to 32767, not '0'"},
        {"memory_loss=101", "memory_loss must be a whole number from 0 to 100, not '101'"},
        {"exchange=1", "exchange must be on or off, not '1'"},
        {"exchange=ON", "exchange must be on or off, not 'ON'"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(regler_parametre(c.affectation), c.refus) << c.affectation;
        // A refusal must leave the whole set of parameters at its defaults, not just the one
        // named. Comparing bytes works because the fields are all int16_t and leave no padding
        // between them.
        EXPECT_EQ(std::memcmp(&parametres, &PARAMETRES_DEFAUT, sizeof parametres), 0) << c.affectation;
    }
    // Leading zeros are decimal, as on the command line.
    regler("rest=010");
    EXPECT_EQ(parametres.repos, 10);
    regler("exchange=off");
    EXPECT_EQ(parametres.echange, 0);
    // The switch is stored as a number, 0 for off, and texte_valeur must turn it back into the
    // word that regler_parametre takes.
    EXPECT_EQ(texte_valeur(*parametre_nomme("exchange"), parametres.echange), "off");
}

// Each parameter is first moved to an end of its range that is not its default: the maximum, or
// the minimum where the default already is the maximum. Otherwise a parameter the reset forgot
// could go unnoticed.
TEST_F(Reglage, TheColonysResetPutsEveryParameterBackToItsDefault) {
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES)
        parametres.*d.champ = d.defaut == d.max ? d.min : d.max;
    reinitialiser_colonie();
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES) EXPECT_EQ(parametres.*d.champ, d.defaut) << d.nom;
}

// ------------------------------------------------------------ each rule

using ReglesParametrees = Colonie;

// rest, home_after, memory_loss: the nest-return pass.
TEST_F(ReglesParametrees, TheNestReturnFollowsRestHomeAfterAndMemoryLoss) {
    // An ant at home turns round only when its step counter is strictly above home_after: with
    // 100, a counter of 100 is left alone and 101 is reset. The counter then becomes minus rest,
    // and memory_loss is subtracted from the memory: 5 less 100 gives -95. A memory already at 0
    // is not lowered but starts again at 1 with a new destination.
    const struct {
        const char* reglage;
        int pas, memoire;
        int pas_apres, memoire_apres;
    } cas[] = {
        {"rest=0", 51, 5, 0, 1},
        {"rest=32767", 51, 5, -32767, 1},
        {"home_after=100", 100, 5, 100, 5},
        {"home_after=100", 101, 5, -30, 1},
        {"home_after=0", 1, 5, -30, 1},
        {"home_after=32767", 32767, 5, 32767, 5},
        {"memory_loss=0", 51, 5, -30, 5},
        {"memory_loss=100", 51, 5, -30, -95},
        {"memory_loss=100", 51, 0, -30, 1},  // run out: a new destination, strength 1
    };
    monde_vide(1);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.reglage);
        // Each row changes one parameter, so the others must go back to their defaults or the row
        // before would leak into this one.
        parametres_par_defaut();
        regler(c.reglage);
        nb_fourmi = 1;
        poser_fourmi(1, xf, yf, c.pas);
        mem_fourmi[1] = static_cast<std::int16_t>(c.memoire);
        gestion_retour();
        EXPECT_EQ(pas_fourmi[1], c.pas_apres);
        EXPECT_EQ(mem_fourmi[1], c.memoire_apres);
    }
}

TEST_F(ReglesParametrees, AHomeAntRestsRestCycles) {
    regler("rest=3");
    monde_vide(1);
    poser_fourmi(1, xf, yf, 51);
    xdes_fourmi[1] = 200;
    ydes_fourmi[1] = 100;
    gestion_retour();
    // The return set the counter to -3. Each cycle adds 1, giving -2, -1 and 0 while the ant has
    // no direction; the fourth cycle brings the counter to 1 and the ant moves.
    for (int c = 1; c <= 3; ++c) {
        cycle();
        ASSERT_EQ(dir_fourmi[1], 0) << "cycle " << c;
    }
    cycle();
    EXPECT_NE(dir_fourmi[1], 0);
    EXPECT_EQ(pas_fourmi[1], 1);
}

// exchange, exchange_loss: ant 1 (strength 10) meets ant 2 (3), recorded;
// inside the screen, and on its edge, where each neighbour is looked up on
// its own (mem_collective).
TEST_F(ReglesParametrees, TouchingAntsHandOverAsExchangeAndExchangeLossSay) {
    // Ant 2 takes ant 1's destination with ant 1's strength less exchange_loss: 10 less the
    // default loss gives 6, less 0 gives 10, less 100 gives -90. The last row shows that the
    // strengths are compared before the loss, since -90 is below the 3 that ant 2 had.
    const struct {
        const char* reglage;
        int memoire_2;
        bool prend;  // ant 2 ends with ant 1's destination
    } cas[] = {
        {"exchange=on", 6, true}, {"exchange=off", 3, false}, {"exchange_loss=0", 10, true},
        {"exchange_loss=100", -90, true},
    };
    for (const int x : {100, 0})
        for (const auto& c : cas) {
            SCOPED_TRACE(::testing::Message() << c.reglage << ", x " << x);
            // A full reset, not just the parameters: the record of ants and the counters of
            // contacts and exchanges must not carry over between rows, as they are checked for
            // exact values.
            reinitialiser_tout();
            regler(c.reglage);
            monde_vide(2);
            poser_fourmi(1, x, 100, 10);
            poser_fourmi(2, x + 1, 100, 10);
            mem_fourmi[1] = 10;
            mem_fourmi[2] = 3;
            xdes_fourmi[1] = 11;
            xdes_fourmi[2] = 22;
            // Writes by hand the record ant 2 would have left: its position and number in slot 1.
            // cur_info is the next free slot, hence 2.
            info_x[1] = static_cast<std::int16_t>(x + 1);
            info_y[1] = 100;
            info_num[1] = 2;
            cur_info = 2;
            ++tour_info;
            num = 1;
            communication();
            EXPECT_EQ(mem_fourmi[1], 10);
            EXPECT_EQ(mem_fourmi[2], c.memoire_2);
            EXPECT_EQ(xdes_fourmi[1], 11);
            EXPECT_EQ(xdes_fourmi[2], c.prend ? 11 : 22);
            // Looked up and found either way: counted, nothing recorded.
            EXPECT_EQ(contacts_cycle, 1u);
            // The figure counts a meeting even with exchange=off, where nothing is handed over, so
            // it does not measure how many destinations changed hands.
            EXPECT_EQ(echanges_cycle, 1u);
            EXPECT_EQ(cur_info, 2);
        }
}

// Turning exchanges off must stop the handing over only. Ant 1 finds an empty record and enters
// itself in slot 1; ant 2 then finds it there. Though ant 2 is the stronger, 9 against 1, ant 1
// keeps its memory and the meeting is still counted.
TEST_F(ReglesParametrees, WithoutExchangesAnAntNotFoundStillRecordsItself) {
    regler("exchange=off");
    monde_vide(2);
    poser_fourmi(1, 100, 100, 10);
    poser_fourmi(2, 101, 100, 10);
    mem_fourmi[2] = 9;
    num = 1;
    communication();
    ASSERT_EQ(cur_info, 2);
    EXPECT_EQ(info_num[1], 1);
    num = 2;
    communication();
    EXPECT_EQ(mem_fourmi[1], 1);
    EXPECT_EQ(mem_fourmi[2], 9);
    EXPECT_EQ(echanges_cycle, 1u);
}

// food_bonus: a move onto food, inside the screen and on its edge.
TEST_F(ReglesParametrees, AMoveOntoFoodAddsFoodBonusUpTo32767) {
    // The sum stops at 32767, the top of the 16-bit step counter. 31767 + 1000 reaches it exactly,
    // while 31768 + 1000 would be 32768 and is held at 32767 instead of turning negative.
    const struct {
        const char* reglage;
        int avant, apres;
    } cas[] = {
        {"food_bonus=0", 100, 100},         {"food_bonus=1", 100, 101},
        {"food_bonus=32767", 1, 32767},     {"food_bonus=32767", 32767, 32767},
        {"food_bonus=1000", 31767, 32767}, {"food_bonus=1000", 31768, 32767},
    };
    monde_vide(1);
    num = 1;
    for (const int x : {100, 0})
        for (const auto& c : cas) {
            SCOPED_TRACE(::testing::Message() << c.reglage << " from " << c.avant << ", x " << x);
            parametres_par_defaut();
            regler(c.reglage);
            // The previous row moved the ant and changed the ground, so the world is cleared
            // before the ant and its food are put down again.
            vider_monde();
            poser_fourmi(1, x, 100, c.avant);
            peindre(x + 1, 100, NOURRITURE);
            // Direction 4 is right, the side where the food was painted, so the ant lands on it at
            // x + 1.
            affiche_fourmi(4);
            EXPECT_EQ(x_fourmi[1], x + 1);
            EXPECT_EQ(pas_fourmi[1], c.apres);
        }
}

// smell_until: food next to the ant on its left votes for left (1 + 7 x 4)
// up to the counter smell_until; the memory follows the smell at any counter.
TEST_F(ReglesParametrees, SmeltFoodVotesUpToSmellUntil) {
    const struct {
        const char* reglage;
        int pas, gauche;
    } cas[] = {
        {"smell_until=10", 10, 29}, {"smell_until=10", 11, 1}, {"smell_until=0", 1, 1},
        {"smell_until=32767", 32767, 29},
    };
    monde_vide(1);
    num = 1;
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.reglage << ", step counter " << c.pas);
        parametres_par_defaut();
        regler(c.reglage);
        vider_monde();
        poser_fourmi(1, 100, 100, c.pas);
        peindre(99, 100, NOURRITURE);
        // Starting the votes at 1 separates the outcomes: 29 if the smell voted, 1 if it left the
        // vote alone. The limit is inclusive, so with smell_until=10 a counter of 10 still votes
        // and 11 does not.
        for (int k = 1; k <= 4; ++k) vot[k] = 1;
        sentir();
        EXPECT_EQ(vot[3], c.gauche);
        EXPECT_EQ(mem_fourmi[1], 4);
    }
}

// pull_balance: the weight-4 move of each pull, ant at (100, 100) with its
// destination far up-left and the nest down-right of it.
TEST_F(ReglesParametrees, ThePullsAreEqualAtPullBalance) {
    // The two pulls run opposite ways. The destination's share is 4 x pull_balance / counter and
    // the nest's 4 x counter / pull_balance, in whole numbers: with 4000 and a counter of 1000
    // they are 16 and 1, and at 4000 both are 4. The product comes before the division, or that 1
    // would be 0. 4 x 32767 = 131068 does not fit 16 bits, hence the 32-bit type.
    const struct {
        const char* reglage;
        int pas;
        std::int32_t destination, nid;  // added to the best move toward each
    } cas[] = {
        {"pull_balance=1", 1, 4, 4},           {"pull_balance=1", 32767, 0, 131068},
        {"pull_balance=32767", 1, 131068, 0}, {"pull_balance=32767", 32767, 4, 4},
        {"pull_balance=4000", 1000, 16, 1},    {"pull_balance=4000", 4000, 4, 4},
    };
    monde_vide(1);
    num = 1;
    poser_fourmi(1, 100, 100, 1);
    xdes_fourmi[1] = 10;
    ydes_fourmi[1] = 50;  // further left than up: left is the best move
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.reglage << ", step counter " << c.pas);
        parametres_par_defaut();
        regler(c.reglage);
        pas_fourmi[1] = static_cast<std::int16_t>(c.pas);
        // The votes are cleared before each pull, so that each figure read afterwards comes from
        // one pull alone.
        for (int k = 1; k <= 4; ++k) vot[k] = 0;
        destination();
        EXPECT_EQ(dir_des, 3);
        EXPECT_EQ(vot[3], c.destination);
        for (int k = 1; k <= 4; ++k) vot[k] = 0;
        retour_fourmiliere();
        EXPECT_EQ(dir_retour, 4);  // the nest (320, 225): further right than down
        EXPECT_EQ(vot[4], c.nid);
    }
}

// lost_after: the wandering and the ant's state in the figures.
TEST_F(ReglesParametrees, AnAntIsLostAboveLostAfter) {
    // The limit itself is not yet lost: with lost_after=100 a counter of 100 is still on course
    // and 101 wanders. At 32767 an ant cannot be lost, since the counter goes no higher.
    const struct {
        const char* reglage;
        int pas;
        bool perdue;
    } cas[] = {
        {"lost_after=100", 100, false}, {"lost_after=100", 101, true}, {"lost_after=0", 1, true},
        {"lost_after=32767", 32767, false},
    };
    monde_vide(1);
    num = 1;
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.reglage << ", step counter " << c.pas);
        parametres_par_defaut();
        regler(c.reglage);
        vider_monde();
        poser_fourmi(1, 100, 100, c.pas);
        xdes_fourmi[1] = 100;
        ydes_fourmi[1] = 150;
        calcul_vot();
        // The vote marks a lost ant with 1000 in perdu, and the statistics judge its state by
        // etat_fourmi. Both must change at the same counter, or the figures would disagree with
        // the behaviour.
        EXPECT_EQ(perdu[1], c.perdue ? 1000 : 0);
        EXPECT_EQ(etat_fourmi(1) == EtatFourmi::perdue, c.perdue);
    }
}

// wall_band: the side of the wall following, from up (right: 4, left: 3).
TEST_F(ReglesParametrees, WallsAreFollowedInBandsOfWallBandStepsBelow9800) {
    // The side follows the parity of counter / wall_band: an even band goes right, an odd one
    // left. With 100, a counter of 99 is in band 0, 100 to 199 in band 1 and 200 in band 2. From
    // 9800 on the side is right whatever the band: 9801 with bands of 1, and 9800 with bands of
    // 9000, would both be odd.
    const struct {
        const char* reglage;
        int pas, suivi;
    } cas[] = {
        {"wall_band=100", 99, 4},   {"wall_band=100", 100, 3},  {"wall_band=100", 199, 3},
        {"wall_band=100", 200, 4},  {"wall_band=1", 1, 3},      {"wall_band=1", 2, 4},
        {"wall_band=1", 9799, 3},   {"wall_band=1", 9801, 4},   {"wall_band=32767", 9799, 4},
        {"wall_band=9000", 9000, 3}, {"wall_band=9000", 9800, 4},
    };
    monde_vide(1);
    num = 1;
    poser_fourmi(1, 100, 100, 1);
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.reglage << ", step counter " << c.pas);
        parametres_par_defaut();
        regler(c.reglage);
        pas_fourmi[1] = static_cast<std::int16_t>(c.pas);
        obstacle[1] = 2;
        dir_des = 1;
        // Equal votes on all four sides, so the side chosen shows by itself: it alone is expected
        // to go from 9 to 18.
        for (int k = 1; k <= 4; ++k) vot[k] = 9;
        contourner_obstacle();
        EXPECT_EQ(vot[c.suivi], 18);
    }
}

// start_spread: the third draw of an ant sets its start counter.
TEST_F(ReglesParametrees, StartCountersSpreadOverStartSpread) {
    // Counters start between minus start_spread and 0. The lowest draw gives the most negative
    // start and the highest gives 0; a draw of 16384, half way up, gives -3 for a spread of 7.
    const struct {
        const char* reglage;
        int tirage, pas;
    } cas[] = {
        {"start_spread=0", 12345, 0},         {"start_spread=7", 16384, -3},
        {"start_spread=32767", 0, -32767},    {"start_spread=32767", 32767, 0},
        {"start_spread=32767", 16384, -16383},
    };
    monde_vide(1);
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.reglage << ", draw " << c.tirage);
        parametres_par_defaut();
        regler(c.reglage);
        // The draw is picked out by its place in the sequence. A draw added or removed ahead of it
        // in init_fourmi would leave the wrong one forced, and this number would have to follow.
        forcer_tirage(3, c.tirage);
        init_fourmi();
        EXPECT_EQ(pas_fourmi[1], c.pas);
    }
}

// dest_min, dest_max: the first draw of a new destination sets its distance.
TEST_F(ReglesParametrees, RandomDestinationsLieBetweenDestMinAndDestMax) {
    // The distance is measured from the nest at (320, 225) and runs from dest_min at the lowest
    // draw to dest_max at the highest: 320 + 100 = 420, 320 + 300 = 620. With the bounds swapped
    // it simply runs downwards, from 300 to 10. The second draw sets the angle, 0 pointing right.
    // Half a turn at 32000 gives 320 - 32000 = -31680, still within 16 bits.
    const struct {
        const char* dest_min;
        const char* dest_max;
        int r1, r2, x, y;
    } cas[] = {
        {"dest_min=0", "dest_max=0", 32767, 0, 320, 225},
        {"dest_min=100", "dest_max=300", 0, 0, 420, 225},
        {"dest_min=100", "dest_max=300", 32767, 0, 620, 225},
        {"dest_min=300", "dest_max=10", 0, 0, 620, 225},  // the bounds either way round
        {"dest_min=300", "dest_max=10", 32767, 0, 330, 225},
        // The farthest, still in 16 bits (the angles just past a half and a quarter turn).
        {"dest_min=0", "dest_max=32000", 32767, 16384, -31680, 222},
        {"dest_min=32000", "dest_max=32000", 0, 8192, 318, 32225},
    };
    monde_vide(1);
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.dest_min << ", " << c.dest_max << ", draws " << c.r1 << ", " << c.r2);
        parametres_par_defaut();
        regler(c.dest_min);
        regler(c.dest_max);
        // Forced in the order choix_dest draws them: distance first, then angle.
        forcer_tirages({c.r1, c.r2});
        choix_dest(1);
        EXPECT_EQ(xdes_fourmi[1], c.x);
        EXPECT_EQ(ydes_fourmi[1], c.y);
        EXPECT_EQ(mem_fourmi[1], 1);
    }
}

// crumbs: two draws each, nothing else drawn at random.
TEST_F(ReglesParametrees, TheSceneScattersCrumbsPixels) {
    for (const int miettes : {0, 1, 5000}) {
        SCOPED_TRACE(::testing::Message() << miettes << " crumbs");
        reinitialiser_tout();
        regler("crumbs=" + std::to_string(miettes));
        srand(77);
        // Taken after the seeding, so the comparison below counts only the draws made by
        // init_ecran.
        const std::uint32_t avant = etat_alea;
        init_ecran();
        EXPECT_EQ(etat_alea, apres_tirages(avant, 2 * miettes));
        // Counts food pixels outside the two blocks, which are left out because the food there
        // does not come from crumbs alone. A crumb colours one pixel at most, so the count cannot
        // exceed the setting.
        int dehors = 0;
        for (int y = 0; y < HAUTEUR; ++y)
            for (int x = 0; x < LARGEUR; ++x)
                dehors += raster[y][x] == NOURRITURE && !GRAND_BLOC.contient(x, y) && !PETIT_BLOC.contient(x, y);
        EXPECT_LE(dehors, miettes);
        // A loose lower bound, because overlaps depend on the draws. For one crumb it is 1 / 2 =
        // 0, so that crumb may fall out of sight; for none both bounds are 0 and the count must be
        // exact.
        EXPECT_GE(dehors, miettes / 2);  // a few fall on each other, the blocks or the nest
    }
}

}  // namespace
}  // namespace fm::test
