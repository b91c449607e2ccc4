// The fast ways of the rules against the rules themselves, with the
// parameters at the edges of their ranges: the pulls' tables, the wheel, the
// contacts met at once, the move read straight from the raster.
#include <cstdint>
#include <string>
#include <vector>

#include "colony/ecran.hpp"
#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "communication/compteurs.hpp"
#include "communication/memoire.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

void regler(const std::string& affectation) {
    ASSERT_EQ(regler_parametre(affectation), "") << affectation;
}

using ParametresRapide = Colonie;

// The two pulls as the rule writes them, from votes `depart`: the weights of
// meilleur_trajet times pull_balance / counter and counter / pull_balance,
// each factor held in single precision, each share rounded by arrondi.
void tractions_regle(const std::int32_t depart[5], std::int32_t attendu[5]) {
    const std::int16_t pas = pas_fourmi[1];
    const double equilibre = parametres.equilibre;
    const float vers_but = static_cast<float>(equilibre / pas);
    const float vers_nid = static_cast<float>(pas / equilibre);
    for (int k = 1; k <= 4; ++k) attendu[k] = depart[k];
    meilleur_trajet(xdes_fourmi[1], ydes_fourmi[1], x_fourmi[1], y_fourmi[1]);
    for (int k = 1; k <= 4; ++k) attendu[k] += arrondi(static_cast<double>(dir[k]) * static_cast<double>(vers_but));
    meilleur_trajet(xf, yf, x_fourmi[1], y_fourmi[1]);
    for (int k = 1; k <= 4; ++k) attendu[k] += arrondi(static_cast<double>(dir[k]) * static_cast<double>(vers_nid));
}

// Both pulls at once (attirances), and one after the other, against the rule,
// for balances at and around the tables' own and at the range's ends, step
// counters around the tables' rows, the ant around its target and the nest.
TEST_F(ParametresRapide, ThePullsAsTheRuleForEveryBalance) {
    monde_vide(1);
    num = 1;
    const int equilibres[] = {1, 2, 31, 32, 1999, 2000, 2001, 32766, 32767};
    const int pas[] = {1, 2, 31, 32, 33, 1999, 2000, 2001, 16000, 32766, 32767};
    struct Lieu {
        int x, y, x_but, y_but;
    };
    const Lieu lieux[] = {{100, 400, 90, 395},  {100, 400, 100, 400}, {100, 400, 100, 300},
                          {321, 226, 600, 40},  {320, 225, 20, 225},  {319, 230, 319, 231},
                          {-3, 500, 50, 50}};
    const std::int32_t depart[5] = {0, 1, 8, 1, 3};
    for (const int e : equilibres) {
        parametres_par_defaut();
        regler("pull_balance=" + std::to_string(e));
        for (const int p : pas)
            for (const Lieu& l : lieux) {
                SCOPED_TRACE(::testing::Message() << "balance " << e << ", step counter " << p << ", ant ("
                                                  << l.x << ", " << l.y << "), target (" << l.x_but << ", "
                                                  << l.y_but << ")");
                x_fourmi[1] = static_cast<std::int16_t>(l.x);
                y_fourmi[1] = static_cast<std::int16_t>(l.y);
                xdes_fourmi[1] = static_cast<std::int16_t>(l.x_but);
                ydes_fourmi[1] = static_cast<std::int16_t>(l.y_but);
                pas_fourmi[1] = static_cast<std::int16_t>(p);
                std::int32_t attendu[5];
                tractions_regle(depart, attendu);
                for (int k = 1; k <= 4; ++k) vot[k] = depart[k];
                attirances();
                for (int k = 1; k <= 4; ++k) ASSERT_EQ(vot[k], attendu[k]) << "attirances, move " << k;
                for (int k = 1; k <= 4; ++k) vot[k] = depart[k];
                destination();
                retour_fourmiliere();
                for (int k = 1; k <= 4; ++k) ASSERT_EQ(vot[k], attendu[k]) << "one pull after the other, move " << k;
            }
    }
}

// Every step counter, for balances at the ends of the range and beside the
// tables' own: each share of each weight worked out at a step against the
// rule's rounding.
TEST_F(ParametresRapide, ThePullsAsTheRuleAtEveryStepCounter) {
    monde_vide(1);
    num = 1;
    const std::int32_t depart[5] = {0, 1, 1, 1, 1};
    for (const int e : {1, 3, 1999, 2001, 32767}) {
        parametres_par_defaut();
        regler("pull_balance=" + std::to_string(e));
        for (const bool autour_du_nid : {false, true})
            for (int p = 1; p <= 32767; ++p) {
                x_fourmi[1] = static_cast<std::int16_t>(autour_du_nid ? xf + 2 : 100);
                y_fourmi[1] = static_cast<std::int16_t>(autour_du_nid ? yf - 1 : 400);
                xdes_fourmi[1] = 97;
                ydes_fourmi[1] = 402;
                pas_fourmi[1] = static_cast<std::int16_t>(p);
                std::int32_t attendu[5];
                tractions_regle(depart, attendu);
                for (int k = 1; k <= 4; ++k) vot[k] = depart[k];
                attirances();
                for (int k = 1; k <= 4; ++k)
                    ASSERT_EQ(vot[k], attendu[k]) << "balance " << e << ", step counter " << p << ", move " << k;
            }
    }
}

// The wheel of the rule: the shares rounded from a single-precision factor,
// the first move whose wheel position is not below the draw.
std::int16_t roue_regle(std::int32_t tirage) {
    const std::int32_t total = vot[1] + vot[2] + vot[3] + vot[4];
    const float tempo = static_cast<float>(32767.0 / total);
    std::int32_t roue[5] = {0, 0, 0, 0, 0};
    for (int i = 1; i <= 4; ++i)
        roue[i] = roue[i - 1] + arrondi(static_cast<double>(vot[i]) * static_cast<double>(tempo));
    std::int16_t j = 1;
    while (roue[j] < tirage && j < 4) ++j;
    return j;
}

// The votes that the pulls cast at the ends of pull_balance's range, up to
// 131 068 on one move, spun with the draws on either side of each wheel
// position.
TEST_F(ParametresRapide, TheWheelAsTheRuleForTheVotesOfEveryBalance) {
    monde_vide(1);
    num = 1;
    poser_fourmi(1, 100, 400, 1);
    xdes_fourmi[1] = 90;
    ydes_fourmi[1] = 380;
    for (const int e : {1, 2000, 32767})
        for (const int p : {1, 31, 32, 2000, 32767}) {
            parametres_par_defaut();
            regler("pull_balance=" + std::to_string(e));
            pas_fourmi[1] = static_cast<std::int16_t>(p);
            for (int k = 1; k <= 4; ++k) vot[k] = 1;
            attirances();
            const std::int32_t votes[5] = {0, vot[1], vot[2], vot[3], vot[4]};
            const std::int32_t total = votes[1] + votes[2] + votes[3] + votes[4];
            std::vector<std::int32_t> tirages = {0, 32767};
            std::int32_t position = 0;
            const float tempo = static_cast<float>(32767.0 / total);
            for (int i = 1; i <= 3; ++i) {
                position += arrondi(static_cast<double>(votes[i]) * static_cast<double>(tempo));
                for (const int d : {-1, 0, 1})
                    if (position + d >= 0 && position + d <= 32767) tirages.push_back(position + d);
            }
            for (const std::int32_t t : tirages) {
                for (int k = 1; k <= 4; ++k) vot[k] = votes[k];
                const std::int16_t attendu = roue_regle(t);
                forcer_tirages({t});
                ASSERT_EQ(choix_direction(total), attendu)
                    << "balance " << e << ", step counter " << p << ", votes " << votes[1] << ", " << votes[2]
                    << ", " << votes[3] << ", " << votes[4] << ", draw " << t;
            }
        }
}

// What the contacts of ant 1 can change.
struct Apres {
    std::vector<std::int16_t> memoires, x_buts, y_buts, inscrites;
    std::uint32_t contacts, echanges;
    bool operator==(const Apres&) const = default;
};

// Ant 1 at (100, 100) with neighbours in the directions of `voisins` (bit i
// for direction i), strengths from `forces`, every other one recorded; met
// by the contacts' fast way, or, with an entry off the screen first in the
// table, which the index cannot hold, by a search of the table for each
// neighbour. The entries are compared without that first one.
Apres rencontrer(unsigned voisins, const int forces[9], bool cherchee) {
    vider_monde();
    contacts_cycle = echanges_cycle = 0;
    poser_fourmi(1, 100, 100, 10);
    mem_fourmi[1] = static_cast<std::int16_t>(forces[0]);
    const auto inscrire = [](int x, int y, int i) {
        info_x[cur_info] = static_cast<std::int16_t>(x);
        info_y[cur_info] = static_cast<std::int16_t>(y);
        info_num[cur_info] = static_cast<std::int16_t>(i);
        ++cur_info;
    };
    if (cherchee) inscrire(-5, 300, 9);
    for (int i = 1; i <= 8; ++i) {
        if (!(voisins >> i & 1)) continue;
        const int x = 100 + xd[i], y = 100 + yd[i];
        poser_fourmi(i + 1, x, y, 10);
        mem_fourmi[i + 1] = static_cast<std::int16_t>(forces[i]);
        xdes_fourmi[i + 1] = static_cast<std::int16_t>(10 * i);
        ydes_fourmi[i + 1] = static_cast<std::int16_t>(20 * i);
        if (i % 2 == 1) inscrire(x, y, i + 1);
    }
    xdes_fourmi[1] = 7;
    ydes_fourmi[1] = 8;
    num = 1;
    communication();
    Apres a;
    for (int i = 1; i <= 9; ++i) {
        a.memoires.push_back(mem_fourmi[i]);
        a.x_buts.push_back(xdes_fourmi[i]);
        a.y_buts.push_back(ydes_fourmi[i]);
    }
    for (int k = cherchee ? 2 : 1; k < cur_info; ++k)
        for (const std::int16_t* colonne : {info_x, info_y, info_num}) a.inscrites.push_back(colonne[k]);
    a.contacts = contacts_cycle;
    a.echanges = echanges_cycle;
    return a;
}

TEST_F(ParametresRapide, TheContactsMetAtOnceAsByTheSearchForEveryExchange) {
    monde_vide(9);
    const int forces[][9] = {
        {10, 3, 12, 10, -5, 0, 100, 9, 1},
        {1, 1, 1, 1, 1, 1, 1, 1, 1},
        {-32768, 32767, -32767, 5, 4, 3, 2, 1, 0},
    };
    const unsigned motifs[] = {0x002, 0x01E, 0x1FE, 0x154, 0x0AA, 0x180};
    for (const char* reglage : {"exchange=on", "exchange=off", "exchange_loss=0", "exchange_loss=1",
                                "exchange_loss=99", "exchange_loss=100"})
        for (const auto& f : forces)
            for (const unsigned m : motifs) {
                parametres_par_defaut();
                regler(reglage);
                const Apres vite = rencontrer(m, f, false);
                const Apres cherche = rencontrer(m, f, true);
                ASSERT_TRUE(vite == cherche) << reglage << ", neighbours 0x" << std::hex << m << std::dec
                                             << ", strength of ant 1 " << f[0];
            }
}

// The move inside the screen against the rule's, onto food, for food_bonus
// at and around its ends and step counters around the top of their range.
TEST_F(ParametresRapide, TheMoveOntoFoodAsTheRuleForEveryBonus) {
    monde_vide(1);
    num = 1;
    for (const int bonus : {0, 1, 199, 200, 201, 32766, 32767})
        for (const int pas : {1, 32767 - bonus - 1, 32767 - bonus, 32767 - bonus + 1, 32766, 32767}) {
            if (pas < 1) continue;
            parametres_par_defaut();
            regler("food_bonus=" + std::to_string(bonus));
            std::int16_t apres[2];
            for (const bool regle : {true, false}) {
                vider_monde();
                poser_fourmi(1, 100, 100, pas);
                peindre(100, 99, NOURRITURE);
                if (regle) affiche_fourmi_bornee(1);
                else affiche_fourmi(1);
                ASSERT_EQ(y_fourmi[1], 99);
                apres[regle] = pas_fourmi[1];
            }
            ASSERT_EQ(apres[0], apres[1]) << "food_bonus " << bonus << ", step counter " << pas;
        }
}

}  // namespace
}  // namespace fm::test
