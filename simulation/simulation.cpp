/*
 * Plugs the run's fact and figure functions into the platform's hooks, and resets the layers one
 * after the other between runs.
 */
#include "simulation/simulation.hpp"

#include "colony/etat.hpp"
#include "communication/compteurs.hpp"
#include "platform/affichage.hpp"
#include "platform/figures.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/modifications.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

void brancher_simulation() {
    faits_course = faits_simulation;
    figures_course = figures_actuelles;
    serie_course = serie_des_releves;
    ligne_fourmi = ligne_de;
    fourmi_en = fourmi_proche;
}

void reinitialiser_simulation() {
    reinitialiser_colonie();
    reinitialiser_communication();
    reinitialiser_cycle();
    reinitialiser_modifications();
    // Comes before the observers' reset: through relever_tous(0) it takes the figures' own
    // observer off the list itself.
    reinitialiser_statistiques();
    reinitialiser_observateurs();
    reinitialiser_plateforme();
}

}  // namespace fm
