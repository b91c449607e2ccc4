// Fixed runs replayed against fingerprints of their final raster and ant
// table. The fingerprints were taken from the straightforward code, before any
// work on speed: whatever is made faster must still give these runs bit for bit.
//
// To print the fingerprints of the current code instead of checking them:
//   FOURMILIERE_REJEU_AFFICHER=1 ctest -R Rejeu --verbose
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "colony/parametres.hpp"
#include "simulation/cycle.hpp"
#include "program/options/options.hpp"
#include "program/sorties/instantane.hpp"
#include "platform/plateforme.hpp"
#include "display/sans_affichage.hpp"
#include "tests/outils.hpp"

namespace {

std::uint64_t fnv1a(const void* donnees, std::size_t taille) {
    const auto* o = static_cast<const unsigned char*>(donnees);
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < taille; ++i) h = (h ^ o[i]) * 1099511628211ull;
    return h;
}

struct Cas {
    const char* nom;
    unsigned graine;
    int fourmis;
    std::int64_t cycles;
    const char* touches;
    int statut;
    std::uint64_t empreinte_raster;
    std::uint64_t empreinte_fourmis;
};

void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

struct Issue {
    int statut = 0;
    std::uint64_t raster = 0;
    std::uint64_t fourmis = 0;
};

// The run as the headless program makes it, outputs taken when the run ends,
// with the rules' parameters set by `reglages` (NAME=VALUE).
Issue rejouer(const Cas& c, const std::vector<std::string>& reglages = {}) {
    fm::test::reinitialiser_tout();
    for (const std::string& r : reglages) EXPECT_EQ(fm::regler_parametre(r), "") << r;
    std::vector<fm::ToucheScript> script;
    if (*c.touches) {
        std::string erreur;
        const auto lu = fm::lire_script(c.touches, erreur);
        EXPECT_TRUE(lu) << erreur;
        if (lu) script = *lu;
    }
    std::istringstream entree(std::to_string(c.fourmis) + "\n");
    fm::SansAffichage ecran(&entree, script);
    fm::installer_affichage(&ecran);
    fm::millitm_impose = static_cast<unsigned short>(c.graine);
    fm::cycles_max = c.cycles;
    Issue r;
    try {
        fm::demarrage();
        fm::boucle();
        const std::string t = fm::texte_fourmis();
        r.fourmis = fnv1a(t.data(), t.size());
        r.raster = fnv1a(fm::raster, sizeof fm::raster);
        fm::arret();
    } catch (const fm::FinProgramme& fin) {
        r.statut = fin.statut;
        r.raster = fnv1a(fm::raster, sizeof fm::raster);
    } catch (const fm::CourseInterrompue& fin) {
        r.statut = fin.statut;
        r.raster = fnv1a(fm::raster, sizeof fm::raster);
    }
    fm::test::reinitialiser_tout();
    return r;
}

// Step mode from cycle 3 with keys typed while it waits, back to running,
// a second stretch of step mode, then the stop key.
constexpr const char* PAS_A_PAS =
    "3:5:a,3:6:x,3:6:y,40:2:a,40:3:1,40:3:2,40:3:3,40:9:b,41:1:+,200:30:f";

const Cas CAS[] = {
    {"une_fourmi_longtemps", 1, 1, 20000, "", 0, 0xa73acd69dc2214fcull, 0x89773c6a71ff9662ull},
    {"vingt_cinq", 7, 25, 3000, "", 0, 0xbad4911ba0be47e6ull, 0x90c5d01f4c0766fbull},
    {"cent_graine_haute", 65535, 100, 5000, "", 0, 0x2b35ea7521b9ec65ull, 0xdbd5733b03761f8cull},
    {"deux_cent_cinquante", 42, 250, 3000, "", 0, 0x48df549a23a9eb94ull, 0xbe9aa04618a0d3b8ull},
    {"neuf_cent_quatre_vingt_dix_neuf", 3, 999, 3000, "", 0, 0x67d25f6ee11c166aull, 0x364def2b42a2315bull},
    {"pas_a_pas_puis_arret", 11, 30, 1000, PAS_A_PAS, 0, 0x98cb978291bdbdf0ull, 0x4855c3846ec0fdbdull},
    {"pas_a_pas_sans_fin_de_script", 5, 10, 100, "2:4:a,2:5:q", 1, 0x9dafd02c90136bedull, 0x0000000000000000ull},
};

class Rejeu : public ::testing::TestWithParam<Cas> {};

TEST_P(Rejeu, GivesTheRecordedRasterAndAnts) {
    const Cas& c = GetParam();
    const Issue r = rejouer(c);
    if (std::getenv("FOURMILIERE_REJEU_AFFICHER")) {
        std::printf("    {\"%s\", %u, %d, %lld, ..., %d, 0x%016llxull, 0x%016llxull},\n", c.nom,
                    c.graine, c.fourmis, static_cast<long long>(c.cycles), r.statut,
                    static_cast<unsigned long long>(r.raster),
                    static_cast<unsigned long long>(r.fourmis));
        return;
    }
    EXPECT_EQ(r.statut, c.statut);
    EXPECT_EQ(r.raster, c.empreinte_raster) << std::hex << "raster 0x" << r.raster;
    EXPECT_EQ(r.fourmis, c.empreinte_fourmis) << std::hex << "ants 0x" << r.fourmis;
}

// Every parameter set, to its default: the same runs.
TEST_P(Rejeu, GivesTheSameWithEveryParameterSetToItsDefault) {
    const Cas& c = GetParam();
    std::vector<std::string> reglages;
    for (const fm::DescriptionParametre& d : fm::DESCRIPTIONS_PARAMETRES)
        reglages.push_back(std::string(d.nom) + "=" + fm::texte_valeur(d, d.defaut));
    const Issue r = rejouer(c, reglages);
    EXPECT_EQ(r.statut, c.statut);
    EXPECT_EQ(r.raster, c.empreinte_raster) << std::hex << "raster 0x" << r.raster;
    EXPECT_EQ(r.fourmis, c.empreinte_fourmis) << std::hex << "ants 0x" << r.fourmis;
}

INSTANTIATE_TEST_SUITE_P(Runs, Rejeu, ::testing::ValuesIn(CAS),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// Each parameter on its own at the low end of its range (the high end for
// those whose default it is): the run of 250 ants is another, and the next
// run, back at the defaults, is the recorded one again.
TEST(RejeuParametres, EachParameterChangesTheRunAndTheResetUndoesIt) {
    const Cas& c = CAS[3];
    for (const fm::DescriptionParametre& d : fm::DESCRIPTIONS_PARAMETRES) {
        const int valeur = d.min != d.defaut ? d.min : d.max;
        const std::string reglage = std::string(d.nom) + "=" + fm::texte_valeur(d, static_cast<std::int16_t>(valeur));
        const Issue r = rejouer(c, {reglage});
        EXPECT_TRUE(r.raster != c.empreinte_raster || r.fourmis != c.empreinte_fourmis) << reglage;
    }
    const Issue r = rejouer(c);
    EXPECT_EQ(r.raster, c.empreinte_raster);
    EXPECT_EQ(r.fourmis, c.empreinte_fourmis);
}

}  // namespace
