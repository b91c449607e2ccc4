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

// What gnuplot is given for a picture: its script, its data files (name,
// content) and the picture the script leaves.
struct ScriptTrace {
    std::string script, image;
    std::vector<std::pair<std::string, std::string>> fichiers;
};

// The picture of the cycles until each threshold, as the script that draws
// it: `rangees` are the table's rows as fields, `entete` its header's;
// nothing, with the reason in `erreur`, when the table cannot give it.
std::optional<ScriptTrace> script_experience(const std::string& chemin, const std::vector<std::string>& entete,
                                             const std::vector<std::vector<std::string>>& rangees,
                                             const ReglagesTrace& r, std::string& erreur);
// That picture drawn. False with the reason in `erreur` when it could not be made.
bool tracer_experience(const std::string& chemin, const std::vector<std::string>& entete,
                       const std::vector<std::vector<std::string>>& rangees, const ReglagesTrace& r,
                       std::string& erreur);

// One run's food left over the cycles, and the setting it belongs to (its
// columns before `end` but the seed, as the summary groups them).
struct SerieNourriture {
    std::string reglage;
    std::vector<std::pair<std::int64_t, std::int64_t>> points;  // cycle, food pixels left
    std::int64_t depart = 0;  // its start food; 0: not known
};

// The picture of the food left, in pixels, or with `part` as a percent of
// each run's start food (the runs whose start food is not known left out),
// so that runs of other crumbs or worlds compare.
ScriptTrace script_nourriture(const std::string& chemin, const std::vector<SerieNourriture>& series, bool part);
bool tracer_nourriture(const std::string& chemin, const std::vector<SerieNourriture>& series, bool part,
                       std::string& erreur);

// The start food of each row of a table (`entete` and the rows, line ends
// included): its start_food, or without that column the food left at its
// end and the food eaten; 0 for a row without its figures.
std::vector<std::int64_t> nourriture_depart(const std::string& entete, const std::vector<std::string>& lignes);

// Each run's food left, read from its statistics file in `dossier`; its
// setting named by the columns that vary among `courses`, its start food
// that of `departs` at its place (when given).
std::vector<SerieNourriture> series_nourriture(const std::vector<Course>& courses, const std::string& dossier,
                                               const std::vector<std::int64_t>& departs = {});

}  // namespace fm
