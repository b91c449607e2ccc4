#pragma once
// The pictures of a sweep, drawn by gnuplot (PNG, SVG or PDF by the file's
// extension), from the same statistics as its summary:
// - the cycles until each threshold of food is gone, against one varied
//   column (the number of ants by default, or any parameter), one line per
//   setting of the other varied columns: the median, the band between the
//   quartiles, and the number of runs that never got there, counted at
//   their last cycle (a median that is only a lower bound drawn open);
// - the food left over the cycles, the median and the quartiles of each
//   setting, from the runs' statistics files.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "program/plan/experience_plan.hpp"

namespace fm {

struct ReglagesTrace {
    std::optional<std::string> x;  // the column on the x axis; none: ants, or the first varied
    // "x", "y", "xy" or "none"; none given: x when its values span more than
    // a factor of 10.
    std::optional<std::string> log;
};

// `rangees` are the table's rows as fields, `entete` its header's. False
// with the reason in `erreur` when the picture could not be made.
bool tracer_experience(const std::string& chemin, const std::vector<std::string>& entete,
                       const std::vector<std::vector<std::string>>& rangees, const ReglagesTrace& r,
                       std::string& erreur);

// One run's food left over the cycles, and the setting it belongs to (its
// columns before `end` but the seed, as the summary groups them).
struct SerieNourriture {
    std::string reglage;
    std::vector<std::pair<std::int64_t, std::int64_t>> points;  // cycle, food pixels left
};

bool tracer_nourriture(const std::string& chemin, const std::vector<SerieNourriture>& series, std::string& erreur);

// Each run's food left, read from its statistics file in `dossier`; its
// setting named by the columns that vary among `courses`.
std::vector<SerieNourriture> series_nourriture(const std::vector<Course>& courses, const std::string& dossier);

}  // namespace fm
