#pragma once
// The model a run is given besides its ants, seed and keys: the colony's
// parameters set by name (--set NAME=VALUE) and the user's world (--world),
// read and checked before anything runs, then put in the colony by the run
// after its reset.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colony/parametres.hpp"
#include "simulation/modifications.hpp"

namespace fm {

// One parameter given a value.
struct Reglage {
    const DescriptionParametre* parametre = nullptr;
    std::int16_t valeur = 0;
    bool operator==(const Reglage&) const = default;
};

// The place of `d` in the table, which orders the parameters everywhere.
std::size_t rang_parametre(const DescriptionParametre* d);

// NAME=VALUE added to `reglages`, kept in the table's order; false with the
// one line that names the problem (unknown, out of range, set twice).
bool ajouter_reglage(std::string_view affectation, std::vector<Reglage>& reglages, std::string& erreur);

// The defaults with `reglages` over them.
Parametres parametres_de(const std::vector<Reglage>& reglages);

// "C:NAME=VALUE" (--change): the parameter takes VALUE at the end of cycle
// C, from 1 to CYCLE_MAX; nothing, with the one line that says why (the
// parameter's own refusal as --set gives it, a cycle out of range, a
// parameter read only at the start).
std::optional<Modification> lire_changement(std::string_view texte, std::string& erreur);
// "C:X,Y,W,H:COLOUR" (--paint); the same.
std::optional<Modification> lire_peinture(std::string_view texte, std::string& erreur);

// A user's world, read and checked: its colour codes and their check, which
// the replay file holds.
struct Monde {
    std::string chemin;  // as given
    std::vector<std::uint8_t> codes;
    std::uint32_t somme = 0;
};

// The world in the picture `chemin`; nothing, with the one line that says
// why (the first offending pixel and its colour), when it is not one.
std::optional<Monde> charger_monde(const std::string& chemin, std::string& erreur);

// The name a title gives the world: the file's, cut short if long.
std::string nom_monde(const std::string& chemin);

// The model of the run about to start, put in the colony (its parameters,
// its scene: `monde_demande`, or the colony's own when null) and named for the
// displays (modele_course). Called after the reset, before start-up.
void appliquer_modele(const Parametres& p, const Monde* monde_demande);

}  // namespace fm
