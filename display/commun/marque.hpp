#pragma once
// The mark of the ant a step-mode wait holds up, drawn over a picture of
// colour codes for people (never into the raster): a square ring
// RAYON_MARQUE world pixels around it, in COULEUR_MARQUE (calque.hpp). No
// SDL and no browser here.
#include <cstdint>

namespace fm {

// Over `image`, whose rows are `pas` codes apart and which holds the world
// from its column 0, around world pixel (x, y), cut at the world's edges;
// nothing for a pixel off the world.
void dessiner_marque(std::uint8_t* image, int pas, int x, int y);

}  // namespace fm
