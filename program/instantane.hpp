#pragma once
// The outputs of a run: the graphics screen as a PNG, the ants as a table.
#include <cstdio>
#include <string>

namespace fm {

// The standard 16-colour palette, RGB.
extern const unsigned char palette_rgb[16][3];

// 640 x 480, 8-bit palette; each pixel's value is its colour code.
bool ecrire_png(std::FILE* f);

// Tab-separated: header, then one line per ant 1 ... nb_fourmi.
std::string texte_fourmis();

// Writes through `ecrire` to a file beside `chemin`, then renames it into
// place, so that a failed write never leaves a half-written file; "-" is the
// standard output. On failure `erreur` says why.
bool ecrire_sur(const std::string& chemin, bool (*ecrire)(std::FILE*), std::string& erreur);

}  // namespace fm
