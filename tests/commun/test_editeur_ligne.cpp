// The editing rules of the line where the number of ants is typed, without a
// display.
#include <gtest/gtest.h>

#include <string>

#include "display/commun/editeur_ligne.hpp"
#include "platform/affichage.hpp"

namespace {

using fm::EditeurLigne;

// Types `touches` and gives the line.
std::string taper(EditeurLigne& e, const std::string& touches) {
    for (char c : touches) e.touche(static_cast<unsigned char>(c));
    return e.ligne();
}

TEST(EditeurLigne, PrintableBytesGoAtTheEnd) {
    EditeurLigne e(10);
    const EditeurLigne::Effet un = e.touche('2');
    EXPECT_EQ(un.ecrit, '2');
    EXPECT_EQ(un.effaces, 0);
    EXPECT_FALSE(un.validee);
    EXPECT_EQ(taper(e, "5 x~"), "25 x~");
    // Code page 437 bytes are characters too.
    EXPECT_EQ(e.touche(0x82).ecrit, '\x82');
    EXPECT_EQ(e.ligne(), "25 x~\x82");
}

TEST(EditeurLigne, OtherControlCodesDoNothing) {
    EditeurLigne e(10);
    taper(e, "12");
    for (int c : {0, 1, 9, 10, 0x1F}) {
        const EditeurLigne::Effet rien = e.touche(c);
        EXPECT_EQ(rien.ecrit, '\0') << c;
        EXPECT_EQ(rien.effaces, 0) << c;
        EXPECT_FALSE(rien.validee) << c;
    }
    EXPECT_EQ(e.ligne(), "12");
}

TEST(EditeurLigne, BackspaceTakesTheLastCharacterBack) {
    EditeurLigne e(10);
    taper(e, "123");
    EXPECT_EQ(e.touche(fm::TOUCHE_RETOUR_ARRIERE).effaces, 1);
    EXPECT_EQ(e.ligne(), "12");
    taper(e, "\b\b");
    EXPECT_EQ(e.ligne(), "");
    // Nothing left to take back.
    EXPECT_EQ(e.touche(fm::TOUCHE_RETOUR_ARRIERE).effaces, 0);
}

TEST(EditeurLigne, EscapeTakesTheWholeLineBack) {
    EditeurLigne e(10);
    taper(e, "9999");
    EXPECT_EQ(e.touche(fm::TOUCHE_ECHAP).effaces, 4);
    EXPECT_EQ(e.ligne(), "");
    EXPECT_EQ(e.touche(fm::TOUCHE_ECHAP).effaces, 0);
    EXPECT_EQ(taper(e, "25"), "25");
}

TEST(EditeurLigne, KeysPastTheRowAreKeptUnseenSoThatTheLineIsJudgedWhole) {
    EditeurLigne e(3);
    EXPECT_EQ(taper(e, "123"), "123");
    // No room: nothing is shown, but the key is in the line.
    const EditeurLigne::Effet cache = e.touche('x');
    EXPECT_EQ(cache.ecrit, '\0');
    EXPECT_EQ(e.ligne(), "123x");
    // Backspace takes the unseen key back first, and nothing on the row.
    EXPECT_EQ(e.touche(fm::TOUCHE_RETOUR_ARRIERE).effaces, 0);
    EXPECT_EQ(e.touche(fm::TOUCHE_RETOUR_ARRIERE).effaces, 1);
    EXPECT_EQ(taper(e, "4"), "124");
    // Escape takes back what the row shows.
    taper(e, "56");
    EXPECT_EQ(e.touche(fm::TOUCHE_ECHAP).effaces, 3);
    EXPECT_EQ(e.ligne(), "");
    // The line is kept to one more than the longest line the entry reads.
    EditeurLigne plein(0);
    for (std::size_t i = 0; i < fm::LIGNE_SAISIE_MAX + 10; ++i) plein.touche('1');
    EXPECT_EQ(plein.ligne().size(), fm::LIGNE_SAISIE_MAX + 1);
    EXPECT_TRUE(plein.touche(fm::TOUCHE_ENTREE).validee);
}

TEST(EditeurLigne, EnterGivesTheLine) {
    EditeurLigne e(10);
    taper(e, "2x\b5");
    const EditeurLigne::Effet fin = e.touche(fm::TOUCHE_ENTREE);
    EXPECT_TRUE(fin.validee);
    EXPECT_EQ(fin.effaces, 0);
    EXPECT_EQ(fin.ecrit, '\0');
    EXPECT_EQ(e.ligne(), "25");
}

}  // namespace
