#pragma once
// Changes of the model while a run goes: a parameter given a new value, or a
// rectangle of the world painted. Each acts at the end of its cycle C, after
// the nest-return pass and the test that ends the run (a run that ends at C
// never sees it), before cycle C + 1 begins; those of one cycle in the order
// they were given. They wait in one queue, in the order they act; `boucle`
// compares one number per cycle with the cycle of the next, so that a run
// pays nothing on the cycles without one.
//
// The run's own (--change, --paint, a replay's lines) are given before it
// starts (`prevoir_modifications`); a display or a module asks for one at the
// end of the cycle going on (`demander_changement`, `demander_peinture`).
// Both kinds stay in the queue once done, so that a record of the run holds
// them all.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "colony/parametres.hpp"
#include "platform/globales.hpp"

namespace fm {

struct Modification {
    std::int64_t cycle = 0;  // it acts at the end of this cycle (0: before the first)
    // A change: the parameter and its new value. None: a paint.
    const DescriptionParametre* parametre = nullptr;
    std::int16_t valeur = 0;
    // A paint: the rectangle (clipped to the screen when it acts) and its
    // colour, 0 ... 14; the ants' pixels (15) keep theirs.
    std::int32_t x = 0, y = 0, largeur = 0, hauteur = 0;
    std::uint8_t couleur = 0;
    // Asked while the run went (a display, a module), not given with it:
    // a run put back at an earlier cycle forgets those past it.
    bool demandee = false;

    bool peinture() const { return parametre == nullptr; }
    // The same edit, however it came.
    bool operator==(const Modification& m) const {
        return cycle == m.cycle && parametre == m.parametre && valeur == m.valeur && x == m.x && y == m.y &&
               largeur == m.largeur && hauteur == m.hauteur && couleur == m.couleur;
    }
};

// What a paint's rectangle may be: X and Y from -32768 to 32767, W and H from
// 0 to 32767 (a rectangle of 0 width paints nothing).
constexpr std::int32_t COORDONNEE_MIN = -32768, COORDONNEE_MAX = 32767, COTE_MAX = 32767;

// An edit as --change and --paint take it: "5000:exchange=off", "300:10,20,5,5:4".
std::string texte_modification(const Modification& m);

// The one-line refusal of a change of `d` during a run (a parameter read only
// when a run starts), or empty.
std::string refus_changement(const DescriptionParametre& d);
// The one-line refusal of a paint's colour, or empty.
std::string refus_couleur(std::int64_t couleur);

// The edits' state (platform/globales.hpp says how a list reads): the
// cycle of the next edit to act (none: the largest there is), read by
// `boucle` once a cycle, found again from the queue when a state is put
// back; and the parameters the run started with (taken by `demarrage`),
// which a record of it names whatever changed since. The queue itself, in
// modifications.cpp, frames the run: the timeline hands it over between
// branches.
#define FM_ETAT_MODIFICATIONS(X)                                                               \
    X(std::int64_t, cycle_modification, , std::numeric_limits<std::int64_t>::max(), cache)     \
    X(Parametres, parametres_au_depart, , PARAMETRES_DEFAUT, cadre)
FM_ETAT_MODIFICATIONS(FM_DECLARER)
extern const Globales GLOBALES_MODIFICATIONS;

// The run's own edits, given before it starts: they replace every edit
// there was, kept in the order they act (by cycle, those of one cycle in the
// order given).
void prevoir_modifications(const std::vector<Modification>& liste);
// Every edit of the run, done or waiting, in the order they act.
const std::vector<Modification>& modifications();
// The edits waiting: those of the current cycle not done yet and those after.
std::vector<Modification> modifications_en_attente();

// The cycle an edit asked now acts at: the end of the cycle going on (the
// one after cycle_courant while a cycle runs, cycle_en_cours; cycle_courant
// between two).
std::int64_t cycle_de_la_demande();
// NAME=VALUE at the end of the cycle going on: empty when it is queued
// (`cycle`, if given, says at the end of which cycle), otherwise the
// one-line refusal, nothing queued: the parameter's own (unknown, out of
// range), one read only at the start, a run that ends at this cycle.
std::string demander_changement(std::string_view affectation, std::int64_t* cycle = nullptr);
// A paint of X, Y, W, H in `couleur` at the end of the cycle going on; the
// same answer.
std::string demander_peinture(std::int32_t x, std::int32_t y, std::int32_t largeur, std::int32_t hauteur,
                              std::int64_t couleur, std::int64_t* cycle = nullptr);
// How many edits have been asked since the run began (a timeline tells by
// it that the run was steered since it put it back).
std::uint64_t modifications_demandees();

// Called by `boucle` when cycle_courant == cycle_modification: every edit of
// that cycle, in order.
void appliquer_modifications();
// One edit, now: the parameter set, or the rectangle painted.
void appliquer(const Modification& m);
// The paint of a rectangle: each pixel of it on the screen that is not an
// ant's takes `couleur`, through the drawing functions.
void peindre_rectangle(std::int32_t x, std::int32_t y, std::int32_t largeur, std::int32_t hauteur,
                       std::uint8_t couleur);

// After the run was put at another cycle: the next edit is the first of the
// current cycle or after.
void recaler_modifications();
// The queue as `liste` holds it (a timeline going back and forth between
// branches), the next edit found again.
void remplacer_modifications(std::vector<Modification> liste);

// No edit, the count of those asked at 0.
void reinitialiser_modifications();

}  // namespace fm
