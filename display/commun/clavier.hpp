#pragma once
// What the keys of the window and of the page mean, apart from SDL and the
// browser: the codes of the keys that type no text, the characters a key
// typed, and the pace after `+` or `-`.
#include <string>
#include <string_view>

// The codes of the keys that type no text (TOUCHE_ENTREE, ...) are the platform's.
#include "platform/plateforme.hpp"

namespace fm {

// The paces `+` and `-` move along, in cycles a second; above the last one
// the loop runs unpaced (0). The default pace is one of them.
constexpr int ECHELONS_VITESSE[] = {1,     2,     5,      10,     20,     50,     100,
                                    200,   500,   1000,   2000,   5000,   10000,  20000,
                                    50000, 100000, 200000, 500000, 1000000};
constexpr int VITESSE_DEFAUT = 200;

// The UTF-8 text that one key typed, as the code page 437 bytes the program
// reads: printable ASCII as it is, the other characters that code page 437
// has (é, ç, ½ ...) as their bytes; anything else is dropped.
std::string octets_cp437(std::string_view utf8);

// The code page 437 byte of one character, by the same rule; -1 when it is
// dropped.
int octet_cp437(char32_t point);

// The pace after the key `touche`: `+` goes one step up the ladder
// ECHELONS_VITESSE (from the last, to unpaced), `-` one step down (1 stays
// 1); a pace between two steps goes to the next one. Unpaced (0), `+`
// changes nothing and `-` gives the highest step below `mesuree`, the cycles
// a second actually run (unchanged while none is known). Any other key
// leaves the pace.
int vitesse_apres(int vitesse, char touche, double mesuree);

}  // namespace fm
