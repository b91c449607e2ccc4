#pragma once
// The display of the browser page: a canvas for the screens, the page's keys
// for the keyboard, a status line with the facts of the run, and the link
// that replays it. Built only by Emscripten.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/commun/clavier.hpp"
#include "display/sans_affichage.hpp"
#include "platform/affichage.hpp"

namespace fm {

struct ReglagesPage {
    int vitesse = VITESSE_DEFAUT;           // cycles a second; 0: as fast as computed
    std::optional<std::string> ligne;       // the number of ants the address gives
    std::vector<ToucheScript> script;       // the keys the address gives
    std::optional<unsigned short> graine;   // the address's seed; none: the clock's
    std::int64_t cycles = 0;                // the address's last cycle; 0: none
    bool vitesse_donnee = false;            // the address gave the pace (the link gives it again)
    // A replay: its keys alone reach the colony; closed at (cycle, slot) as
    // its window was, when it was.
    bool rejeu = false;
    std::optional<std::pair<std::int64_t, int>> fermeture;
};

std::unique_ptr<Affichage> ouvrir_page(const ReglagesPage& reglages);

// The address's part that gives a run: seed, ants, the parameters that
// differ from their defaults (FaitsCourse::parametres, each NAME=VALUE),
// cycles, speed and keys (the keys encoded for an address).
std::string requete_course(unsigned int graine, int fourmis, std::int64_t cycles, std::optional<int> vitesse,
                           const std::vector<ToucheScript>& touches, std::string_view parametres = {});

// Tells the page that the program has ended with `statut`, and why when
// `message` is not empty.
void page_finie(int statut, const std::string& message);

}  // namespace fm
