// The rules' parameters: their table, NAME=VALUE checked and set, the reset.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

// Sets NAME=VALUE; a refusal fails the test.
void regler(const std::string& affectation) {
    EXPECT_EQ(regler_parametre(affectation), "") << affectation;
}

// ------------------------------------------------------------ the table

TEST(TableParametres, EachParameterHasItsOwnNameAndFieldAndADefaultInItsRange) {
    std::set<std::string> noms;
    std::vector<std::int16_t Parametres::*> champs;
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES) {
        SCOPED_TRACE(d.nom);
        EXPECT_TRUE(noms.insert(d.nom).second);
        for (const auto c : champs) EXPECT_NE(c, d.champ);
        champs.push_back(d.champ);
        EXPECT_LE(d.min, d.defaut);
        EXPECT_LE(d.defaut, d.max);
        EXPECT_EQ(PARAMETRES_DEFAUT.*d.champ, d.defaut);
        EXPECT_EQ(parametre_nomme(d.nom), &d);
        EXPECT_EQ(std::string(d.sens).find('\n'), std::string::npos);
    }
    EXPECT_EQ(champs.size(), sizeof(Parametres) / sizeof(std::int16_t)) << "a field the table leaves out";
}

using Reglage = Colonie;

TEST_F(Reglage, EveryValueOfARangeIsTakenAndNoneOutsideIt) {
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES) {
        SCOPED_TRACE(d.nom);
        const std::string nom = d.nom;
        for (const int v : {int{d.min}, int{d.max}}) {
            regler(nom + "=" + texte_valeur(d, static_cast<std::int16_t>(v)));
            EXPECT_EQ(parametres.*d.champ, v);
        }
        const std::int16_t avant = parametres.*d.champ;
        for (const int v : {d.min - 1, d.max + 1}) {
            const std::string refus = regler_parametre(nom + "=" + std::to_string(v));
            EXPECT_EQ(refus.rfind(nom + " must be ", 0), 0u) << refus;
            EXPECT_EQ(refus.find('\n'), std::string::npos);
            EXPECT_EQ(parametres.*d.champ, avant) << "a refused value was set";
        }
    }
}

TEST_F(Reglage, AMalformedSettingIsRefusedByALineThatNamesIt) {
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
        EXPECT_EQ(std::memcmp(&parametres, &PARAMETRES_DEFAUT, sizeof parametres), 0) << c.affectation;
    }
    // Leading zeros are decimal, as on the command line.
    regler("rest=010");
    EXPECT_EQ(parametres.repos, 10);
    regler("exchange=off");
    EXPECT_EQ(parametres.echange, 0);
    EXPECT_EQ(texte_valeur(*parametre_nomme("exchange"), parametres.echange), "off");
}

TEST_F(Reglage, TheColonysResetPutsEveryParameterBackToItsDefault) {
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES)
        parametres.*d.champ = d.defaut == d.max ? d.min : d.max;
    reinitialiser_colonie();
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES) EXPECT_EQ(parametres.*d.champ, d.defaut) << d.nom;
}

}  // namespace
}  // namespace fm::test
