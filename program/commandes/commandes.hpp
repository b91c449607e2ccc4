#pragma once
// The subcommands that run no colony: `fourmiliere summary`, `fourmiliere
// parameters`.
#include <string>

namespace fm {

// `fourmiliere summary TABLE.csv ... [--out FILE]`: the summary of tables an
// experiment made (its parts, merged or not); argv[0] is "summary".
int executer_resume(int argc, const char* const* argv);

// `fourmiliere parameters`: the colony's parameters, each with its default,
// its range and one line of meaning, and why the ranges are what they are;
// argv[0] is "parameters".
int executer_parametres(int argc, const char* const* argv);

// That listing.
std::string liste_parametres();

}  // namespace fm
