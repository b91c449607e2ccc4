#pragma once
// The program's entry: the subcommand its command line names, or a run.

#include <vector>

#include "program/options/options.hpp"

namespace fm {

// Every subcommand, in the order the manual gives them.
const std::vector<SousCommande>& sous_commandes();

// The program entry, argv included; returns the exit status.
int principal(int argc, const char* const* argv);

}  // namespace fm
