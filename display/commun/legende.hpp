#pragma once
// What the colony is and what its colours mean, written once for the
// window's help (aide.cpp) and the page's part about the colony: what the
// ants do, the colours of the world the ants read, the colours of their
// states (F3), the overlays' colours. No SDL, no browser here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/figures.hpp"

namespace fm {

// A colour of the world: its code in the raster, its name, what it is for an ant.
struct CouleurLegende {
    std::uint8_t code;
    const char* nom;
    const char* sens;
};
extern const CouleurLegende COULEURS_MONDE[5];

// What an ant in state `e` is doing (the panel's and the plots' word for it
// is mot_etat, its colour with F3 couleur_etat, calque.hpp).
const char* sens_etat(EtatFourmi e);

// What the ants do, paragraph by paragraph.
extern const char* const TEXTE_COLONIE[];
extern const std::size_t NOMBRE_PARAGRAPHES;

// What the overlays show, one line each: key, name, meaning.
struct Calque {
    const char* touche;
    const char* nom;
    const char* sens;
};
extern const Calque CALQUES[3];

// A parameter of the colony's rules as the page explains it (the program
// gives them: the display does not see the colony).
struct ParametreLegende {
    std::string nom, defaut, bornes, sens;
};

// The whole legend as lines of tab-separated fields, for the page to lay out:
//   p TEXT | monde CODE NAME MEANING | etat CODE NAME MEANING |
//   calque KEY NAME MEANING | parametre NAME DEFAULT RANGE MEANING
// the colours as #rrggbb of the palette.
std::string texte_legende(const std::vector<ParametreLegende>& table_parametres);

}  // namespace fm
