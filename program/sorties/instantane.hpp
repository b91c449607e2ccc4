#pragma once
// The outputs of a run: the graphics screen as a PNG, the ants as a table.
#include <cstdint>
#include <cstdio>
#include <string>

namespace fm {

// 640 x 480, 8-bit palette; each pixel's value is its colour code.
bool ecrire_png(std::FILE* f);
// The same, each pixel `zoom` x `zoom` (1 ... 8): 640 zoom x 480 zoom.
bool ecrire_png_agrandi(std::FILE* f, int zoom);

// `largeur` x `hauteur` colour codes, row by row, 8-bit palette.
bool ecrire_png_codes(std::FILE* f, const std::uint8_t* codes, int largeur, int hauteur);

// Tab-separated: header, then one line per ant 1 ... nb_fourmi.
std::string texte_fourmis();

}  // namespace fm
