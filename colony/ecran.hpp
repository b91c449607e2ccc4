#pragma once
// The world on the graphics screen: the scene, and the ants moving over it.
#include <cstdint>

namespace fm {

// Colour codes: what a pixel is.
constexpr std::int16_t SOL = 0;
constexpr std::int16_t MUR = 4;
constexpr std::int16_t NOURRITURE = 6;
constexpr std::int16_t NID = 8;
constexpr std::int16_t FOURMI = 15;

void init_ecran();
void affiche_fourmi(std::int16_t j);
void gestion_obstacle();

}  // namespace fm
