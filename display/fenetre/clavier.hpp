#pragma once
// What the window's keys mean, apart from SDL: the codes of the keys that
// type no text, the characters a key typed, and the pace after `+` or `-`.
#include <string>
#include <string_view>

// The codes of the keys that type no text (TOUCHE_ENTREE, ...) are the platform's.
#include "platform/plateforme.hpp"

namespace fm {

// The highest pace the keys can reach, in cycles a second.
constexpr int VITESSE_MAX = 1'000'000'000;

// The UTF-8 text that one key typed, as the code page 437 bytes the program
// reads: printable ASCII as it is, the other characters that code page 437
// has (é, ç, ½ ...) as their bytes; anything else is dropped.
std::string octets_cp437(std::string_view utf8);

// The pace after the key `touche` (`+` doubles it, `-` halves it; any other
// key leaves it). Unpaced (0), `+` changes nothing and `-` gives half of
// `mesuree`, the cycles a second actually run (unchanged while none is known).
int vitesse_apres(int vitesse, char touche, double mesuree);

}  // namespace fm
