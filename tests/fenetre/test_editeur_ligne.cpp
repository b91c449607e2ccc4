// The editing rules of the line where the number of ants is typed, without a
// display.
#include <gtest/gtest.h>

#include <string>

#include "display/fenetre/editeur_ligne.hpp"

namespace {

using fm::EditeurLigne;

// Types `touches` and gives the line.
std::string taper(EditeurLigne& e, const std::string& touches) {
    // The cast keeps bytes above 0x7F positive; where char is signed, 0x82 would otherwise reach
    // touche as a negative code.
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
    // The line feed, 10, is among the ignored codes: it does not validate the line as
    // TOUCHE_ENTREE does.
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
    // effaces is the number of characters taken off the line, so the caller knows how many to wipe
    // from the screen.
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
    // One key reports all four characters at once, and the emptied line can be typed into again.
    EXPECT_EQ(e.touche(fm::TOUCHE_ECHAP).effaces, 4);
    EXPECT_EQ(e.ligne(), "");
    EXPECT_EQ(e.touche(fm::TOUCHE_ECHAP).effaces, 0);
    EXPECT_EQ(taper(e, "25"), "25");
}

TEST(EditeurLigne, TheLineStopsWhereThereIsNoRoom) {
    EditeurLigne e(3);
    EXPECT_EQ(taper(e, "12345"), "123");
    EXPECT_EQ(e.touche('4').ecrit, '\0');
    // Taking the 3 back frees one place, which the 4 then fills: 123, 12, 124.
    taper(e, "\b4");
    EXPECT_EQ(e.ligne(), "124");
    // With no room at all nothing can be typed, yet Enter still validates the empty line.
    EditeurLigne plein(0);
    EXPECT_EQ(taper(plein, "1"), "");
    EXPECT_TRUE(plein.touche(fm::TOUCHE_ENTREE).validee);
}

TEST(EditeurLigne, EnterGivesTheLine) {
    EditeurLigne e(10);
    taper(e, "2x\b5");
    // Enter leaves the line as it stands, to be read afterwards; the x was already taken back, so
    // 2x became 2 and then 25.
    const EditeurLigne::Effet fin = e.touche(fm::TOUCHE_ENTREE);
    EXPECT_TRUE(fin.validee);
    EXPECT_EQ(fin.effaces, 0);
    EXPECT_EQ(fin.ecrit, '\0');
    EXPECT_EQ(e.ligne(), "25");
}

}  // namespace
