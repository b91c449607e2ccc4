#pragma once
// The title of the window, which is the page's status line too: what it
// says, from the facts it shows, and how often it may change. No SDL and no
// browser here: each display writes what this decides.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/commun/horloge.hpp"

namespace fm {

// What the display is doing: the number of ants being typed, the run, or the
// run over and the last picture held.
enum class Phase { saisie, course, fin };

// The facts the title shows.
struct FaitsTitre {
    Phase phase = Phase::saisie;
    int nombre_fourmis = 0;   // 0 until the number has been taken
    unsigned int graine = 0;
    std::int64_t cycle = 0;   // cycles completed
    int vitesse = 0;          // cycles a second; 0: unpaced
    bool pas_a_pas = false;
    int case_attendue = 0;    // the ant slot a step-mode wait holds up, 0 when none
    std::optional<double> atteinte;  // the pace reached over the last second, when it runs
    bool pause = false;              // the window holds the cycles
    bool confirmation = false;       // the window asks whether to start a new run
    bool relance = true;             // the end offers a new run (n, s): the window's does, the page's not
    int touches_retenues = 0;        // keys for the colony typed during the pause, waiting for it
    // The model when it is not the colony's own (FaitsCourse): shown after
    // the seed, so that a screenshot tells which model ran.
    std::string_view parametres_hors_defaut;
    std::string_view nom_monde;
};

// The pace reached is shown beside the pace asked when it is farther from it
// than this share (or always, unpaced).
constexpr double ECART_VITESSE = 0.05;

struct Titre {
    std::string complet;     // the title
    std::string sans_cycle;  // the same without the cycle number
};

// For example `fourmiliere - 25 ants - seed 7 - cycle 1234 - 200 cycles/s -
// running`, `fourmiliere - 25 ants - seed 7 - rest=10 exchange=off - world
// maze.png - cycle 1234 - ...` for another model, or `... - 506000 of 819200
// cycles/s - running` when the pace reached falls short; while the number is typed, `fourmiliere - number of
// ants?`; at the end, `... - ended`, with the keys of a new run if `relance`. The pace reached, like the cycle, is left out of `sans_cycle`. A
// step-mode wait holds up a slot of the cycle after the last one completed,
// which is the cycle shown.
Titre titre_fenetre(const FaitsTitre& f);

// The cycle number would change the title at every picture, which would only
// keep the window manager (or the page's layout) busy: it is shown at most
// this often.
constexpr auto PERIODE_TITRE = std::chrono::milliseconds(250);

// The title a display shows, and when it last changed.
class SuiviTitre {
public:
    // True when `t` is to be written now, at `maintenant`; it is then taken as
    // shown. A title that differs only by its cycle number waits for
    // PERIODE_TITRE after the last change, unless `tout_de_suite`.
    bool a_ecrire(const Titre& t, bool tout_de_suite, Instant maintenant);

private:
    std::string complet_;
    std::string sans_cycle_;
    Instant change_{};
};

}  // namespace fm
