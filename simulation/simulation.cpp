#include "simulation/simulation.hpp"

#include <iterator>

#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "communication/compteurs.hpp"
#include "platform/affichage.hpp"
#include "platform/figures.hpp"
#include "platform/modele.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/modifications.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

int nombre_de_parametres() { return static_cast<int>(std::size(DESCRIPTIONS_PARAMETRES)); }

bool lu_au_depart(const DescriptionParametre& d) { return d.champ == &Parametres::miettes || d.champ == &Parametres::etalement_depart; }

ParametreModele parametre_de(int i) {
    if (i < 0 || i >= nombre_de_parametres()) return {};
    const DescriptionParametre& d = DESCRIPTIONS_PARAMETRES[i];
    return {d.nom, d.defaut, d.min, d.max, d.interrupteur, lu_au_depart(d), d.sens, parametres.*d.champ};
}

}  // namespace

void brancher_simulation() {
    nombre_parametres_modele = nombre_de_parametres;
    parametre_modele = parametre_de;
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
    reinitialiser_statistiques();
    reinitialiser_observateurs();
    reinitialiser_plateforme();
}

}  // namespace fm
