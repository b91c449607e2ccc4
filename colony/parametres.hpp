#pragma once
// The numbers of the colony's rules, held as parameters: global scalars that
// the rules read where they once wrote the number. Each at its default is the
// rule as it has always been; the reset of the colony puts them back.
#include <cstdint>
#include <string>
#include <string_view>

namespace fm {

// 16-bit scalars, as the colony's others.
struct Parametres {
    std::int16_t repos;             // rest: a home ant's counter is set to -repos
    std::int16_t retour_apres;      // home_after: on the nest centre, home above this counter
    std::int16_t perte_memoire;     // memory_loss: a home ant's memory, less this at each return
    std::int16_t echange;           // exchange: 1, ants that touch hand memories over; 0, not
    std::int16_t perte_echange;     // exchange_loss: a memory handed over, less this
    std::int16_t bonus_nourriture;  // food_bonus: steps added by a move onto food
    std::int16_t odorat_jusqua;     // smell_until: smelt food votes up to this counter
    std::int16_t equilibre;         // pull_balance: the pulls are equal at this counter
    std::int16_t perdu_apres;       // lost_after: lost wandering above this counter
    std::int16_t bande_mur;         // wall_band: the wall following's bands of steps
    std::int16_t etalement_depart;  // start_spread: start counters from -this to 0
    std::int16_t dest_min;          // dest_min, dest_max: the ring of random destinations
    std::int16_t dest_max;
    std::int16_t miettes;           // crumbs: food pixels the scene scatters

    bool operator==(const Parametres&) const = default;
};

// One parameter as a listing shows it. A switch (`interrupteur`) reads and
// prints as on (1) or off (0).
struct DescriptionParametre {
    const char* nom;
    std::int16_t Parametres::*champ;
    std::int16_t defaut, min, max;
    bool interrupteur;
    const char* unite;  // what its values count, for an axis ("steps"); empty for a switch
    const char* sens;  // one line
};

// Every range is chosen so that the rules' arithmetic stays what it is
// (BORNES_PARAMETRES says how).
inline constexpr DescriptionParametre DESCRIPTIONS_PARAMETRES[] = {
    {"rest", &Parametres::repos, 30, 0, 32767, false, "cycles",
     "cycles a home ant rests: its step counter is set to -rest"},
    {"home_after", &Parametres::retour_apres, 50, 0, 32767, false, "steps",
     "an ant on the nest centre is home when its step counter is above this"},
    {"memory_loss", &Parametres::perte_memoire, 4, 0, 100, false, "strength",
     "what a home ant's memory loses at each return, while it is positive"},
    {"exchange", &Parametres::echange, 1, 0, 1, true, "",
     "on: ants that touch hand the stronger memory over; off: they look each other up and hand nothing over"},
    {"exchange_loss", &Parametres::perte_echange, 4, 0, 100, false, "strength",
     "of two ants that touch, the weaker takes the other's destination, with its strength less this"},
    {"food_bonus", &Parametres::bonus_nourriture, 200, 0, 32767, false, "steps",
     "steps added to the step counter by a move onto food (it stops at 32767)"},
    {"smell_until", &Parametres::odorat_jusqua, 2000, 0, 32767, false, "steps",
     "smelt food casts votes while the step counter is at most this"},
    {"pull_balance", &Parametres::equilibre, 2000, 1, 32767, false, "steps",
     "the destination pulls by this / step counter, the nest by step counter / this"},
    {"lost_after", &Parametres::perdu_apres, 6000, 0, 32767, false, "steps",
     "above this step counter an ant wanders lost"},
    {"wall_band", &Parametres::bande_mur, 200, 1, 32767, false, "steps",
     "below 9800 steps, walls are followed to the right in even bands of this many steps, to the left in odd ones"},
    {"start_spread", &Parametres::etalement_depart, 1000, 0, 32767, false, "cycles",
     "start counters are drawn from -this to 0: the ants leave over that many cycles"},
    {"dest_min", &Parametres::dest_min, 20, 0, 32000, false, "pixels",
     "the nearest to the nest, in pixels, that a random destination is drawn (dest_max may be smaller)"},
    {"dest_max", &Parametres::dest_max, 250, 0, 32000, false, "pixels",
     "the farthest from the nest, in pixels, that a random destination is drawn (dest_min may be larger)"},
    {"crumbs", &Parametres::miettes, 100, 0, 32767, false, "food pixels",
     "food pixels the scene scatters at random"},
};
// A figure's axis names what a parameter's values count: every one but a
// switch says it.
static_assert([] {
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES)
        if (d.interrupteur != (*d.unite == '\0')) return false;
    return true;
}(), "each parameter but a switch has a unit, a switch none");
// Why the ranges are what they are, for the listing.
extern const char* const BORNES_PARAMETRES;

inline constexpr Parametres PARAMETRES_DEFAUT = [] {
    Parametres p{};
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES) p.*d.champ = d.defaut;
    return p;
}();

// The parameters in force, `parametres`, are declared with the colony's state (etat.hpp).

// The description named `nom`, or nullptr.
const DescriptionParametre* parametre_nomme(std::string_view nom);
// A value as a listing writes it: a number, or on and off for a switch.
std::string texte_valeur(const DescriptionParametre& d, std::int16_t valeur);
// Checks NAME=VALUE without setting it: empty with `d` and `valeur` filled,
// otherwise the one-line refusal that names the parameter.
std::string lire_parametre(std::string_view affectation, const DescriptionParametre*& d, std::int16_t& valeur);
// The value of `d` written as a listing writes it (`texte`), or the refusal.
std::string lire_valeur(const DescriptionParametre& d, std::string_view texte, std::int16_t& valeur);
// Checks NAME=VALUE and sets it: empty when done, otherwise the one-line
// refusal that names the parameter, with nothing set.
std::string regler_parametre(std::string_view affectation);
// The parameters of `p` that differ from their defaults, in the table's
// order, as NAME=VALUE separated by blanks ("rest=10 exchange=off"); empty
// at the defaults.
std::string parametres_changes(const Parametres& p);
// Every parameter back to its default (the colony's reset does it).
void parametres_par_defaut();

}  // namespace fm
