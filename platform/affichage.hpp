#pragma once
// What a display backend does for the platform layer. The simulation never
// sees it: it draws into the raster and the text screen, and reads keys
// through _kbhit and _getch; the backend shows the screens and feeds the keys.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The figures of the run and the ant under the mouse, for a panel.
#include "platform/figures.hpp"

namespace fm {

// The longest line of input the number entry reads whole.
constexpr std::size_t LIGNE_SAISIE_MAX = 4096;

class Affichage {
public:
    virtual ~Affichage() = default;

    // The number of ants, one line of input; nothing when the input has ended.
    // A line longer than LIGNE_SAISIE_MAX comes cut to one character more, so
    // that the entry refuses it whole.
    virtual std::optional<std::string> lire_ligne() = 0;

    // The entry asks for the number (code page 437), just before lire_ligne.
    virtual void question_saisie(const char* question) { (void)question; }

    // The line just read was refused; `message` (code page 437) says why.
    virtual void saisie_refusee(const char* message) { (void)message; }

    // _getch found no key waiting: queue at least one (empiler_touche), or end
    // the program by throwing FinProgramme (or the run, by FenetreFermee or
    // CourseInterrompue).
    virtual void attendre_touche() = 0;

    // _kbhit reached echeance_poll; poll is the index of the poll about to be
    // made, counted from 0.
    virtual void echeance(std::uint64_t poll) { (void)poll; }

    // The video mode has just been switched.
    virtual void changement_mode(int mode) { (void)mode; }

    // The number of ants has been taken and written back on the text screen.
    virtual void fin_saisie() {}

    // Start-up is done: the scene drawn, the ants at the nest, no cycle run.
    virtual void debut_course() {}

    // End of cycle number `cycle` (from 1), after the nest-return pass.
    virtual void fin_cycle(std::int64_t cycle) { (void)cycle; }

    // The run has ended normally; the picture is final.
    virtual void fin_course() {}

    // A replay stops here, where its session stopped (closed, or cut short),
    // between two cycles or in a step-mode wait: what is shown of it now is
    // its last picture.
    virtual void arret_rejeu() {}

    // It has just been made the display of the program (installer_affichage).
    virtual void installation() {}

    // The program has put the run back at the end of cycle `cycle`, as the
    // display asked by AllerAuCycle; the loop goes on from there.
    virtual void retour_au_cycle(std::int64_t cycle) { (void)cycle; }
    // How many of the cycles up to one it asks for by AllerAuCycle the
    // display wants to see again (what it draws of the recent past): each of
    // their ends is told by cycle_revu as the program runs them again, before
    // retour_au_cycle.
    virtual std::int64_t cycles_a_revoir() const { return 0; }
    virtual void cycle_revu(std::int64_t cycle) { (void)cycle; }
};

// The display of a program that has installed none: no input, no keys. A wait
// for a key ends the program with status 1, since no key can ever come.
class AffichageNeutre final : public Affichage {
public:
    std::optional<std::string> lire_ligne() override { return std::nullopt; }
    void attendre_touche() override;
};

// What a display may know of the run besides the screens: the facts its
// title or panel shows. The simulation provides them; a display asks when it
// needs them, so that nothing is copied in the ants' loop.
struct FaitsCourse {
    int nombre_fourmis = 0;     // 0 until the number has been taken
    unsigned int graine = 0;    // the seed of the random generator
    std::int64_t cycle = 0;     // cycles completed
    bool pas_a_pas = false;     // step-by-step running
    int case_fourmi = 0;        // the ant slot of the last poll in this cycle, 0 if none
    int x_case = -1, y_case = -1;  // where the ant of that slot stands, -1 when none
    // The model, when it is not the colony's own: the parameters that differ
    // from their defaults ("rest=10 exchange=off") and the user's world's
    // name; empty otherwise. Valid for the run.
    std::string_view parametres_hors_defaut;
    std::string_view nom_monde;
    // The parameters in force now that differ from their defaults, as
    // `parametres` names them: the run's start with the changes that acted.
    std::string_view parametres_en_vigueur;
    // The last cycle the run may reach (--cycles, a replay's end); 0: none.
    std::int64_t cycle_max = 0;
    // The changes and paints of the run, done and waiting, in the order they
    // act, as the page's address writes them, blank-separated
    // ("change=5000:exchange=off paint=300:10,20,5,5:4"); empty: none.
    std::string_view modifications;
};
// Set once by the simulation when the program starts; a program without one
// shows no facts.
extern FaitsCourse (*faits_course)();

// Thrown from a display's hook when the user closed its window: the run ends
// there, its outputs are written, and the program ends with status 0.
struct FenetreFermee {};

// Thrown from a display's hook when the user asked for another run: the run
// ends there as when its window is closed (outputs written), and the program
// starts a new one with the same display, asking again for the number of
// ants; with the seed of the run just ended when `meme_graine`, else a new one.
struct NouvelleCourse {
    bool meme_graine = false;
    // Set by a display's model panel: the seed of the next run (over
    // `meme_graine`), and its parameters (NAME=VALUE, each as --set takes
    // it; with `reglages_donnes`, in place of those the run had).
    std::optional<unsigned short> graine;
    bool reglages_donnes = false;
    std::vector<std::string> reglages;
};

// For a display that loses its connection where nothing can unwind (inside
// the window system's library, whose fatal error handler must not return):
// writes the run's outputs as the run stands, if they are not written yet,
// and ends the program with `statut`. Set by the program while a run goes on;
// null otherwise.
extern void (*finir_en_gardant)(int statut);

// Thrown when the run must end before its time with its work kept (a signal,
// a lost display, a key script that ran out while the colony waits): the
// outputs are written as the run stands, then the program ends with `statut`.
struct CourseInterrompue {
    int statut;
};

// Thrown from a display's hook to show the run at the end of cycle `cycle`
// (at most the furthest cycle the run has reached on its course): the
// program puts the whole run back there, exactly as a run stopped at that
// cycle with the same keys stands, tells the display (retour_au_cycle), and
// the loop goes on from there. Only while services_course.retour is set.
struct AllerAuCycle {
    std::int64_t cycle;
};

// What a display may ask the program to write of the run as it stands.
enum class Prise {
    instantane,  // the world as a picture
    rejeu,       // the run so far, as a replay file
    film,        // a movie from now on, or the end of the one under way
};

// What the program offers the display of the run going on; set by the
// program for the length of a run, all off otherwise.
struct ServicesCourse {
    // Whether AllerAuCycle may be thrown; when not, `sans_retour` says why.
    bool retour = false;
    std::string sans_retour;
    // The furthest cycle AllerAuCycle may name, as the run stands.
    std::int64_t (*horizon)() = nullptr;
    // Takes over the replay that the display shows, where it stands between
    // two cycles: from there the run is the display's own (its keys, changes
    // and paints reach the colony, the timeline is there), and its record
    // holds the replay's keys and edits up to there, then the display's.
    // `message` says where it was taken over, or why it was not. Null when
    // the run is no replay shown by a display, or once it has been taken over.
    bool (*reprendre)(std::string& message) = nullptr;
    // Writes `quoi` through the program's one safe way of writing, in the
    // current folder under a name made of the seed, the number of ants and the
    // cycle; `message` then says what was written where, or why nothing was.
    bool (*capturer)(Prise quoi, std::string& message) = nullptr;
    // Whether a movie of the window's own is being made.
    bool (*film_en_cours)() = nullptr;
    // Writes what the display shows, `largeur` x `hauteur` colour codes row
    // by row (the world with what is drawn over it, the panel, the status
    // line), as a PNG the same way and beside the world's own capture.
    bool (*capturer_vue)(const std::uint8_t* codes, int largeur, int hauteur, std::string& message) = nullptr;
};
// services_course is declared with the platform's state (plateforme.hpp).

}  // namespace fm
