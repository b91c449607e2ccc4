#pragma once
// One run of the colony: its display made, start-up, the cycles, the
// outputs, the end.
#include <istream>
#include <optional>
#include <string>

#include "platform/affichage.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/rejeu/modele.hpp"
#include "program/options/options.hpp"
#include "program/rejeu/rejeu.hpp"

namespace fm {

// What a run is given besides its seed.
struct CadreCourse {
    const Options* options = nullptr;
    const Rejeu* rejeu = nullptr;       // the session it replays, if it does
    Affichage* fenetre = nullptr;       // the window it shows in; none: headless
    ResultatCourse* resultat = nullptr; // a row of a table: the run is followed
    std::istream* nombre = nullptr;     // the number of ants when --ants gives it
    const Monde* monde_demande = nullptr;  // the world of --world; none: the colony's own scene
};

// How a run ended.
struct FinCourse {
    int statut = 0;
    std::optional<NouvelleCourse> suite;  // another run asked for in the same window
    std::string echec;                    // why it failed, one line, for a row
    bool reprise = false;                 // a replay taken over in the window: another run is no replay
};

// The whole run. `graine`: the seed it is given, or none for the clock's.
FinCourse courir(const CadreCourse& cadre, std::optional<unsigned short> graine);

}  // namespace fm
