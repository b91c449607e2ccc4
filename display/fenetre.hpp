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
};

// The window, or nothing when no display can be opened; `erreur` then says why.
std::unique_ptr<Affichage> ouvrir_fenetre(const ReglagesFenetre& reglages, std::string& erreur);

}  // namespace fm
