#pragma once
// The world on the graphics screen: the scene, and the ants moving over it.
#include <cstdint>
#include <vector>

#include "platform/couleurs.hpp"
#include "platform/globales.hpp"
#include "platform/plateforme.hpp"

namespace fm {

// A rectangle of the screen, bounds included.
struct Zone {
    int x1, y1, x2, y2;
    constexpr bool contient(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// A food block of the scene: text cells of the graphics screen filled with
// full blocks in the food colour.
struct BlocNourriture {
    int ligne, colonne;    // its top-left cell, counted from 1
    int lignes, colonnes;  // its size in cells
    constexpr Zone pixels() const {
        return {(colonne - 1) * LARGEUR_CELLULE, (ligne - 1) * HAUTEUR_CELLULE,
                (colonne - 1 + colonnes) * LARGEUR_CELLULE - 1, (ligne - 1 + lignes) * HAUTEUR_CELLULE - 1};
    }
};
// The scene's two blocks, the small one drawn first.
inline constexpr BlocNourriture PETIT_BLOC_SCENE{10, 27, 1, 3};
inline constexpr BlocNourriture GRAND_BLOC_SCENE{7, 65, 3, 5};

// The scene's part of the colony's state (see etat.hpp).
#define FM_ETAT_ECRAN(X)                                                                        \
    /* A world drawn by the user: LARGEUR x HAUTEUR colour codes, row by row, the scene         \
       instead of the frame, the blocks and the ring (empty: the colony's own scene). Set       \
       before start-up, never changed by a run. */                                              \
    X(std::vector<std::uint8_t>, monde, , , cadre)
FM_ETAT_ECRAN(FM_DECLARER)

void init_ecran();
void affiche_fourmi(std::int16_t j);
// affiche_fourmi as the rule reads it, every pixel through _getpixel and
// _setpixel and their bounds checks; affiche_fourmi itself reads the pixels
// straight when the ant is inside the screen.
void affiche_fourmi_bornee(std::int16_t j);
void gestion_obstacle();

}  // namespace fm
