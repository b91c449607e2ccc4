#pragma once
// What the window draws over the picture for people, as cells of text: the
// help (F1) and the question before a new run. It goes over the presentation
// only, never into the raster. No SDL here.
#include <string_view>
#include <cstdint>
#include <vector>

#include "platform/plateforme.hpp"

namespace fm {

// Rows of cells of 8 x 16 screen pixels, all of one length.
using Cellules = std::vector<std::vector<Cellule>>;

// The keys of the colony and of the window, the model of the run when it is
// not the colony's own (FaitsCourse's parameters, NAME=VALUE separated by
// blanks, and world), and the colours of the world; in a replay (`rejeu`),
// how to take it over.
Cellules cellules_aide(std::string_view parametres_hors_defaut = {}, std::string_view nom_monde = {}, bool rejeu = false);

// The question asked by F12 before the run is left.
Cellules cellules_question();

// What the keys do once the run has ended, at cycle `cycle`: of a replay, or
// of a run that keeps its timeline (`chronologie`).
Cellules cellules_fin(std::int64_t cycle, bool rejeu = false, bool chronologie = false);

}  // namespace fm
