#pragma once
// Run control: start-up, the simulation cycle with its keyboard rules, one
// movement step, and shut-down.
#include <cstdint>
#include <string>

#include "platform/globales.hpp"

namespace fm {

// The largest last cycle a run may be given (--cycles, a key script, a
// replay): far beyond any run, small enough that poll counts cannot overflow.
constexpr std::int64_t CYCLE_MAX = 1'000'000'000'000LL;

void saisie_parametres();
void init_alea();
void init_fourmi();
void simul_fourmi();
void gestion_nourriture();
void gestion_retour();

// Start-up in its fixed order: parameter entry, seeding, tables, scene, ants.
void demarrage();
// Cycles until the stop key (or the last cycle asked for).
void boucle();
// One cycle: every ant slot, then the nest-return pass.
void cycle();
// Shut-down: the tables are released; the picture stays.
void arret();

// What a display names of the run's model besides its ants and seed: the
// parameters that differ from their defaults ("rest=10 exchange=off", see
// parametres_changes) and the name of the user's world (empty: the colony's
// own scene). Set by the program with the parameters and the world, once a
// run; the facts give views of it, so that a display asking at every frame
// copies nothing. The reset empties it.
// The edits of the run (done and waiting, in the order they act) are named
// there too, as the page's address writes them ("change=5000:exchange=off
// paint=300:10,20,5,5:4"), each time one comes or goes; `parametres_hors_defaut` stays
// the run's start.
struct ModeleCourse {
    std::string parametres_hors_defaut;
    std::string nom_monde;
    std::string modifications;
    // The parameters in force, named as `parametres`, once a change has
    // acted (until then, `parametres`).
    std::string en_vigueur;
    bool change = false;
};

// The run's control (platform/globales.hpp says how a list reads). Beside it,
// the checkpoints copy modele_course, whose names of the edits change when
// one is asked during the run.
#define FM_ETAT_CYCLE(X)                                                              \
    /* The last key read by a keyboard poll; 0 before any. */                         \
    X(char, nb, , 0, gardee)                                                           \
    /* Cycles completed so far, and the cycle after which the run ends even           \
       without a stop key (0: none). */                                               \
    X(std::int64_t, cycle_courant, , 0, gardee)                                        \
    X(std::int64_t, cycles_max, , 0, cadre)                                            \
    /* True while `boucle` runs a cycle (from its first slot to its nest-return       \
       pass): an edit asked then is for that cycle's end, not the last one's;         \
       false between two cycles, where a checkpoint is taken. A hook that ends        \
       the loop inside a cycle leaves it true: the run stands in that cycle. */       \
    X(bool, cycle_en_cours, , false, cache)                                            \
    /* Whether the display has the end of a cycle (its fin_cycle): what ends the      \
       run from there ends it once that cycle is over, not at a slot. */              \
    X(bool, entre_cycles, , false, cadre)                                              \
    X(ModeleCourse, modele_course, , , a_part)

FM_ETAT_CYCLE(FM_DECLARER)
extern const Globales GLOBALES_CYCLE;

// The facts of the run as a display may see them (see brancher_simulation).
struct FaitsCourse;
FaitsCourse faits_simulation();

// Run-control state back to program start (see also reinitialiser_colonie).
void reinitialiser_cycle();

}  // namespace fm
