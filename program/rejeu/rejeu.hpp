#pragma once
// A kept run: what replays it exactly (the seed, the number of ants, the keys
// the colony's keyboard received and where, how the run ended), as a small
// text file of its own:
//
//   fourmiliere-replay 1
//   seed 7
//   ants 25
//   set rest 10          each parameter that differs from its default, in
//   set exchange off     the order of the parameters' table
//   world 5e0c2d1a       a world of the user's: the CRC-32 of its colour codes
//   key 3:5:a            the --keys notation: cycle:slot:key
//   key 3:6:\x0d         a key that is no printable character, in hex
//   change 3 rest 20     at the end of cycle 3, rest takes 20 (--change)
//   paint 3 10 20 5 5 4  and the rectangle X Y W H is painted 4 (--paint);
//                        the edits in the order they act, each after the
//                        keys of its cycle (cycle 0: before the first cycle)
//   end stop 40          stop, cycles or closed, and the last cycle; a window
//                        closed while slot S waited in step mode: closed C:S;
//                        a key script that ran out there: script C:S;
//                        signal N (128 + N its status) and where: C once
//                        cycle C was over, C:S just before the poll of slot
//                        S, C:S wait while slot S waited in step mode;
//                        lost C:S (or C:S wait): the display was lost or
//                        the window destroyed from outside there (status 1)
//   check 1c291ca3       CRC-32 of all the lines above
//
// The check makes any damage to the file show, so that a damaged file is
// refused rather than replayed as another run. A run of the colony's own
// model has neither set nor world lines: its file is as it always was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colony/parametres.hpp"
#include "platform/script_touches.hpp"
#include "simulation/modifications.hpp"

namespace fm {

// Stop key, --cycles, window closed, a signal, a key script run out at a
// step-mode wait, the display lost.
enum class FinRejeu { arret, cycles, fermeture, signal, script, perdue };

struct Rejeu {
    unsigned short graine = 0;
    int fourmis = 1;
    Parametres parametres_depart = PARAMETRES_DEFAUT;
    std::optional<std::uint32_t> somme_monde;  // the world's check (somme_monde); none: the colony's scene
    std::vector<ToucheScript> touches;  // in (cycle, slot) order, slots 1 ... fourmis + 1
    std::vector<Modification> modifications;  // in the order they act, cycles 0 ... `cycle`
    FinRejeu fin = FinRejeu::cycles;
    std::int64_t cycle = 1;  // the last cycle of the run
    // Closed, or the script ran out, while this slot of `cycle` waited in
    // step mode; 0: at the end of `cycle`. For a signal or the display
    // lost, the slot before whose poll it ended the run, or at whose wait
    // when `attente`.
    int case_fourmi = 0;
    int signal = 0;        // the signal that ended the run
    bool attente = false;

    bool operator==(const Rejeu&) const = default;
};

// The check of a world's colour codes, as the replay file holds it.
std::uint32_t somme_monde(const std::vector<std::uint8_t>& codes);

// The text of a replay file.
std::string texte_rejeu(const Rejeu& r);

// Reads a replay file's text; nothing, with one line in `erreur` that says
// what is wrong (and where), when it is not a whole, sound replay.
std::optional<Rejeu> lire_rejeu(std::string_view texte, std::string& erreur);

// Where a key that arrived after `poll` polls stands in a run of `fourmis`
// ants whose last cycle is `dernier_cycle`: before the poll of slot S of
// cycle C; a key that came after the last poll of the run is written as
// slot fourmis + 1 of its last cycle.
ToucheScript position_touche(std::uint64_t poll, int code, int fourmis, std::int64_t dernier_cycle);

}  // namespace fm
