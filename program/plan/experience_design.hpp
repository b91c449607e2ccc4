#pragma once
// The designs of a sweep beyond the full grid: one parameter at a time, a
// sample of a space (at random, or a Latin hypercube), and Morris's
// elementary effects; each a list of settings of the parameters, crossed
// with the numbers of ants, the worlds and the seeds as the grid is. A pure
// function of its options: the same settings on every machine.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/plan/experience_plan.hpp"

namespace fm {

// One of Morris's trajectories: k + 1 settings, each after the first the one
// before with one parameter moved by a step of the levels' grid.
struct Trajectoire {
    std::vector<std::vector<std::int16_t>> points;  // in the order of the axes
    std::vector<std::size_t> bouge;                 // the axis moved at step m (from point m to m + 1)
    std::vector<int> sens;                          // +1 up, -1 down
};

// The settings of a design over `axes` (the parameters of the table, in its
// order): sorted and each once, the order of the rows. `plages` for the
// samples and Morris (in the axes' order), `valeurs` of each axis for OAT;
// `graine` the samples' own; `niveaux` Morris's levels. Nothing, with why,
// when the design cannot be made (a Latin hypercube of more settings than a
// range has values, ...). For Morris, `trajectoires` receives them.
std::optional<std::vector<std::vector<std::int16_t>>> points_design(
    const Design& d, const std::vector<AxeParametre>& axes, const std::vector<Plage>& plages, std::uint64_t graine,
    std::int64_t niveaux, std::vector<Trajectoire>* trajectoires, std::string& erreur);

// Morris's statistics of each figure of the table (its text) for each
// parameter: the elementary effects (the change of the figure's mean over
// the seeds, per step of the parameter's range taken as 1), their mean μ,
// the mean of their sizes μ* and their standard deviation σ, as CSV:
// parameter,figure,effects,mu_star,mu,sigma. A time never reached counts
// at the run's last cycle.
std::string effets_morris(const std::string& table, const std::vector<AxeParametre>& axes,
                          const std::vector<Trajectoire>& trajectoires, std::int64_t niveaux);

// μ* against σ for each time-to-threshold figure, by gnuplot (.png, .svg, .pdf).
// Its script (the names of the parameters set where none lies on another)
// and data files, as gnuplot is given them.
struct ScriptMorris {
    std::string script;
    std::vector<std::pair<std::string, std::string>> fichiers;
};
ScriptMorris script_morris(const std::string& chemin, const std::string& effets);
bool tracer_morris(const std::string& chemin, const std::string& effets, std::string& erreur);

}  // namespace fm
