#pragma once
// The page's address: the run its query gives (seed, ants, cycles, pace, keys,
// or a replay's text), read from the query as the browser sends it, still
// %-encoded. A plain function of the text, so that every address is judged
// the same way, NUL bytes, names given twice and unknown names included.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script_touches.hpp"
#include "program/rejeu/modele.hpp"
#include "program/rejeu/rejeu.hpp"

namespace fm {

struct DemandeAdresse {
    std::optional<unsigned short> graine;   // seed; none: the clock's
    std::optional<std::string> fourmis;     // ants, as if typed on the text screen
    std::int64_t cycles = 0;                // cycles; 0: none
    std::optional<int> vitesse;             // speed, cycles a second (0: unpaced)
    bool en_pause = false;                  // paused: each run held before its first cycle, as --paused
    std::vector<ToucheScript> touches;      // keys
    std::optional<Rejeu> rejeu;             // replay: a kept run's file, whole
    std::string texte_rejeu;                // ... and its text
    std::vector<Reglage> reglages;          // the colony's parameters, by their names
    std::vector<Modification> modifications;  // change and paint, as --change and --paint, in their order
};

// The names an address takes, as the page's help lists them, besides the
// colony's parameters (fourmiliere parameters), which it takes by their names.
// change and paint may come many times, as their options (--change, --paint);
// paused takes no value (or on, off), as the window's flag.
inline constexpr std::string_view NOMS_ADRESSE[] = {"seed",   "ants",   "cycles", "speed", "keys",
                                                    "replay", "change", "paint",  "paused"};

// `requete`: what follows the '?' (the '?' itself allowed), pairs name=value
// joined by '&', '+' for a blank and %HH for any byte. Nothing, with one
// line in `erreur` that names the value and says why, when it cannot give a
// run.
std::optional<DemandeAdresse> lire_adresse(std::string_view requete, std::string& erreur);

}  // namespace fm
