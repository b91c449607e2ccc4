// Changes and paints at a cycle's end: a run with one at cycle C is the run
// stopped at C, the parameter set or the rectangle painted by hand, and gone
// on; edits that change nothing change nothing; those of one cycle act in
// their order; those a display asks for act at the end of the cycle going
// on; the timeline puts them back with the rest of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "decision/decision.hpp"
#include "platform/affichage.hpp"
#include "display/sans_affichage.hpp"
#include "platform/plateforme.hpp"
#include "program/course/chronologie.hpp"
#include "program/rejeu/rejeu.hpp"
#include "program/course/sorties.hpp"
#include "simulation/cycle.hpp"
#include "simulation/modifications.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"
#include "tests/outils.hpp"

namespace {

using fm::Modification;

Modification changement(std::int64_t cycle, const char* nom, std::int16_t valeur) {
    Modification m;
    m.cycle = cycle;
    m.parametre = fm::parametre_nomme(nom);
    m.valeur = valeur;
    return m;
}

Modification peinture(std::int64_t cycle, int x, int y, int w, int h, int couleur) {
    Modification m;
    m.cycle = cycle;
    m.x = x, m.y = y, m.largeur = w, m.hauteur = h;
    m.couleur = static_cast<std::uint8_t>(couleur);
    return m;
}

// Everything a later cycle depends on, the parameters among it.
std::string empreinte() {
    std::string e(reinterpret_cast<const char*>(&fm::raster[0][0]), sizeof fm::raster);
    for (const std::int16_t* t : {fm::x_fourmi, fm::y_fourmi, fm::mem_fourmi, fm::xdes_fourmi, fm::ydes_fourmi,
                                  fm::pas_fourmi, fm::dir_fourmi, fm::obstacle, fm::perdu})
        e.append(reinterpret_cast<const char*>(t + 1), sizeof(std::int16_t) * static_cast<std::size_t>(fm::nb_fourmi));
    e.append(reinterpret_cast<const char*>(&fm::parametres), sizeof fm::parametres);
    e += std::to_string(fm::etat_alea) + " " + std::to_string(fm::nombre_polls) + " " +
         std::to_string(fm::cycle_courant) + " " + std::to_string(fm::total_suivie);
    return e;
}

// The headless display, and what a display may ask at the end of a cycle.
class Pilote final : public fm::SansAffichage {
public:
    Pilote(std::istream* entree, std::vector<fm::ToucheScript> script) : SansAffichage(entree, std::move(script)) {}
    std::function<void(std::int64_t)> a_la_fin;
    void fin_cycle(std::int64_t cycle) override {
        SansAffichage::fin_cycle(cycle);
        if (a_la_fin) a_la_fin(cycle);
    }
};

// A run of 30 ants, seed 7, that leave the nest over 100 cycles, with the
// edits of its own; started, not run.
struct Course {
    std::istringstream entree;
    Pilote ecran;

    explicit Course(const std::vector<Modification>& propres, fm::Chronologie* chrono = nullptr,
                    std::int64_t releves_tous = 0)
        : entree("30\n"), ecran(&entree, {}) {
        fm::reinitialiser_simulation();
        fm::relever_tous(releves_tous);
        fm::parametres.etalement_depart = 100;
        fm::installer_affichage(&ecran);
        fm::millitm_impose = 7;
        fm::garder_touches = true;
        fm::prevoir_modifications(propres);
        if (chrono != nullptr) fm::ajouter_observateur(*chrono);
        fm::demarrage();
        if (chrono != nullptr) chrono->commencer();
    }
    // 0: none.
    void jusqua(std::int64_t cycle) {
        fm::cycles_max = cycle;
        if (cycle > 0) fm::boucle();
    }
};

std::string course(const std::vector<Modification>& propres, std::int64_t cycles) {
    Course c(propres);
    c.jusqua(cycles);
    return empreinte();
}

// The rectangle painted as the rule says, pixel by pixel, by hand.
void peindre_a_la_main(const Modification& m) {
    for (int y = m.y; y < m.y + m.hauteur; ++y)
        for (int x = m.x; x < m.x + m.largeur; ++x)
            if (x >= 0 && x < fm::LARGEUR && y >= 0 && y < fm::HAUTEUR && fm::raster[y][x] != 15)
                fm::test::peindre(x, y, m.couleur);
}

class Modifications : public ::testing::Test {
protected:
    void TearDown() override { fm::reinitialiser_simulation(); }
};

// Every parameter a run may change, and paints of food, wall, ground and the
// nest's colour over where the ants go, each against the run stopped at its
// cycle and gone on with it done by hand.
TEST_F(Modifications, AnEditAtACycleIsTheRunStoppedThereEditedByHandAndGoneOn) {
    const Modification cas[] = {
        changement(150, "rest", 3),          changement(150, "home_after", 5),
        changement(150, "memory_loss", 100), changement(150, "exchange", 0),
        changement(150, "exchange_loss", 0), changement(150, "food_bonus", 32767),
        changement(150, "smell_until", 0),   changement(150, "pull_balance", 1),
        changement(150, "lost_after", 50),   changement(150, "wall_band", 1),
        changement(150, "dest_min", 300),    changement(150, "dest_max", 0),
        changement(1, "pull_balance", 1999), peinture(150, 280, 185, 80, 80, fm::NOURRITURE),
        peinture(150, 300, 150, 40, 4, fm::MUR), peinture(150, -20, -20, 700, 520, 0),
        peinture(150, 310, 215, 20, 20, fm::NID), peinture(399, 0, 0, 640, 480, fm::NOURRITURE),
    };
    const std::string sans = course({}, 400);
    for (const Modification& m : cas) {
        SCOPED_TRACE(m.peinture() ? "paint " + std::to_string(m.couleur) : std::string(m.parametre->nom));
        const std::string avec = course({m}, 400);
        Course c({});
        c.jusqua(m.cycle);
        if (m.peinture()) peindre_a_la_main(m);
        else fm::parametres.*m.parametre->champ = m.valeur;
        c.jusqua(400);
        EXPECT_TRUE(empreinte() == avec);
        EXPECT_FALSE(avec == sans);
    }
    // At the last cycle, nothing: the run ends before it acts.
    EXPECT_TRUE(course({changement(400, "rest", 3), peinture(400, 0, 0, 640, 480, 4)}, 400) == sans);
}

// The fast ways of the rules follow a change from the next cycle on: the
// pulls read from their tables and the smell's tile counts, against the
// rule on every ant of the world as the change left it.
TEST_F(Modifications, TheFastWaysFollowFromTheNextCycle) {
    for (const std::int16_t equilibre : {1, 1999, 2000}) {
        SCOPED_TRACE(equilibre);
        Course c({changement(100, "pull_balance", 7), changement(200, "pull_balance", equilibre),
                  peinture(200, 250, 150, 140, 140, fm::NOURRITURE)});
        c.jusqua(201);
        ASSERT_EQ(fm::parametres.equilibre, equilibre);
        for (std::int16_t i = 1; i <= fm::nb_fourmi; ++i) {
            if (fm::pas_fourmi[i] < 1) continue;
            fm::num = i;
            for (int k = 1; k <= 4; ++k) fm::vot[k] = 0;
            fm::attirances();
            std::int32_t vite[5];
            std::copy(std::begin(fm::vot), std::end(fm::vot), vite);
            // The rule: the weights of meilleur_trajet times pull_balance /
            // counter and counter / pull_balance, each in single precision.
            const double e = fm::parametres.equilibre, pas = fm::pas_fourmi[i];
            const float vers_but = static_cast<float>(e / pas), vers_nid = static_cast<float>(pas / e);
            std::int32_t regle[5] = {};
            fm::meilleur_trajet(fm::xdes_fourmi[i], fm::ydes_fourmi[i], fm::x_fourmi[i], fm::y_fourmi[i]);
            for (int k = 1; k <= 4; ++k) regle[k] += fm::arrondi(static_cast<double>(fm::dir[k]) * static_cast<double>(vers_but));
            fm::meilleur_trajet(fm::xf, fm::yf, fm::x_fourmi[i], fm::y_fourmi[i]);
            for (int k = 1; k <= 4; ++k) regle[k] += fm::arrondi(static_cast<double>(fm::dir[k]) * static_cast<double>(vers_nid));
            for (int k = 1; k <= 4; ++k) ASSERT_EQ(regle[k], vite[k]) << "ant " << i << ", move " << k;
        }
        std::uint16_t tuiles[fm::TUILES_Y][fm::TUILES_X];
        std::copy(&fm::suivie_autour[0][0], &fm::suivie_autour[0][0] + fm::TUILES_Y * fm::TUILES_X, &tuiles[0][0]);
        const std::int32_t total = fm::total_suivie;
        fm::recompter_tuiles();
        EXPECT_TRUE(std::equal(&tuiles[0][0], &tuiles[0][0] + fm::TUILES_Y * fm::TUILES_X, &fm::suivie_autour[0][0]));
        EXPECT_EQ(total, fm::total_suivie);
    }
}

// Setting a parameter to the value it has, a paint that covers no pixel:
// the run is the run without them, and so are its figures.
TEST_F(Modifications, EditsThatChangeNothingLeaveTheRunAsItIs) {
    Course s({}, nullptr, 10);
    s.jusqua(300);
    const std::string sans = empreinte();
    std::string lignes_sans;
    for (const fm::Figures& f : fm::releves) lignes_sans += fm::ligne_csv(f);
    std::vector<Modification> neutres;
    for (const std::int64_t c : {1, 77, 299}) {
        for (const fm::DescriptionParametre& d : fm::DESCRIPTIONS_PARAMETRES)
            if (fm::refus_changement(d).empty()) neutres.push_back(changement(c, d.nom, d.defaut));
        neutres.push_back(peinture(c, 100, 100, 0, 50, 4));
        neutres.push_back(peinture(c, -500, 10, 500, 50, 4));
        neutres.push_back(peinture(c, 640, 479, 100, 100, 4));
    }
    // A change and its undoing in the same cycle.
    neutres.push_back(changement(150, "exchange", 0));
    neutres.push_back(changement(150, "exchange", 1));
    Course c(neutres, nullptr, 10);
    c.jusqua(300);
    EXPECT_TRUE(empreinte() == sans);
    std::string lignes;
    for (const fm::Figures& f : fm::releves) lignes += fm::ligne_csv(f);
    EXPECT_EQ(lignes, lignes_sans);
}

// A paint clipped to the screen, the ants' pixels kept, the tile counts kept
// by the drawing functions.
TEST_F(Modifications, APaintIsClippedAndLeavesTheAntsPixels) {
    fm::test::monde_vide(2);
    fm::test::poser_fourmi(1, 0, 0, 5);
    fm::test::poser_fourmi(2, 3, 2, 5);
    fm::peindre_rectangle(-5, -5, 10, 9, fm::NOURRITURE);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int attendu = (x == 0 && y == 0) || (x == 3 && y == 2) ? 15 : x < 5 && y < 4 ? fm::NOURRITURE : 0;
            ASSERT_EQ(fm::raster[y][x], attendu) << x << ", " << y;
        }
    EXPECT_EQ(fm::total_suivie, 5 * 4 - 2);
    fm::peindre_rectangle(630, 470, 32767, 32767, fm::MUR);
    EXPECT_EQ(fm::raster[479][639], fm::MUR);
    EXPECT_EQ(fm::raster[469][639], 0);
    EXPECT_EQ(fm::raster[479][629], 0);
    fm::peindre_rectangle(2, 0, 1, 3, 0);
    EXPECT_EQ(fm::total_suivie, 5 * 4 - 2 - 3);
    const std::int32_t total = fm::total_suivie;
    fm::recompter_tuiles();
    EXPECT_EQ(fm::total_suivie, total);
}

// Painted at the end of cycle C, food is food for the moves of cycle C + 1,
// not before: an ant beside it takes the food bonus then.
TEST_F(Modifications, FoodPaintedAtACycleIsFoundByTheAntsOfTheNext) {
    for (const std::int64_t c : {0, 1, 2}) {
        SCOPED_TRACE(c);
        fm::reinitialiser_simulation();
        fm::test::monde_vide(1);
        fm::test::poser_fourmi(1, 100, 100, 10);
        fm::prevoir_modifications({peinture(c, 90, 90, 21, 21, fm::NOURRITURE)});
        std::int16_t pas[3] = {10, 0, 0};
        for (int k = 1; k <= 2; ++k) {
            fm::cycles_max = k;
            fm::boucle();
            pas[k] = fm::pas_fourmi[1];
        }
        EXPECT_EQ(pas[1], c == 0 ? 211 : 11);
        if (c > 0) {
            EXPECT_EQ(pas[2], c == 1 ? 212 : 12);
        }
        // The ant stands on its own pixel, which no paint covers.
        EXPECT_EQ(fm::raster[fm::y_fourmi[1]][fm::x_fourmi[1]], 15);
    }
}

// The edits of one cycle act in the order given, whatever order the cycles
// came in; one asked during the run goes after those already there.
TEST_F(Modifications, TheEditsOfOneCycleActInTheirOrder) {
    for (const bool inverse : {false, true}) {
        std::vector<Modification> l = {changement(5, "rest", 10), peinture(5, 0, 0, 10, 10, 4),
                                       changement(3, "rest", 7), peinture(5, 5, 5, 10, 10, 2),
                                       changement(5, "rest", 20)};
        if (inverse) std::swap(l[0], l[4]), std::swap(l[1], l[3]);
        Course c(l);
        ASSERT_EQ(fm::modifications().size(), 5u);
        EXPECT_EQ(fm::modifications()[0], l[2]);
        EXPECT_EQ(fm::modifications()[1], l[0]);
        EXPECT_EQ(fm::modifications()[4], l[4]);
        c.jusqua(4);
        EXPECT_EQ(fm::parametres.repos, 7);
        c.jusqua(6);
        EXPECT_EQ(fm::parametres.repos, inverse ? 10 : 20);
        EXPECT_EQ(fm::raster[7][7], inverse ? 4 : 2);
        EXPECT_EQ(fm::raster[2][2], 4);
        EXPECT_EQ(fm::raster[12][12], 2);
    }
    Course c({changement(5, "rest", 10)});
    c.ecran.a_la_fin = [](std::int64_t cycle) {
        if (cycle == 5) {
            EXPECT_EQ(fm::demander_changement("rest=11"), "");
        }
    };
    c.jusqua(6);
    EXPECT_EQ(fm::parametres.repos, 11);
    EXPECT_EQ(fm::modifications().back().valeur, 11);
    EXPECT_TRUE(fm::modifications().back().demandee);
}

// What a display asks at the end of cycle C acts as --change C would, and
// what it asks while a cycle runs acts at that cycle's end; what cannot act
// is refused with one line, nothing queued.
TEST_F(Modifications, ADisplayAsksForTheEndOfTheCycleGoingOn) {
    const std::string attendu = course({changement(120, "exchange", 0), peinture(120, 0, 0, 640, 240, 0)}, 300);
    {
        Course c({});
        c.ecran.a_la_fin = [](std::int64_t cycle) {
            if (cycle != 120) return;
            std::int64_t quand = -1;
            EXPECT_EQ(fm::demander_changement("exchange=off", &quand), "");
            EXPECT_EQ(quand, 120);
            EXPECT_EQ(fm::demander_peinture(0, 0, 640, 240, 0, &quand), "");
        };
        c.jusqua(300);
        EXPECT_TRUE(empreinte() == attendu);
        EXPECT_EQ(fm::modifications_demandees(), 2u);
        // The displays see them, as the page's address writes them.
        EXPECT_EQ(fm::faits_simulation().modifications, "change=120:exchange=off paint=120:0,0,640,240:0");
        // The record holds them as the run's own, and reads back the same:
        // a session steered from a display replays.
        std::string erreur;
        const auto relu = fm::lire_rejeu(fm::texte_rejeu(fm::course_terminee({})), erreur);
        ASSERT_TRUE(relu) << erreur;
        EXPECT_EQ(relu->modifications,
                  (std::vector<Modification>{changement(120, "exchange", 0), peinture(120, 0, 0, 640, 240, 0)}));
        EXPECT_EQ(relu->parametres_depart.etalement_depart, 100);
    }
    // While cycle 120 runs (from the deadline of a poll, the first one's
    // among them, made before any poll of it is counted), cycle_courant is 119.
    for (const std::uint64_t poll : {0, 5, 29}) {
        SCOPED_TRACE(poll);
        Course c({});
        c.jusqua(119);
        fm::echeance_poll = fm::nombre_polls + poll;
        struct Milieu final : fm::Affichage {
            std::optional<std::string> lire_ligne() override { return std::nullopt; }
            void attendre_touche() override {}
            void echeance(std::uint64_t) override {
                fm::echeance_poll = UINT64_MAX;
                EXPECT_EQ(fm::cycle_de_la_demande(), 120);
                EXPECT_EQ(fm::demander_changement("exchange=off"), "");
                EXPECT_EQ(fm::demander_peinture(0, 0, 640, 240, 0), "");
            }
        } milieu;
        fm::installer_affichage(&milieu);
        c.jusqua(300);
        EXPECT_TRUE(empreinte() == attendu);
    }
    Course c({});
    c.jusqua(50);
    const struct {
        std::string demande, mot;
    } refus[] = {{"crumbs=5", "crumbs acts only when a run starts"},
                 {"start_spread=0", "start_spread acts only when a run starts"},
                 {"smell=5", "unknown parameter 'smell'"},
                 {"rest=40000", "rest must be a whole number from 0 to 32767"},
                 {"exchange", "exchange needs a value"}};
    for (const auto& r : refus) EXPECT_EQ(fm::demander_changement(r.demande).find(r.mot), 0u) << r.demande;
    EXPECT_NE(fm::demander_peinture(0, 0, 1, 1, 15), "");
    EXPECT_NE(fm::demander_peinture(0, 0, -1, 1, 4), "");
    EXPECT_NE(fm::demander_peinture(-40000, 0, 1, 1, 4), "");
    // The run ends at this cycle: nothing would act.
    EXPECT_NE(fm::demander_changement("rest=5").find("the run ends at this cycle"), std::string::npos);
    EXPECT_TRUE(fm::modifications().empty());
    EXPECT_EQ(fm::modifications_demandees(), 0u);
}

// Put back at a cycle, the run stands as a fresh run with the same edits
// stopped there: the parameters as they stood, the edits of that cycle still
// to come. Going on from there with a new edit drops those asked past it in
// the branch left, and keeps the run's own.
TEST_F(Modifications, TheTimelineGoesBackAcrossEdits) {
    const std::vector<Modification> propres = {changement(150, "rest", 3), peinture(150, 250, 150, 140, 140, 4),
                                               changement(256, "pull_balance", 9)};
    std::vector<Modification> toutes = propres;
    toutes.push_back(changement(260, "exchange", 0));
    const std::int64_t cycles[] = {0, 100, 149, 150, 151, 256, 257, 259, 260, 261, 400};
    std::vector<std::string> attendues;
    for (const std::int64_t n : cycles) attendues.push_back(course(toutes, n));
    // The branch made from 200 below.
    std::vector<Modification> branche = propres;
    branche.insert(branche.begin() + 2, changement(200, "memory_loss", 50));
    const std::string branche_400 = course(branche, 400), branche_300 = course(branche, 300);

    fm::Chronologie chrono;
    Course c(propres, &chrono);
    c.ecran.a_la_fin = [](std::int64_t cycle) {
        if (cycle == 260) {
            EXPECT_EQ(fm::demander_changement("exchange=off"), "");
        }
    };
    c.jusqua(400);
    const std::string fin = empreinte();
    for (std::size_t k : {3u, 0u, 8u, 4u, 1u, 10u, 6u, 2u, 9u, 5u, 7u}) {
        SCOPED_TRACE(cycles[k]);
        chrono.aller(cycles[k]);
        EXPECT_TRUE(empreinte() == attendues[k]);
        EXPECT_EQ(chrono.horizon(), 400);
    }
    chrono.aller(400);
    EXPECT_TRUE(empreinte() == fin);

    // From 200, a change asked there: the branch keeps the run's own edits
    // and its own, not the one of 260.
    chrono.aller(200);
    EXPECT_EQ(fm::demander_changement("memory_loss=50"), "");
    EXPECT_EQ(chrono.horizon(), 200);
    c.ecran.a_la_fin = nullptr;
    c.jusqua(400);
    EXPECT_TRUE(empreinte() == branche_400);
    EXPECT_EQ(fm::modifications(), branche);
    chrono.aller(300);
    EXPECT_TRUE(empreinte() == branche_300);
    fm::retirer_observateur(chrono);
}

}  // namespace
