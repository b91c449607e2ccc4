#pragma once
// The link of the page's run: the keys of the run as a script, the address's
// and those typed on the page, each where it reached the colony, so that the
// link replays the run; and the address's part that gives a run or a replay.
// Plain C++: the page shows what this gives.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/sans_affichage.hpp"
#include "platform/affichage.hpp"

namespace fm {

class LienCourse {
public:
    // `script`: the address's keys.
    explicit LienCourse(std::vector<ToucheScript> script = {});

    // Key `code` handed on to the colony now, `f` the facts of the run,
    // `case_attendue` the slot a step-mode wait holds up (0: none): it is
    // written where it would have to wait in a script to reach the colony at
    // the same point.
    void noter(int code, const FaitsCourse& f, int case_attendue);

    // Both scripts in one, in the order of the polls, for a run of
    // `nombre_fourmis` ants.
    std::vector<ToucheScript> touches(std::int64_t nombre_fourmis) const;

    // False once a key no script can hold was typed.
    bool complet() const { return complet_; }
    // Grows with every key noted: the link changes only then.
    std::size_t version() const { return tapees_.size() + (complet_ ? 0 : 1); }

private:
    std::vector<ToucheScript> script_;
    std::vector<ToucheScript> tapees_;
    bool complet_ = true;
};

// The longest link the page puts in the address bar: longer, an address is
// cut or refused on its way to another tab or another person.
constexpr std::size_t LONGUEUR_LIEN_MAX = 65536;
// What the address bar holds instead when the run's link would be longer: an
// address that gives no run and says why, never one of another run.
inline constexpr const char* MARQUE_TROP_LONG = "too-long";

// A value as an address carries it: letters, digits and - _ . ~ : * as they
// are, every other byte %HH.
std::string encoder_adresse(std::string_view valeur);

// The address's part that gives a run: seed, ants (when known), the
// parameters that differ from their defaults (FaitsCourse::parametres_hors_defaut, each
// NAME=VALUE), the changes and paints (FaitsCourse::modifications, each
// change=... or paint=..., in their order), cycles, speed and keys.
std::string requete_course(std::optional<unsigned int> graine, int fourmis, std::int64_t cycles,
                           std::optional<int> vitesse, const std::vector<ToucheScript>& touches,
                           std::string_view parametres_hors_defaut = {}, std::string_view modifications = {});

// The address's part that gives a replay: its file's text, and the pace.
std::string requete_rejeu(std::string_view texte, std::optional<int> vitesse);

}  // namespace fm
