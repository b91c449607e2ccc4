#include "simulation/observateurs.hpp"

#include <algorithm>
#include <vector>

namespace fm {

namespace {

// In the order added (platform/globales.hpp says how a list reads).
#define FM_ETAT_OBSERVATEURS(X) X(std::vector<ObservateurCycle*>, observateurs, , , cadre)
FM_ETAT_OBSERVATEURS(FM_DEFINIR)
const Globale globales[] = {FM_ETAT_OBSERVATEURS(FM_GLOBALE)};

}  // namespace

const Globales GLOBALES_OBSERVATEURS{globales};

void ajouter_observateur(ObservateurCycle& o) {
    if (std::find(observateurs.begin(), observateurs.end(), &o) == observateurs.end())
        observateurs.push_back(&o);
}

void retirer_observateur(ObservateurCycle& o) {
    observateurs.erase(std::remove(observateurs.begin(), observateurs.end(), &o), observateurs.end());
}

void annoncer_fin_cycle(std::int64_t cycle) {
    // By index: an observer may end the run by an exception, never change the list.
    for (std::size_t i = 0; i < observateurs.size(); ++i) observateurs[i]->fin_cycle(cycle);
}

void reinitialiser_observateurs() { remettre_globales(GLOBALES_OBSERVATEURS); }

}  // namespace fm
