#pragma once
// The text screen's font: a glyph the size of a cell (LARGEUR_CELLULE x
// HAUTEUR_CELLULE) for each of the 256 bytes of code page 437, from GNU
// Unifont, turned into this table at build time. Row r of glyph c is
// police_cp437[c][r]; its high bit is the leftmost pixel.
#include "platform/plateforme.hpp"

namespace fm {

extern const unsigned char police_cp437[256][HAUTEUR_CELLULE];

// The PC's text cursor is drawn in scan lines 13 and 14 of its cell.
constexpr int CURSEUR_HAUT = 13;
constexpr int CURSEUR_BAS = 14;

// Row `r` of the cell of byte `c`, its high bit the leftmost pixel, with the
// text cursor over it when `curseur` (the cursor takes the colour of the
// character under it).
inline unsigned rangee_cellule(unsigned char c, int r, bool curseur) {
    return curseur && r >= CURSEUR_HAUT && r <= CURSEUR_BAS ? 0xFFu : police_cp437[c][r];
}

}  // namespace fm
