#pragma once
// Which of the eight neighbours of a pixel hold a given colour code, read as
// three words of the raster rather than eight bytes, for the scans that run
// at every ant step.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "colony/etat.hpp"
#include "platform/plateforme.hpp"

namespace fm {

// How far the neighbour in direction i lies in a row-by-row array of the
// screen's size: the raster, or anything laid out like it.
inline constexpr auto DECALAGE = [] {
    std::array<std::int32_t, 9> d{};
    for (int i = 0; i <= 8; ++i) d[i] = yd[i] * LARGEUR + xd[i];
    return d;
}();

namespace detail {

// The neighbours in the order the word below holds them: up-left, up,
// up-right, left, down-left, down, down-right, right.
inline constexpr std::int16_t VOISIN_X[8] = {-1, 0, 1, -1, -1, 0, 1, 1};
inline constexpr std::int16_t VOISIN_Y[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// From bit k for neighbour k of that order to bit i for direction i.
inline constexpr std::array<std::uint16_t, 256> EN_DIRECTIONS = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned m = 0; m < 256; ++m)
        for (int k = 0; k < 8; ++k)
            if (m >> k & 1)
                for (int i = 1; i <= 8; ++i)
                    if (xd[i] == VOISIN_X[k] && yd[i] == VOISIN_Y[k]) t[m] |= static_cast<std::uint16_t>(1u << i);
    return t;
}();

inline std::uint32_t mot(const std::uint8_t* p) {
    std::uint32_t m;
    std::memcpy(&m, p, sizeof m);
    return m;
}

// The eight neighbours of (x, y) in the eight bytes of one word, in the
// order above; (x, y) at least one pixel inside the screen and three from its
// right edge, so that the three words read lie within the raster.
inline std::uint64_t mot_voisins(std::int16_t x, std::int16_t y) {
    const std::uint8_t* const p = &raster[y][x];
    const std::uint64_t haut = mot(p - LARGEUR - 1);
    const std::uint64_t milieu = mot(p - 1);
    const std::uint64_t bas = mot(p + LARGEUR - 1);
    return (haut & 0xFFFFFF) | (milieu & 0xFF) << 24 | (bas & 0xFFFFFF) << 32 |
           (milieu & 0xFF0000) << 40;
}

// Bit i for direction i set where a byte of w, a word of mot_voisins, is `couleur`.
inline unsigned directions_de_couleur(std::uint64_t w, std::uint8_t couleur) {
    // A zero byte for each neighbour of that colour, then the top bit of
    // each byte set when the byte is zero (no carry crosses a byte).
    const std::uint64_t t = w ^ (0x0101010101010101u * couleur);
    const std::uint64_t bas7 = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t nuls = ~(((t & bas7) + bas7) | t | bas7);
    // The eight top bits gathered into one byte, neighbour k at bit k.
    const auto octet = static_cast<unsigned>((nuls * 0x0002040810204081u) >> 56);
    return EN_DIRECTIONS[octet];
}

#if defined(__SSE2__)
// The same as directions_de_couleur(mot_voisins(x, y), c1) and (..., c2),
// from three 4-byte reads compared a byte at a time: the row above and the
// row below in one register, the ant's row in another. Same preconditions as
// mot_voisins.
inline void directions_de_couleurs_sse2(std::int16_t x, std::int16_t y, std::uint8_t c1,
                                        unsigned& m1, std::uint8_t c2, unsigned& m2) {
    const std::uint8_t* const p = &raster[y][x];
    const __m128i lignes = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(mot(p - LARGEUR - 1))),
                                              _mm_cvtsi32_si128(static_cast<int>(mot(p + LARGEUR - 1))));
    const __m128i milieu = _mm_cvtsi32_si128(static_cast<int>(mot(p - 1)));
    // Byte k of the word of mot_voisins: above 0 ... 2, left 3, below
    // 4 ... 6, right 7; bytes 3 and 7 of `lignes` lie past the neighbours.
    const auto octet = [&](std::uint8_t c) {
        const __m128i cc = _mm_set1_epi8(static_cast<char>(c));
        const auto l = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(lignes, cc)));
        const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(milieu, cc)));
        return (l & 0x77) | (m & 1) << 3 | (m & 4) << 5;
    };
    m1 = EN_DIRECTIONS[octet(c1)];
    m2 = EN_DIRECTIONS[octet(c2)];
}
#endif

inline bool mots_lisibles(std::int16_t x, std::int16_t y) {
    return std::endian::native == std::endian::little && x >= 1 && x < LARGEUR - 3 && y >= 1 &&
           y < HAUTEUR - 1;
}

inline unsigned voisins_un_a_un(std::int16_t x, std::int16_t y, std::uint8_t couleur) {
    unsigned m = 0;
    for (int i = 1; i <= 8; ++i)
        m |= static_cast<unsigned>(_getpixel(static_cast<std::int16_t>(x + xd[i]),
                                             static_cast<std::int16_t>(y + yd[i])) == couleur)
             << i;
    return m;
}

}  // namespace detail

// Bit i set when the neighbour of (x, y) in direction i holds `couleur`; a
// neighbour off the screen holds nothing.
inline unsigned voisins_de_couleur(std::int16_t x, std::int16_t y, std::uint8_t couleur) {
    if (!detail::mots_lisibles(x, y)) return detail::voisins_un_a_un(x, y, couleur);
    return detail::directions_de_couleur(detail::mot_voisins(x, y), couleur);
}

// voisins_de_couleur for two colours, from one read of the neighbours.
inline void voisins_de_couleurs(std::int16_t x, std::int16_t y, std::uint8_t c1, unsigned& m1,
                                std::uint8_t c2, unsigned& m2) {
    if (!detail::mots_lisibles(x, y)) {
        m1 = detail::voisins_un_a_un(x, y, c1);
        m2 = detail::voisins_un_a_un(x, y, c2);
        return;
    }
#if defined(__SSE2__)
    detail::directions_de_couleurs_sse2(x, y, c1, m1, c2, m2);
#else
    const std::uint64_t w = detail::mot_voisins(x, y);
    m1 = detail::directions_de_couleur(w, c1);
    m2 = detail::directions_de_couleur(w, c2);
#endif
}

}  // namespace fm
