#include "display/commun/clavier.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/cp437.hpp"

namespace fm {

namespace {

// The next code point of `s` from `i`, which moves past it; 0xFFFD for a
// malformed sequence.
char32_t point_suivant(std::string_view s, std::size_t& i) {
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = octet(i++);
    int suite = 0;
    char32_t point = 0;
    if (c < 0x80) return c;
    if ((c & 0xE0) == 0xC0) { suite = 1; point = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { suite = 2; point = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { suite = 3; point = c & 0x07; }
    else return 0xFFFD;
    for (; suite > 0; --suite) {
        if (i >= s.size() || (octet(i) & 0xC0) != 0x80) return 0xFFFD;
        point = (point << 6) | (octet(i++) & 0x3F);
    }
    return point;
}

}  // namespace

int octet_cp437(char32_t point) {
    if (point >= 0x20 && point < 0x7F) return static_cast<int>(point);
    // Only the upper half: below 0x80 the bytes are ASCII, and the pictures
    // the PC shows for control codes are no keys.
    for (int b = 0x80; b < 0x100; ++b)
        if (cp437_unicode[b] == point) return b;
    return -1;
}

std::string octets_cp437(std::string_view utf8) {
    std::string octets;
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = octet_cp437(point_suivant(utf8, i));
        if (b >= 0) octets += static_cast<char>(b);
    }
    return octets;
}

int vitesse_apres(int vitesse, char touche, double mesuree) {
    const auto debut = std::begin(ECHELONS_VITESSE), fin = std::end(ECHELONS_VITESSE);
    if (touche == '+') {
        if (vitesse == 0) return 0;
        const auto apres = std::upper_bound(debut, fin, vitesse);
        return apres == fin ? 0 : *apres;
    }
    if (touche == '-') {
        if (vitesse == 0) {
            if (!(mesuree > 0)) return 0;
            const auto p = std::lower_bound(debut, fin, mesuree,
                                            [](int e, double m) { return static_cast<double>(e) < m; });
            return p == debut ? *debut : *(p - 1);
        }
        const auto p = std::lower_bound(debut, fin, vitesse);
        return p == debut ? *debut : *(p - 1);
    }
    return vitesse;
}

}  // namespace fm
