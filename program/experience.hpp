#pragma once
// `fourmiliere experiment`: a sweep of headless runs on every core, one CSV
// row per run; its parts spread over machines, and merged back.
#include <string>

#include "program/options.hpp"

namespace fm {

// The name this program gives itself in the commands of --list: as it was
// typed when found on the PATH, its absolute path otherwise.
extern std::string nom_programme;

// Returns the exit status: 0 done, 1 an output or a table that failed,
// 128 + the signal when stopped by one.
int executer_experience(const OptionsExperience& e);

}  // namespace fm
