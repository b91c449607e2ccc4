#pragma once
// Where the world and the panel go in the window's inside, each at a whole
// scale of its own: the world as large as it fits with the panel beside or
// below it, the panel as large as fits there up to the world's scale; where
// nothing fits, the panel over the world's right part, never off the window.
// No SDL here.
#include <optional>
#include <utility>

#include "display/commun/panneau.hpp"

namespace fm {

enum class PlacePanneau { aucune, cote, dessous, dessus };

struct Agencement {
    int echelle = 1;   // the world's: window pixels per screen pixel
    int x = 0, y = 0;  // the world's top left corner, in window pixels
    PlacePanneau place = PlacePanneau::aucune;
    int echelle_panneau = 1;
    int xp = 0, yp = 0;  // the panel's top left corner
    // What the two need together, in window pixels: the window's size that
    // shows them with no black around.
    int largeur = LARGEUR, hauteur = HAUTEUR;

    bool panneau() const { return place != PlacePanneau::aucune; }
    friend constexpr bool operator==(const Agencement&, const Agencement&) = default;
};

// In a window whose inside is `l` x `h`: the world alone, or with the panel
// (`panneau`), at the largest whole scale up to `echelle_max` (1 ... 8) that
// fits, the panel beside it (preferred) or below it at the largest scale up
// to the world's that fits there; centred, black around. When even scale 1
// does not fit with the panel, the world at the largest scale that fits
// alone and the panel over its right part, at the window's right edge. A
// window smaller than the world at scale 1 shows its top left part.
Agencement agencer(int l, int h, bool panneau, int echelle_max = 8);

// The largest scale at which the world fits in `l` x `h` with the panel
// beside or below it at scale 1 at least (without the panel: alone); 0 when
// none does.
int echelle_avec_panneau(int l, int h, bool panneau);

// The size a window needs to show the world, and the panel if `panneau`,
// with no black around, in a display's room `libre_l` x `libre_h`.
std::pair<int, int> taille_naturelle(int libre_l, int libre_h, bool panneau, int echelle_max = 8);

// The window's inside after the panel is shown or hidden, `l` x `h` before:
// changed by as much as the size the two need with no black around changes
// (`avant` to `apres`, taille_naturelle), so that the black the user gave the
// window stays; within the room `libre_l` x `libre_h`, never below the world
// at scale 1.
std::pair<int, int> taille_apres_panneau(int l, int h, std::pair<int, int> avant, std::pair<int, int> apres,
                                         int libre_l, int libre_h);

// The screen pixel of the world under window pixel (x, y); none outside the
// world, and none on the panel where it lies over the world.
std::optional<std::pair<int, int>> pixel_sous(int x, int y, const Agencement& a);

// The pixel of the panel under window pixel (x, y), none outside it.
std::optional<std::pair<int, int>> pixel_panneau(int x, int y, const Agencement& a);

}  // namespace fm
