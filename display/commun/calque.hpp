#pragma once
// What is drawn over the world for people, never into the raster: the ants
// in the colour of their state, a ring round the selected ant and a marker on
// its destination, the mark of the ant a step-mode wait holds up. No SDL
// here.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/figures.hpp"

namespace fm {

// The colour code an ant is shown in, by state, when the ants are coloured.
std::uint8_t couleur_etat(EtatFourmi e);
// The state's name, as the column of the statistics file.
const char* nom_etat(EtatFourmi e);
// The state in words, as the plots name it.
const char* mot_etat(EtatFourmi e);

// The ring round a selected ant and the marker on its destination, as
// offsets from their centre.
const std::vector<std::pair<int, int>>& points_anneau();
const std::vector<std::pair<int, int>>& points_marque();
constexpr std::uint8_t COULEUR_SELECTION = 14;

// The mark of the ant a step-mode wait holds up: a square ring RAYON_MARQUE
// screen pixels around it, in yellow, a colour the world never has.
constexpr int RAYON_MARQUE = 2;
constexpr std::uint8_t COULEUR_MARQUE = 14;

// Over `image_monde`, a copy of the raster whose rows are `pas` codes apart: with
// `couleurs_etat`, each of the `nombre` ants whose pixel is an ant's (colour
// FOURMI) in that colour; then, for the selected ant (`selection`: its row, num 0
// for none), the ring and the marker, cut at the world's edges.
void dessiner_calque(std::uint8_t* image_monde, int pas, int nombre, bool couleurs_etat, const LigneFourmi& selection);

}  // namespace fm
