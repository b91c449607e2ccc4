#pragma once
// Labels of a figure set where none lies on another: each placed in the
// canvas's own units (pixels of a canvas 1000 wide), the size of its text
// reckoned for the largest the terminals draw it (the PDF's, whose inch is
// 72 points for 100 of the canvas), so that a place free here is free in
// every picture.
#include <optional>
#include <string>
#include <vector>

namespace fm {

// A rectangle of the canvas, y going up from its bottom.
struct Boite {
    double gauche = 0, bas = 0, droite = 0, haut = 0;
    bool touche(const Boite& b) const { return gauche < b.droite && b.gauche < droite && bas < b.haut && b.bas < haut; }
};

// The box of a text of `lettres` characters in a font of `points`, centred on (x, y).
Boite boite_texte(double x, double y, std::size_t lettres, double points);

// Places a label of `lettres` characters near (x, y) within `cadre`: above
// the point first, one line higher at each try, then below it, slid
// sideways to stay within the frame; never on a box of `prises`, to which
// the one it takes is added. Nothing when the frame holds no free place.
std::optional<Boite> placer_etiquette(double x, double y, std::size_t lettres, double points, const Boite& cadre,
                                      std::vector<Boite>& prises);

}  // namespace fm
