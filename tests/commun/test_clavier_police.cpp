// The window's font table and the meaning of its keys, without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/commun/clavier.hpp"
#include "display/commun/police.hpp"

namespace {

using fm::police_cp437;

int pixels(unsigned char c) {
    int n = 0;
    for (unsigned char ligne : police_cp437[c])
        for (int b = 0; b < 8; ++b) n += (ligne >> b) & 1;
    return n;
}

TEST(Police, TheBlockCharactersFillTheirPartOfTheCell) {
    struct Cas {
        unsigned char c;
        unsigned char haut;  // rows 0 ... 7
        unsigned char bas;   // rows 8 ... 15
    };
    const Cas cas[] = {
        {0xDB, 0xFF, 0xFF},  // full block: the food blocks of the world
        {0xDC, 0x00, 0xFF},  // lower half
        {0xDF, 0xFF, 0x00},  // upper half
        {0xDD, 0xF0, 0xF0},  // left half
        {0xDE, 0x0F, 0x0F},  // right half
        {0x00, 0x00, 0x00},  // blank cells
        {0x20, 0x00, 0x00},
        {0xFF, 0x00, 0x00},
    };
    for (const Cas& k : cas) {
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(police_cp437[k.c][r], r < 8 ? k.haut : k.bas)
                << "byte " << int(k.c) << ", row " << r;
    }
}

TEST(Police, LineGraphicsReachTheEdgesOfTheCell) {
    // Box drawing joins from one cell to the next only if the glyph is the
    // 8-pixel-wide one and is placed at the left of the cell.
    auto ligne_pleine = [](unsigned char c) {
        for (unsigned char l : police_cp437[c])
            if (l == 0xFF) return true;
        return false;
    };
    auto colonne_pleine = [](unsigned char c) {
        unsigned char toutes = 0xFF;
        for (unsigned char l : police_cp437[c]) toutes &= l;
        return toutes != 0;
    };
    for (unsigned char c : {0xC4, 0xC5, 0xCD, 0xC2, 0xC1, 0xD8})
        EXPECT_TRUE(ligne_pleine(c)) << "byte " << int(c);
    for (unsigned char c : {0xB3, 0xC5, 0xBA, 0xB4, 0xC3, 0xD7})
        EXPECT_TRUE(colonne_pleine(c)) << "byte " << int(c);
}

TEST(Police, EveryOtherByteHasItsOwnVisibleGlyph) {
    for (int c = 1; c < 255; ++c) {
        if (c == 0x20) continue;
        EXPECT_GT(pixels(static_cast<unsigned char>(c)), 0) << "byte " << c;
    }
    // The glyphs are those of their own characters, not of their neighbours.
    const unsigned char a[16] = {0x00, 0x00, 0x00, 0x00, 0x18, 0x24, 0x24, 0x42,
                                 0x42, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x00, 0x00};
    for (int r = 0; r < 16; ++r) EXPECT_EQ(police_cp437['A'][r], a[r]) << "row " << r;
    // é (0x82) is e with an accent above: the same lower rows, more pixels.
    for (int r = 6; r < 16; ++r) EXPECT_EQ(police_cp437[0x82][r], police_cp437['e'][r]) << "row " << r;
    EXPECT_GT(pixels(0x82), pixels('e'));
    EXPECT_NE(std::memcmp(police_cp437[0x8A], police_cp437[0x82], 16), 0);  // è is not é
}

TEST(Clavier, TypedTextBecomesCodePage437Bytes) {
    struct Cas {
        const char* utf8;
        std::string octets;
    };
    const Cas cas[] = {
        {"a", "a"},
        {"25", "25"},
        {"+", "+"},
        {" ", " "},
        {"~", "~"},
        {"\xC3\xA9", "\x82"},             // é
        {"\xC3\xA8", "\x8A"},             // è
        {"\xC3\xA7", "\x87"},             // ç
        {"\xC2\xBD", "\xAB"},             // ½
        {"\xC3\x9F", "\xE1"},             // ß
        {"\xE2\x82\xAC", ""},             // € is not in code page 437
        {"\xE6\x97\xA5", ""},             // nor is 日
        {"\x7F", ""},                     // delete is no character
        {"\x01", ""},
        {"\xE2\x98\xBA", ""},             // ☺ is the picture of byte 1, not a key
        {"\xC3", ""},                     // cut sequence
        {"\xA9z", "z"},                   // stray continuation byte
        {"x\xC3\xA9y", "x\x82y"},
    };
    for (const Cas& k : cas) EXPECT_EQ(fm::octets_cp437(k.utf8), k.octets) << k.utf8;
}

// The UTF-8 of code point `p`, below U+10000.
std::string utf8(char32_t p) {
    std::string s;
    if (p < 0x80) {
        s += static_cast<char>(p);
    } else if (p < 0x800) {
        s += static_cast<char>(0xC0 | (p >> 6));
        s += static_cast<char>(0x80 | (p & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (p >> 12));
        s += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (p & 0x3F));
    }
    return s;
}

// The window reads a key's text as UTF-8, the page as a code point: each
// character gives the same byte both ways.
TEST(Clavier, ACodePointGivesTheByteOfItsText) {
    EXPECT_EQ(fm::octet_cp437(U'a'), 'a');
    EXPECT_EQ(fm::octet_cp437(U'\u00E9'), 0x82);  // é
    EXPECT_EQ(fm::octet_cp437(U'\u00A0'), 0xFF);  // no-break space
    for (char32_t p : {U'\x7F', U'\x1F', U'\x01', U'\u263A', U'\u20AC', U'\uFFFD'})
        EXPECT_EQ(fm::octet_cp437(p), -1) << static_cast<unsigned>(p);
    for (char32_t p = 1; p < 0x10000; ++p) {
        if (p >= 0xD800 && p < 0xE000) continue;  // no characters
        const std::string octets = fm::octets_cp437(utf8(p));
        const int attendu = octets.empty() ? -1 : static_cast<unsigned char>(octets[0]);
        ASSERT_EQ(fm::octet_cp437(p), attendu) << "U+" << std::hex << static_cast<unsigned>(p);
    }
}

TEST(Clavier, PlusAndMinusMoveAlongTheLadder) {
    struct Cas {
        int vitesse;
        char touche;
        double mesuree;
        int apres;
    };
    const Cas cas[] = {
        {200, '+', 0, 500},
        {500, '-', 0, 200},
        {200, '-', 0, 100},
        {100, '-', 0, 50},
        {2, '-', 0, 1},
        {1, '-', 0, 1},  // never down to unpaced
        {1, '+', 0, 2},
        {300, '+', 0, 500},  // a --speed between two steps goes to the next one
        {300, '-', 0, 200},
        {1000000, '+', 0, 0},  // above the last step, unpaced
        {5000000, '+', 0, 0},
        {5000000, '-', 0, 1000000},
        {1'000'000'000, '+', 0, 0},
        {200, 'x', 0, 200},
        {200, 'a', 0, 200},
        {0, '+', 5000, 0},          // unpaced is already the fastest
        {0, '-', 506000, 500000},   // the step below what actually runs
        {0, '-', 500000, 200000},
        {0, '-', 1.5, 1},
        {0, '-', 0, 0},  // nothing measured yet
    };
    for (const Cas& k : cas)
        EXPECT_EQ(fm::vitesse_apres(k.vitesse, k.touche, k.mesuree), k.apres)
            << k.vitesse << " " << k.touche << " " << k.mesuree;
    // From any step, down then up (or up then down) comes back to it: the
    // default pace is never lost.
    for (int v : fm::ECHELONS_VITESSE) {
        if (v > 1) {
            EXPECT_EQ(fm::vitesse_apres(fm::vitesse_apres(v, '-', 0), '+', 0), v) << v;
        }
        EXPECT_EQ(fm::vitesse_apres(fm::vitesse_apres(v, '+', 0), '-', v + 1.0), v) << v;
    }
}

}  // namespace
