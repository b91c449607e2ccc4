#pragma once
// `fourmiliere experiment`: a sweep of headless runs on every core, one CSV
// row per run; its parts spread over machines, and merged back.
#include <string>

#include "program/options/options.hpp"

namespace fm {

// The name this program gives itself in the commands of --list: as it was
// typed when found on the PATH, its absolute path otherwise.
extern std::string nom_programme;

// Returns the exit status: 0 done, 1 an output or a table that failed,
// 128 + the signal when stopped by one.
int executer_experience(const OptionsExperience& e);

// `fourmiliere experiment PLAN.toml [--jobs N] [--resume] [--timings]`: the
// experiment that file describes (docs/experiments.md), each of its named
// experiments a table beside the plan's, the plan's table their union.
int executer_plan(const std::string& chemin, int argc, const char* const* argv);

}  // namespace fm
