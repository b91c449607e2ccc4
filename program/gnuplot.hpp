#pragma once
// Pictures drawn by gnuplot, for the plot of a run and of an experiment.
#include <string>
#include <utility>
#include <vector>

namespace fm {

// Writes `fichiers` (name, content) and the script `trace.gp` into a private
// temporary folder, runs gnuplot there on the script (no shell: nothing the
// user typed reaches its command line, and the script names only the files of
// that folder), then writes the picture it left as `image` to `chemin`
// through the program's safe write path. The folder is removed afterwards.
// On failure, false, and `erreur` says why.
bool tracer_gnuplot(const std::string& chemin, const std::vector<std::pair<std::string, std::string>>& fichiers,
                    const std::string& script, const std::string& image, std::string& erreur);

}  // namespace fm
