#include "display/commun/petite_police.hpp"

#include <cstddef>

namespace fm {

namespace {

// Each glyph five rows of three pixels, written as octal digits, top row
// first: 7 is ###, 5 is #.#, 2 is .#.
constexpr std::uint8_t LETTRES[26][HAUTEUR_PETITE] = {
    {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7},  // a b c d e
    {7, 4, 6, 4, 4}, {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2},  // f g h i j
    {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7}, {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2},  // k l m n o
    {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5}, {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2},  // p q r s t
    {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5}, {5, 5, 2, 2, 2},  // u v w x y
    {7, 1, 2, 4, 7}};                                                                    // z
constexpr std::uint8_t CHIFFRES[10][HAUTEUR_PETITE] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {6, 1, 2, 4, 7}, {6, 1, 2, 1, 6}, {5, 5, 7, 1, 1},
    {7, 4, 6, 1, 6}, {3, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 6}};
constexpr std::uint8_t SOULIGNE[HAUTEUR_PETITE] = {0, 0, 0, 0, 7};
constexpr std::uint8_t BLANC[HAUTEUR_PETITE] = {0, 0, 0, 0, 0};

}  // namespace

const std::uint8_t* glyphe_petit(char c) {
    if (c >= 'a' && c <= 'z') return LETTRES[c - 'a'];
    if (c >= 'A' && c <= 'Z') return LETTRES[c - 'A'];
    if (c >= '0' && c <= '9') return CHIFFRES[c - '0'];
    if (c == '_') return SOULIGNE;
    return BLANC;
}

void ecrire_petit(std::uint8_t* image, int pas, int x, int y, std::string_view texte, std::uint8_t couleur) {
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const std::uint8_t* g = glyphe_petit(texte[i]);
        for (int r = 0; r < HAUTEUR_PETITE; ++r)
            for (int b = 0; b < 3; ++b)
                if ((g[r] & (4u >> b)) != 0)
                    image[static_cast<std::ptrdiff_t>(y + r) * pas + x + static_cast<int>(i) * LARGEUR_PETITE + b] =
                        couleur;
    }
}

}  // namespace fm
