#pragma once
// The one way the program writes a file.
#include <cstdio>
#include <string>

namespace fm {

// Writes through `ecrire` to a file beside `chemin`, then renames it into
// place, so that a failed write never leaves a half-written file; "-" is the
// standard output. On failure `erreur` says why.
bool ecrire_sur(const std::string& chemin, bool (*ecrire)(std::FILE*), std::string& erreur);

}  // namespace fm
