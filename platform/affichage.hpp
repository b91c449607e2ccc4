#pragma once
// What a display backend does for the platform layer. The simulation never
// sees it: it draws into the raster and the text screen, and reads keys
// through _kbhit and _getch; the backend shows the screens and feeds the keys.
#include <cstdint>
#include <optional>
#include <string>

namespace fm {

class Affichage {
public:
    virtual ~Affichage() = default;

    // The number of ants, one line of input; nothing when the input has ended.
    virtual std::optional<std::string> lire_ligne() = 0;

    // _getch found no key waiting: queue at least one (empiler_touche), or end
    // the program by throwing FinProgramme (or the run, by FenetreFermee).
    virtual void attendre_touche() = 0;

    // _kbhit reached echeance_poll; poll is the index of the poll about to be
    // made, counted from 0.
    virtual void echeance(std::uint64_t poll) { (void)poll; }

    // The video mode has just been switched.
    virtual void changement_mode(int mode) { (void)mode; }

    // The number of ants has been taken and written back on the text screen.
    virtual void fin_saisie() {}

    // End of cycle number `cycle` (from 1), after the nest-return pass.
    virtual void fin_cycle(std::int64_t cycle) { (void)cycle; }

    // The run has ended normally; the picture is final.
    virtual void fin_course() {}
};

// Thrown from a display's hook when the user closed its window: the run ends
// there, its outputs are written, and the program ends with status 0.
struct FenetreFermee {};

}  // namespace fm
