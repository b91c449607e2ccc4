#pragma once
// What the program makes for a moment (the temporary file beside an output,
// gnuplot's private folder) is named after the process that made it, so that
// what a process killed by SIGKILL left behind is known as such later and
// removed by the next run, never what a live process is still writing:
//
//   .fourmiliere-k3Zq-12345-AbC9xY     PREFIX, the machine, the process, its own part
//
// An entry is stale when its name is of that form with this machine's tag,
// it belongs to this user, and the process it names is gone, or is a process
// that started after the entry was last written (its number taken again).
#include <cstdint>
#include <string>
#include <vector>

namespace fm {

// A name of that form for this process; `hasard` gives its own part.
std::string nom_provisoire(const char* prefixe, std::uint64_t hasard);

// Removes the stale entries named with `prefixe` in the folder `dossier` (a
// descriptor): files, or folders with what they hold when `dossiers`.
// Returns how many were removed.
int nettoyer_restes(int dossier, const char* prefixe, bool dossiers = false);

// The same in the folder of each output path given (the folder itself for
// those that end in a slash); "-" and paths that lead nowhere are left alone.
void nettoyer_restes_des_sorties(const std::vector<std::string>& chemins);

// The prefix of the temporary files beside the outputs.
inline constexpr const char* PREFIXE_PROVISOIRE = ".fourmiliere-";

}  // namespace fm
