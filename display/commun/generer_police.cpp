// Build-time tool: turns GNU Unifont's hex file into the 8 x 16 glyphs of the
// 256 code page 437 bytes, as C++ source. The program then needs no font file.
//
//   generer_police UNIFONT_HEX OUTPUT_CPP
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "platform/cp437.hpp"
#include "platform/plateforme.hpp"

namespace {

int chiffre(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool hexadecimal(const std::string& s) {
    for (char c : s)
        if (chiffre(c) < 0) return false;
    return !s.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: generer_police UNIFONT_HEX OUTPUT_CPP\n";
        return 2;
    }
    std::ifstream hex(argv[1]);
    if (!hex) {
        std::cerr << "generer_police: cannot read " << argv[1] << "\n";
        return 1;
    }
    // Only the code points that code page 437 shows are kept.
    std::map<char32_t, std::string> voulus;
    for (int b = 1; b < 256; ++b) voulus[fm::cp437_unicode[b]];
    voulus[U' '];

    std::string ligne;
    int numero = 0;
    while (std::getline(hex, ligne)) {
        ++numero;
        const auto deux_points = ligne.find(':');
        if (deux_points == std::string::npos) continue;
        const std::string code = ligne.substr(0, deux_points);
        std::string bitmap = ligne.substr(deux_points + 1);
        if (!bitmap.empty() && bitmap.back() == '\r') bitmap.pop_back();
        if (!hexadecimal(code) || !hexadecimal(bitmap)) {
            std::cerr << "generer_police: " << argv[1] << ":" << numero << ": not a glyph line\n";
            return 1;
        }
        const auto it = voulus.find(static_cast<char32_t>(std::stoul(code, nullptr, 16)));
        if (it != voulus.end()) it->second = bitmap;
    }

    std::ostringstream sortie;
    sortie << "// Generated at build time from " << argv[1] << " by generer_police.\n"
           << "#include \"display/commun/police.hpp\"\n\n"
           << "namespace fm {\n\n"
           << "const unsigned char police_cp437[256][HAUTEUR_CELLULE] = {\n";
    for (int b = 0; b < 256; ++b) {
        // Byte 0 shows as a blank cell, like the space.
        const char32_t point = b == 0 ? U' ' : fm::cp437_unicode[b];
        const std::string& bitmap = voulus[point];
        // A hex digit for 4 pixels (32 digits: 16 rows of 8). A double-width
        // glyph would not fit the cell: refuse it rather than cut it in half.
        if (bitmap.size() != static_cast<std::size_t>(fm::HAUTEUR_CELLULE * fm::LARGEUR_CELLULE / 4)) {
            char u[16];
            std::snprintf(u, sizeof u, "U+%04X", static_cast<unsigned>(point));
            std::cerr << "generer_police: " << argv[1] << " has "
                      << (bitmap.empty() ? "no glyph" : "no 8-pixel-wide glyph") << " for " << u
                      << " (code page 437 byte " << b << ")\n";
            return 1;
        }
        char debut[32];
        std::snprintf(debut, sizeof debut, "    /* %02X U+%04X */ {", b, static_cast<unsigned>(point));
        sortie << debut;
        for (int r = 0; r < fm::HAUTEUR_CELLULE; ++r) {
            const int octet = chiffre(bitmap[2 * r]) * 16 + chiffre(bitmap[2 * r + 1]);
            char t[8];
            std::snprintf(t, sizeof t, "0x%02X", octet);
            sortie << t << (r < fm::HAUTEUR_CELLULE - 1 ? ", " : "");
        }
        sortie << "},\n";
    }
    sortie << "};\n\n}  // namespace fm\n";

    // Written beside, then renamed: an interrupted build leaves no half table.
    const std::string provisoire = std::string(argv[2]) + ".tmp";
    {
        std::ofstream f(provisoire, std::ios::binary);
        f << sortie.str();
        if (!f.flush()) {
            std::cerr << "generer_police: cannot write " << provisoire << "\n";
            return 1;
        }
    }
    if (std::rename(provisoire.c_str(), argv[2]) != 0) {
        std::cerr << "generer_police: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
