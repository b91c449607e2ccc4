#pragma once
// What a pixel is: the colour codes of the world on the graphics screen.
#include <cstdint>

#include "platform/plateforme.hpp"

namespace fm {

constexpr std::int16_t SOL = 0;
constexpr std::int16_t MUR = 4;
constexpr std::int16_t NOURRITURE = 6;
constexpr std::int16_t NID = 8;
constexpr std::int16_t FOURMI = 15;

// The platform keeps, tile by tile, the count of the colour the smell follows.
static_assert(NOURRITURE == COULEUR_SUIVIE, "the platform counts the food pixels");

}  // namespace fm
