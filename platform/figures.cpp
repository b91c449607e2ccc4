/*
 * Counts the ants away from the nest and gives the four provider pointers empty defaults, so a
 * display can call them without a null test before a simulation sets them.
 */
#include "platform/figures.hpp"

namespace fm {

int Figures::dehors() const {
    int n = 0;
    for (int e = 0; e < NOMBRE_ETATS; ++e)
        if (e != static_cast<int>(EtatFourmi::au_nid)) n += etats[e];
    return n;
}

namespace {
Figures aucune_figure() { return {}; }
SerieFigures aucune_serie() { return {}; }
LigneFourmi aucune_ligne(int) { return {}; }
int aucune_fourmi(int, int) { return 0; }
}  // namespace

Figures (*figures_course)() = aucune_figure;
SerieFigures (*serie_course)() = aucune_serie;
LigneFourmi (*ligne_fourmi)(int) = aucune_ligne;
int (*fourmi_en)(int, int) = aucune_fourmi;

}  // namespace fm
