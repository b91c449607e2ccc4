#pragma once
// What a run reads besides the command line: the replay file, and whether
// standard input speaks.
#include <optional>
#include <string>

#include "program/rejeu/rejeu.hpp"

namespace fm {

// The replay file named by --replay, read and checked; nothing, with the
// line that says why, when it cannot be replayed.
std::optional<Rejeu> lire_fichier_rejeu(const std::string& chemin, std::string& erreur);

// What standard input gives: nothing but blanks, what begins as a number,
// or other bytes. A terminal is not read; a pipe still open is given a
// moment to speak, not waited for.
enum class Entree { muette, nombre, autre };
Entree entree_parle();

}  // namespace fm
