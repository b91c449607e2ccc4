// Obtaining and releasing the colony's twelve tables.
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "simulation/cycle.hpp"
#include "colony/etat.hpp"
#include "platform/plateforme.hpp"
#include "display/sans_affichage.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

using Etat = Colonie;

// In the order in which they are obtained, as the program has always named
// them in its messages.
const char* const NOMS[12] = {"x_fourmi", "y_fourmi", "mem_fourmi", "xdes_fourmi", "ydes_fourmi", "pas_fourmi",
                              "dir_fourmi", "info_x",   "info_y",     "info_num",    "obstacle",    "perdu"};
const TableColonie (&tables)[12] = TABLES_COLONIE;

TEST_F(Etat, ATableThatCannotBeObtainedEndsTheProgramWithItsName) {
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(tables[k - 1].nom);
        reinitialiser_tout();
        echec_allocation = k;
        const Issue issue = executer_capture([] { init_tables(); });
        EXPECT_EQ(issue.statut, 1);
        // "é" goes out in UTF-8; no line end follows.
        EXPECT_EQ(issue.sortie, std::string("Alloction m\xC3\xA9moire de ") + NOMS[k - 1] +
                                    " ne se fait pas");
        // The later tables are not attempted; the earlier ones are kept.
        EXPECT_EQ(requetes_allocation, k);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(*tables[i].adresse != nullptr, i < k - 1) << tables[i].nom;
    }
}

TEST_F(Etat, TwelveTablesOfAThousandEntriesAreObtainedAndReleased) {
    init_tables();
    EXPECT_EQ(requetes_allocation, 12);
    std::set<std::int16_t*> vues;
    for (const TableColonie& t : tables) {
        ASSERT_NE(*t.adresse, nullptr) << t.nom;
        vues.insert(*t.adresse);
        // Every entry can be written, the last one included.
        (*t.adresse)[0] = (*t.adresse)[TAILLE_TABLE - 1] = 7;
    }
    EXPECT_EQ(vues.size(), 12u);
    libe_memoire();
    for (const TableColonie& t : tables) EXPECT_EQ(*t.adresse, nullptr) << t.nom;
}

TEST_F(Etat, AFailedTableLeavesTheEntryScreenShown) {
    std::istringstream entree("5\n");
    SansAffichage ecran(&entree, {});
    installer_affichage(&ecran);
    millitm_impose = 3;
    echec_allocation = 6;
    const Issue issue = executer_capture([] { demarrage(); });
    EXPECT_EQ(issue.statut, 1);
    EXPECT_EQ(issue.sortie, "Alloction m\xC3\xA9moire de pas_fourmi ne se fait pas");
    EXPECT_EQ(nb_fourmi, 5);
    EXPECT_EQ(mode_video, 3);
    EXPECT_EQ(texte[2][49].car, ' ');
    EXPECT_EQ(texte[2][50].car, '5');
    // Nothing was drawn and nothing drawn from the generator.
    EXPECT_EQ(_getpixel(0, 0), 0);
    srand(3);
    EXPECT_EQ(etat_alea, 3u);
}

}  // namespace
}  // namespace fm::test
