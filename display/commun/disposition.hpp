#pragma once
// Where the picture goes in the window's inside: the largest whole scale
// that fits, centred, black around. No SDL here.
#include <algorithm>

#include "platform/plateforme.hpp"

namespace fm {

struct Disposition {
    int echelle = 1;   // window pixels per screen pixel
    int x = 0, y = 0;  // the top left corner of the 640 x 480 world, in window pixels
    int x_cote = 0;    // where a side area to the right of the world begins

    friend constexpr bool operator==(const Disposition&, const Disposition&) = default;
};

// In a window whose inside is `largeur` x `hauteur`, the world and, to its
// right, a side area `cote` screen pixels wide (0: none), together at the
// largest whole scale that fits (1 when nothing fits: the picture is then
// cut at the right and the bottom), centred. The text screen, 640 x 400,
// is centred in the world's place, as the same monitor showed both.
constexpr Disposition disposer(int largeur, int hauteur, int cote = 0) {
    Disposition d;
    d.echelle = std::max(1, std::min(largeur / (LARGEUR + cote), hauteur / HAUTEUR));
    d.x = std::max(0, (largeur - (LARGEUR + cote) * d.echelle) / 2);
    d.y = std::max(0, (hauteur - HAUTEUR * d.echelle) / 2);
    d.x_cote = d.x + LARGEUR * d.echelle;
    return d;
}

// The largest whole scale at which the world, with a side area `cote`
// screen pixels wide, fits in `largeur` x `hauteur` (0 when even scale 1
// does not).
constexpr int echelle_qui_tient(int largeur, int hauteur, int cote = 0) {
    return std::max(0, std::min(largeur / (LARGEUR + cote), hauteur / HAUTEUR));
}

// How far the text screen is from the top of the world's place, in screen pixels.
constexpr int MARGE_TEXTE = (HAUTEUR - HAUTEUR_CELLULE * LIGNES_TEXTE) / 2;

}  // namespace fm
