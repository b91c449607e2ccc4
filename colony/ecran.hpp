#pragma once
// The world on the graphics screen: the scene, and the ants moving over it.
#include <cstdint>

#include "colony/couleurs.hpp"

namespace fm {

void init_ecran();
void affiche_fourmi(std::int16_t j);
void gestion_obstacle();

}  // namespace fm
