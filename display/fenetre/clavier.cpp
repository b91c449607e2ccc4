#include "display/fenetre/clavier.hpp"

#include <algorithm>
#include <cmath>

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

std::string octets_cp437(std::string_view utf8) {
    std::string octets;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t point = point_suivant(utf8, i);
        if (point >= 0x20 && point < 0x7F) {
            octets += static_cast<char>(point);
            continue;
        }
        // Only the upper half: below 0x80 the bytes are ASCII, and the
        // pictures the PC shows for control codes are no keys.
        for (int b = 0x80; b < 0x100; ++b) {
            if (cp437_unicode[b] == point) {
                octets += static_cast<char>(b);
                break;
            }
        }
    }
    return octets;
}

int vitesse_apres(int vitesse, char touche, double mesuree) {
    if (touche == '+') {
        if (vitesse == 0) return 0;
        return vitesse > VITESSE_MAX / 2 ? VITESSE_MAX : 2 * vitesse;
    }
    if (touche == '-') {
        if (vitesse > 0) return std::max(1, vitesse / 2);
        if (!(mesuree > 0)) return 0;
        return static_cast<int>(std::clamp(std::floor(mesuree / 2), 1.0, double(VITESSE_MAX)));
    }
    return vitesse;
}

}  // namespace fm
