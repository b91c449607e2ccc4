#pragma once
// What a run reads besides the command line: the replay file, and whether
// standard input speaks.
#include <optional>
#include <string>

#include "program/rejeu.hpp"

namespace fm {

// The replay file named by --replay, read and checked; nothing, with the
// line that says why, when it cannot be replayed.
std::optional<Rejeu> lire_fichier_rejeu(const std::string& chemin, std::string& erreur);

// Whether standard input gives anything but blanks. A terminal is not read;
// a pipe still open is given a moment to speak, not waited for.
bool entree_parle();

}  // namespace fm
