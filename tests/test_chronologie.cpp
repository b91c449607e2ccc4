// The timeline of a run: put back at a cycle from its checkpoints and the
// keys it received, the run stands exactly as a fresh run of the same seed,
// ants and keys stopped at that cycle; going on from there starts a branch.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "colony/etat.hpp"
#include "display/sans_affichage.hpp"
#include "platform/plateforme.hpp"
#include "program/course/chronologie.hpp"
#include "simulation/cycle.hpp"
#include "simulation/points_reprise.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"

namespace {

using fm::ToucheScript;

// Everything of the run that a later cycle depends on, and the picture (the
// ants' entries of the tables: the others were never written).
std::string empreinte() {
    std::string e(reinterpret_cast<const char*>(&fm::raster[0][0]), sizeof fm::raster);
    for (const fm::TableColonie& t : fm::TABLES_COLONIE)
        if (t.fourmi)
            e.append(reinterpret_cast<const char*>(*t.adresse + 1),
                     sizeof(std::int16_t) * static_cast<std::size_t>(fm::nb_fourmi));
    e += std::to_string(fm::etat_alea) + " " + std::to_string(fm::nombre_polls) + " " +
         std::to_string(fm::cycle_courant) + " " + std::to_string(static_cast<int>(fm::nb)) + " " +
         std::to_string(fm::total_suivie);
    return e;
}

struct Course {
    std::istringstream entree;
    fm::SansAffichage ecran;

    // A run of `fourmis` ants, seed 7, the keys of `script`, up to cycle `cycles`.
    Course(int fourmis, std::vector<ToucheScript> script, std::int64_t cycles, fm::Chronologie* chrono = nullptr)
        : entree(std::to_string(fourmis) + "\n"), ecran(&entree, std::move(script)) {
        fm::reinitialiser_simulation();
        fm::installer_affichage(&ecran);
        fm::millitm_impose = 7;
        fm::garder_touches = true;
        fm::relever_tous(10);
        if (chrono != nullptr) fm::ajouter_observateur(*chrono);
        fm::demarrage();
        if (chrono != nullptr) chrono->commencer();
        fm::cycles_max = cycles;
        if (cycles > 0) fm::boucle();
    }
};

// A fresh run stopped at `cycle`: its state and its figures.
std::string arret_a(int fourmis, const std::vector<ToucheScript>& script, std::int64_t cycle,
                    std::vector<fm::Figures>* releves = nullptr) {
    Course c(fourmis, script, cycle);
    if (releves != nullptr) *releves = fm::releves;
    return empreinte();
}

// Keys of every sort: the pace, step mode with keys taken by its waits, two
// keys pressed together to leave it, a key that changes nothing.
const std::vector<ToucheScript> SCRIPT = {{40, 3, '+'}, {90, 2, 'a'}, {90, 2, 'x'}, {90, 3, 'y'},
                                          {90, 9, 'z'}, {90, 9, 'r'}, {200, 1, 'q'}, {333, 7, '-'}};

class Chronologie : public ::testing::Test {
protected:
    void TearDown() override { fm::reinitialiser_simulation(); }
};

// Where the ants stand, as a display reads them.
std::string places() {
    std::string p;
    for (int i = 1; i <= fm::nb_fourmi; ++i) {
        const fm::LigneFourmi l = fm::ligne_fourmi(i);
        p += std::to_string(l.x) + "," + std::to_string(l.y) + " ";
    }
    return p;
}

// A display that draws the last `duree` cycles (as the heat map does): the
// places at each end of cycle, as the run goes and as the timeline runs
// them again.
struct EcranPasse : fm::SansAffichage {
    using fm::SansAffichage::SansAffichage;
    std::int64_t duree = 150;
    std::vector<std::pair<std::int64_t, std::string>> vues, revues;
    void fin_cycle(std::int64_t cycle) override {
        vues.emplace_back(cycle, places());
        fm::SansAffichage::fin_cycle(cycle);
    }
    std::int64_t cycles_a_revoir() const override { return duree; }
    void cycle_revu(std::int64_t cycle) override { revues.emplace_back(cycle, places()); }
};

TEST_F(Chronologie, TheCyclesADisplayDrawsAreRunAgainUpToTheOneGoneTo) {
    std::istringstream entree("12\n");
    EcranPasse ecran(&entree, SCRIPT);
    fm::reinitialiser_simulation();
    fm::installer_affichage(&ecran);
    fm::millitm_impose = 7;
    fm::garder_touches = true;
    fm::Chronologie chrono;
    fm::ajouter_observateur(chrono);
    fm::demarrage();
    chrono.commencer();
    fm::cycles_max = 600;
    fm::boucle();
    std::map<std::int64_t, std::string> vu(ecran.vues.begin(), ecran.vues.end());
    // On a checkpoint, just past one, near the start, at the end, twice.
    for (std::int64_t n : {400, 129, 50, 600, 256, 1, 400}) {
        SCOPED_TRACE(n);
        ecran.revues.clear();
        chrono.aller(n);
        ASSERT_FALSE(ecran.revues.empty());
        // Each of the last 150 cycles once, in order, as the run first went.
        EXPECT_EQ(ecran.revues.front().first, std::max<std::int64_t>(1, n - ecran.duree + 1));
        EXPECT_EQ(ecran.revues.back().first, n);
        for (std::size_t i = 0; i < ecran.revues.size(); ++i) {
            EXPECT_EQ(ecran.revues[i].first, ecran.revues.front().first + static_cast<std::int64_t>(i));
            EXPECT_TRUE(ecran.revues[i].second == vu[ecran.revues[i].first]);
        }
        EXPECT_EQ(fm::cycle_courant, n);
    }
    // A display that draws nothing of the past costs no cycle more.
    ecran.duree = 0;
    ecran.revues.clear();
    chrono.aller(256);
    EXPECT_TRUE(ecran.revues.empty());
    fm::retirer_observateur(chrono);
}

TEST_F(Chronologie, ARunPutBackAtACycleIsTheRunStoppedThere) {
    std::vector<std::string> attendues;
    std::vector<std::vector<fm::Figures>> releves_attendus;
    const std::int64_t cycles[] = {0, 1, 89, 90, 91, 127, 128, 129, 300, 400, 600};
    for (std::int64_t n : cycles) {
        releves_attendus.emplace_back();
        attendues.push_back(arret_a(12, SCRIPT, n, &releves_attendus.back()));
    }
    fm::Chronologie chrono;
    Course c(12, SCRIPT, 600, &chrono);
    const std::string fin = empreinte();
    EXPECT_EQ(chrono.horizon(), 600);
    // Back and forth, in no order: each time the run as it stood there.
    for (std::size_t k : {4u, 1u, 9u, 2u, 7u, 3u, 5u, 6u, 8u, 10u, 4u}) {
        SCOPED_TRACE(cycles[k]);
        chrono.aller(cycles[k]);
        EXPECT_EQ(fm::cycle_courant, cycles[k]);
        EXPECT_TRUE(empreinte() == attendues[k]);
        // The figures kept are those of the run up to there.
        ASSERT_EQ(fm::releves.size(), releves_attendus[k].size());
        for (std::size_t i = 0; i < fm::releves.size(); ++i)
            EXPECT_EQ(fm::ligne_csv(fm::releves[i]), fm::ligne_csv(releves_attendus[k][i]));
        // Standing there, the branch still reaches where it went.
        EXPECT_EQ(chrono.horizon(), 600);
    }
    chrono.aller(600);
    EXPECT_TRUE(empreinte() == fin);
    fm::retirer_observateur(chrono);
}

TEST_F(Chronologie, GoingOnFromThereStartsABranchWithTheKeysTypedThen) {
    // Keys only up to cycle 100: from 150 on, the run goes on the same.
    const std::vector<ToucheScript> debut(SCRIPT.begin(), SCRIPT.begin() + 6);
    // The branch that keys typed at the end of cycle 120 make.
    std::vector<ToucheScript> branche = debut;
    branche.push_back({121, 1, '+'});
    branche.push_back({121, 1, 'q'});
    const std::string branche_200 = arret_a(12, branche, 200), branche_130 = arret_a(12, branche, 130);

    fm::Chronologie chrono;
    Course c(12, debut, 500, &chrono);
    const std::string fin = empreinte();
    const std::vector<fm::ToucheRecue> touches = fm::touches_recues;
    chrono.aller(150);
    fm::cycles_max = 500;
    fm::boucle();
    EXPECT_TRUE(empreinte() == fin);
    EXPECT_EQ(fm::touches_recues.size(), touches.size());

    // Back at 120, keys typed: the branch runs from there with them, and the
    // timeline reaches no further than the run has gone since.
    chrono.aller(120);
    EXPECT_EQ(chrono.horizon(), 500);
    fm::empiler_touche('+');
    EXPECT_EQ(chrono.horizon(), 120);
    fm::empiler_touche('q');
    fm::cycles_max = 200;
    fm::boucle();
    EXPECT_EQ(chrono.horizon(), 200);
    EXPECT_TRUE(empreinte() == branche_200);
    // The keys received are those of the branch: the record keeps it.
    EXPECT_EQ(fm::touches_recues.size(), touches.size() + 2);
    chrono.aller(130);
    EXPECT_TRUE(empreinte() == branche_130);
    EXPECT_EQ(chrono.horizon(), 200);
    fm::retirer_observateur(chrono);
}

TEST_F(Chronologie, TheCheckpointsStayFewAsTheRunGoesOn) {
    const std::vector<ToucheScript> script = {{5, 1, 'a'}, {5, 1, 'b'}, {5, 2, 'r'}};
    const std::int64_t cycles = 2 * fm::POINTS_MAX * fm::PERIODE_POINTS + 77, loin = cycles - 5;
    const std::string attendue = arret_a(3, script, loin);
    fm::Chronologie chrono;
    Course c(3, script, cycles, &chrono);
    EXPECT_LE(chrono.points(), fm::POINTS_MAX);
    EXPECT_EQ(chrono.periode(), 4 * fm::PERIODE_POINTS);
    // A jump anywhere, from the checkpoint before it.
    chrono.aller(loin);
    EXPECT_TRUE(empreinte() == attendue);
    chrono.aller(3);
    chrono.aller(loin);
    EXPECT_TRUE(empreinte() == attendue);
    fm::retirer_observateur(chrono);
}

// The checkpoints alone: one a cycle, the last at or before a cycle to start
// from, those after a cycle let go, and the thinning once they are too many.
TEST_F(Chronologie, TheCheckpointsKeptAndTheOneToStartFrom) {
    Course c(2, {}, 0);
    fm::PointsReprise p;
    for (std::int64_t cycle : {0, 128, 128, 256}) p.garder(cycle);
    EXPECT_EQ(p.nombre(), 3u);
    const std::pair<std::int64_t, std::int64_t> departs[] = {{0, 0}, {127, 0}, {128, 128}, {255, 128},
                                                             {256, 256}, {9999, 256}};
    for (const auto& [cycle, depart] : departs) EXPECT_EQ(p.depart(cycle).cycle, depart) << cycle;
    p.oublier_apres(128);
    EXPECT_EQ(p.nombre(), 2u);
    EXPECT_EQ(p.depart(9999).cycle, 128);

    p.vider();
    for (std::int64_t k = 0; k <= static_cast<std::int64_t>(fm::POINTS_MAX); ++k)
        if (p.du(k * fm::PERIODE_POINTS)) p.garder(k * fm::PERIODE_POINTS);
    EXPECT_EQ(p.periode(), 2 * fm::PERIODE_POINTS);
    EXPECT_EQ(p.nombre(), fm::POINTS_MAX / 2 + 1);
    EXPECT_FALSE(p.du(3 * fm::PERIODE_POINTS));
    EXPECT_EQ(p.depart(3 * fm::PERIODE_POINTS).cycle, 2 * fm::PERIODE_POINTS);
}

}  // namespace
