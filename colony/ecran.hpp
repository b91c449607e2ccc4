#pragma once
// The world on the graphics screen: the scene, and the ants moving over it.
#include <cstdint>

#include "platform/couleurs.hpp"

namespace fm {

void init_ecran();
void affiche_fourmi(std::int16_t j);
// affiche_fourmi as the rule reads it, every pixel through _getpixel and
// _setpixel and their bounds checks; affiche_fourmi itself reads the pixels
// straight when the ant is inside the screen.
void affiche_fourmi_bornee(std::int16_t j);
void gestion_obstacle();

}  // namespace fm
