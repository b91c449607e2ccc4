#pragma once
// A small font for the names the colony gives what the panel shows (its
// column and table names, beside the words): 3 x 5 pixels a character, 4
// apart, lower-case letters as small capitals, digits, `_` and blank. No SDL
// here.
#include <cstdint>
#include <string_view>

namespace fm {

constexpr int LARGEUR_PETITE = 4;  // a character's advance, in pixels
constexpr int HAUTEUR_PETITE = 5;

// The 5 rows of `c`, 3 bits each (4 the leftmost pixel); 0 for a character
// the font lacks (drawn blank).
const std::uint8_t* glyphe_petit(char c);

// `texte` from pixel (x, y) of `image`, whose rows are `pas` codes apart:
// the set pixels in `couleur`, the others left as they are.
void ecrire_petit(std::uint8_t* image, int pas, int x, int y, std::string_view texte, std::uint8_t couleur);

}  // namespace fm
