#pragma once
// What a pixel is: the colour codes of the world on the graphics screen. The
// rules read them and the displays name them, so they are written once here,
// under both.
#include <cstdint>

namespace fm {

constexpr std::int16_t SOL = 0;
constexpr std::int16_t MUR = 4;
constexpr std::int16_t NOURRITURE = 6;
constexpr std::int16_t NID = 8;
constexpr std::int16_t FOURMI = 15;

}  // namespace fm
