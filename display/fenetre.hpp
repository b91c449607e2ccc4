#pragma once
// The window that stands for the PC's screen and keyboard.
#include <memory>
#include <optional>
#include <string>

#include "platform/affichage.hpp"

namespace fm {

struct ReglagesFenetre {
    int vitesse = 200;              // cycles a second; 0: as fast as computed
    std::optional<int> echelle;     // window pixels per screen pixel; default: largest that fits
    bool clavier_vers_colonie = true;  // false: keys typed only pace and end the run (a replay)
    bool panneau = false;           // the panel beside the world from the start (F2 switches it)
    std::optional<int> fourmis;     // typed at the first run's number screen, as if by the user
    bool en_pause = false;          // each run held before its first cycle, until go
};

// The window, or nothing when no display can be opened; `erreur` then says
// why, and `reglage_refuse` is set when it is the settings that do not fit
// the display (a scale too large for it).
std::unique_ptr<Affichage> ouvrir_fenetre(const ReglagesFenetre& reglages, std::string& erreur,
                                          bool& reglage_refuse);

}  // namespace fm
