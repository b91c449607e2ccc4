#pragma once
// The picture of a sweep: the cycles at which half and nine tenths of the
// food were gone against the number of ants, one point per run and the
// median per number of ants, drawn by gnuplot.
#include <string>
#include <vector>

namespace fm {

// `rangees` are the table's rows as fields, `entete` its header's. False
// with the reason in `erreur` when the picture could not be made.
bool tracer_experience(const std::string& chemin, const std::vector<std::string>& entete,
                       const std::vector<std::vector<std::string>>& rangees, std::string& erreur);

}  // namespace fm
