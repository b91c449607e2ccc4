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
#include "simulation/modifications.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

int nombre_de_parametres() { return static_cast<int>(std::size(DESCRIPTIONS_PARAMETRES)); }

// Read only when a run starts: a change of it during one is refused.
bool lu_au_depart(const DescriptionParametre& d) { return !refus_changement(d).empty(); }

// A display's panel and brush ask through the one queue of edits.
std::string changement_demande(std::string_view affectation) { return demander_changement(affectation); }
std::string peinture_demandee(std::int32_t x, std::int32_t y, std::int32_t largeur, std::int32_t hauteur, int couleur) {
    return demander_peinture(x, y, largeur, hauteur, couleur);
}

ParametreModele parametre_de(int i) {
    if (i < 0 || i >= nombre_de_parametres()) return {};
    const DescriptionParametre& d = DESCRIPTIONS_PARAMETRES[i];
    return {d.nom, d.defaut, d.min, d.max, d.interrupteur, lu_au_depart(d), d.sens, parametres.*d.champ};
}

}  // namespace

void brancher_simulation() {
    nombre_parametres_modele = nombre_de_parametres;
    parametre_modele = parametre_de;
    demander_changement_modele = changement_demande;
    demander_peinture_modele = peinture_demandee;
    cycle_demande_modele = cycle_de_la_demande;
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
