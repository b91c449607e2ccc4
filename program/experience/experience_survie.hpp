#pragma once
// --plot-survival P FILE: for each setting of a sweep, the share of its runs
// that have not yet seen P % of the start food gone, over the cycles
// (Kaplan-Meier), a run that never got there censored at its last cycle and
// marked there. Drawn by gnuplot on white, colour-blind-safe colours with a
// dash of their own (FILE.png, .svg or .pdf).
#include <string>
#include <utility>
#include <vector>

namespace fm {

// The curve of one setting: the cycles where it steps and its value after
// each, starting at (0, 1); the censored runs' cycles and the value there.
struct CourbeSurvie {
    std::vector<std::pair<double, double>> marches;
    std::vector<std::pair<double, double>> censures;
};
// From each run's cycle and whether it got there (false: censored there).
CourbeSurvie kaplan_meier(std::vector<std::pair<double, bool>> runs);

// The column of the threshold P in the table's header: food_P_cycle, or
// half_food_cycle (50) and nine_tenths_food_cycle (90); npos when none.
std::size_t colonne_survie(const std::vector<std::string>& entete, long long p);

bool tracer_survie(const std::string& chemin, long long p, const std::vector<std::string>& entete,
                   const std::vector<std::vector<std::string>>& rangees, std::string& erreur);

}  // namespace fm
