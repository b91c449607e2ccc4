#pragma once
// The PC the colony was written for, stood in for in memory: the graphics
// raster and the text screen, the keyboard queue, and the few runtime services
// the simulation calls (random generator, clock, fatal message, heap).
//
// The raster is the world whatever shows it: a display backend (see
// affichage.hpp) only presents these buffers and feeds the keyboard queue.
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/couleurs.hpp"
#include "platform/globales.hpp"

namespace fm {

class Affichage;
struct ServicesCourse;

// ---------------------------------------------------------------- screens

constexpr int LARGEUR = 640;
constexpr int HAUTEUR = 480;
constexpr int COLONNES_TEXTE = 80;
constexpr int LIGNES_TEXTE = 25;
// A text cell on the graphics screen, in pixels.
constexpr int LARGEUR_CELLULE = 8;
constexpr int HAUTEUR_CELLULE = 16;

struct Cellule {
    unsigned char car;
    unsigned char couleur;
    unsigned char fond;
};


// The video modes of _setvideomode.
constexpr std::int16_t MODE_TEXTE = 3;       // 80 x 25 text
constexpr std::int16_t MODE_GRAPHIQUE = 18;  // 640 x 480, 16 colours

// How many pixels hold the followed colour (the one the scans of the world
// look for) in each 8 x 8 tile and the eight tiles around it, kept up to date
// by every drawing function, so that a scan can skip a neighbourhood where
// that colour is absent. Anything that writes the raster other than through
// these functions must call recompter_tuiles().
constexpr std::uint8_t COULEUR_SUIVIE = NOURRITURE;
constexpr int TUILE = 8;
constexpr int TUILES_X = LARGEUR / TUILE;
constexpr int TUILES_Y = HAUTEUR / TUILE;

// A key queued while `garder_touches` is set, with the number of polls made
// before it arrived: what a record of the run keeps. Kept where keys are
// queued, never at a poll.
struct ToucheRecue {
    std::uint64_t poll;
    int code;
};

// The platform's state (platform/globales.hpp says how a list reads). Beside
// it, the keyboard queue (plateforme.cpp) is taken and put back with
// touches_en_attente, the raster in runs of one colour and the text screen
// in runs of one cell, and the food counts of the tiles made again from the
// raster.
#define FM_ETAT_PLATEFORME(X)                                                                   \
    /* The 640 x 480 raster of colour codes 0 ... 15, row by row. */                           \
    X(std::uint8_t, raster, [HAUTEUR][LARGEUR], , a_part)                                        \
    /* The 80 x 25 text screen of mode 3 (kept in runs of one cell). */                         \
    X(Cellule, texte, [LIGNES_TEXTE][COLONNES_TEXTE], , a_part)                                  \
    /* The food counts by tile (see COULEUR_SUIVIE), and on the whole screen. */                \
    X(std::uint16_t, suivie_autour, [TUILES_Y][TUILES_X], , a_part)                              \
    X(std::int32_t, total_suivie, , 0, a_part)                                                   \
    /* MODE_TEXTE or MODE_GRAPHIQUE; 0 before the first switch. */                              \
    X(int, mode_video, , 0, gardee)                                                              \
    /* The drawing colour of _setpixel and the outlines, the text's colours. */                 \
    X(std::int16_t, couleur_trait, , 15, gardee)                                                 \
    X(std::int16_t, couleur_texte, , 7, gardee)                                                  \
    X(std::int32_t, couleur_fond, , 0, gardee)                                                   \
    /* The next _outtext cell, counted from 1. */                                               \
    X(int, ligne_texte, , 1, gardee)                                                             \
    X(int, colonne_texte, , 1, gardee)                                                           \
    /* The keys waiting: read at every poll, so kept beside the queue. */                       \
    X(std::size_t, touches_en_attente, , 0, a_part)                                              \
    /* Number of _kbhit calls so far; when it reaches echeance_poll the display is told,        \
       so that a scripted key can start waiting just before a given poll. */                    \
    X(std::uint64_t, nombre_polls, , 0, gardee)                                                  \
    X(std::uint64_t, echeance_poll, , UINT64_MAX, cadre)                                         \
    /* Every key queued while garder_touches is set (the timeline keeps its own branch). */     \
    X(bool, garder_touches, , false, cadre)                                                      \
    X(std::vector<ToucheRecue>, touches_recues, , , cadre)                                       \
    /* Whether the display's wait for a key is under way: still true when that wait             \
       ended the run by an exception, so that the run's record says where. */                   \
    X(bool, attente_touche, , false, cadre)                                                      \
    /* A signal that asks the run to end (SIGINT, SIGTERM, SIGHUP), 0 while none came.          \
       The program's handler sets it and brings echeance_poll to 0, so that the next poll       \
       the cycle makes (at the latest the first of the next cycle) goes to                      \
       signaler_echeance, which ends the run: the ants' loop pays nothing. */                   \
    X(volatile std::sig_atomic_t, signal_recu, , 0, cadre)                                       \
    /* The generator's state, and the last seed given to srand, so that a run can be            \
       replayed. */                                                                             \
    X(std::uint32_t, etat_alea, , 1, gardee)                                                     \
    X(unsigned int, derniere_graine, , 1, gardee)                                                \
    /* When it holds a value (the --seed of the command line), it stands in for the             \
       milliseconds of the clock. */                                                            \
    X(std::optional<unsigned short>, millitm_impose, , , cadre)                                  \
    /* Tests make the k-th request of the heap fail with echec_allocation = k (0: never);       \
       requetes_allocation counts the requests. */                                              \
    X(int, echec_allocation, , 0, cadre)                                                         \
    X(int, requetes_allocation, , 0, cadre)                                                      \
    /* The backend that presents the screens and delivers the keys (never null), and what       \
       the program offers it of the run going on (affichage.hpp). */                            \
    X(Affichage*, affichage, , &affichage_neutre, cadre)                                         \
    X(ServicesCourse, services_course, , , cadre)

FM_ETAT_PLATEFORME(FM_DECLARER)
extern const Globales GLOBALES_PLATEFORME;

void _setvideomode(std::int16_t mode);
void _clearscreen(std::int16_t zone);
inline void _setcolor(std::int16_t couleur) { couleur_trait = couleur; }
void _settextcolor(std::int16_t couleur);
std::int32_t _setbkcolor(std::int32_t couleur);
void _settextposition(std::int16_t ligne, std::int16_t colonne);
void _outtext(const char* s);
void _rectangle(std::int16_t controle, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                std::int16_t y2);
void _ellipse(std::int16_t controle, std::int16_t x1, std::int16_t y1, std::int16_t x2,
              std::int16_t y2);

// The tile counts made again from the raster.
void recompter_tuiles();
// Adds `pas` (1 or -1) to the counts of the tiles around the one of (x, y).
void compter_suivie(int x, int y, int pas);

// True when no pixel of the followed colour lies within 8 pixels of (x, y),
// on the screen, either way.
inline bool suivie_absente_autour(int x, int y) {
    // Unsigned, the divisions are shifts: x and y are on the screen.
    return suivie_autour[static_cast<unsigned>(y) / TUILE][static_cast<unsigned>(x) / TUILE] == 0;
}

// Writes one pixel of the raster, on the screen, and keeps the tile counts.
[[gnu::always_inline]] inline void poser_pixel(int x, int y, std::uint8_t valeur) {
    std::uint8_t& p = raster[y][x];
    if ((p == COULEUR_SUIVIE) != (valeur == COULEUR_SUIVIE))
        compter_suivie(x, y, valeur == COULEUR_SUIVIE ? 1 : -1);
    p = valeur;
}

// Called tens of times per ant step: a plain array access behind a bounds check.
inline std::int16_t _getpixel(std::int16_t x, std::int16_t y) {
    if (static_cast<std::uint16_t>(x) >= LARGEUR || static_cast<std::uint16_t>(y) >= HAUTEUR)
        return -1;
    return raster[y][x];
}

inline void _setpixel(std::int16_t x, std::int16_t y) {
    if (static_cast<std::uint16_t>(x) >= LARGEUR || static_cast<std::uint16_t>(y) >= HAUTEUR)
        return;
    poser_pixel(x, y, static_cast<std::uint8_t>(couleur_trait));
}

// --------------------------------------------------------------- keyboard

// The codes _getch gives for the keys without a printable character.
constexpr int TOUCHE_RETOUR_ARRIERE = 8;
constexpr int TOUCHE_ENTREE = 13;
constexpr int TOUCHE_ECHAP = 27;

// Keystrokes waiting to be read, oldest first.
void empiler_touche(int c);
inline bool touche_en_attente() { return touches_en_attente != 0; }
// nombre_polls has reached echeance_poll: the display is told.
void signaler_echeance();

inline int _kbhit() {
    if (nombre_polls >= echeance_poll) signaler_echeance();
    ++nombre_polls;
    return touche_en_attente() ? 1 : 0;
}

// The next key; waits (through the display) when none is waiting.
int _getch();

// The keys waiting, oldest first; and the queue made of `touches` instead,
// for a run put back where it was (nothing is recorded).
std::vector<int> clavier_en_attente();
void remplacer_clavier(const std::vector<int>& touches);

// Ends the run for signal_recu, its work kept (throws CourseInterrompue).
[[noreturn]] void interrompre_course();

// ---------------------------------------------------------------- runtime

// A draw of rand() is 0 ... ALEA_MAX; the rules scale it by dividing by ALEA_MAX.
constexpr int ALEA_MAX = 32767;
constexpr double ALEA_MAX_REEL = ALEA_MAX;
int rand();
void srand(unsigned int graine);

struct timeb {
    std::int64_t time;
    unsigned short millitm;
    short timezone;
    short dstflag;
};
// Real time of day. When millitm_impose holds a value (the --seed of the
// command line), it stands in for the milliseconds of the clock.
void _ftime(timeb* t);

// Writes a code page 437 text unchanged to the standard output, as UTF-8.
void printf(const char* message);

// Ends the program: unwinds to the entry, which returns the status. Nothing
// else is released or restored on the way.
struct FinProgramme {
    int statut;
};
[[noreturn]] void exit(int statut);

// The heap of the colony's tables. Tests make the k-th request fail with
// echec_allocation = k (0: never); requetes_allocation counts the requests.
void* _fmalloc(std::size_t taille);
void _ffree(void* p);
void _fmemset(void* p, int valeur, std::size_t taille);

// Nearest integer, an exact half going toward plus infinity: with c the
// ceiling, c - 1 when c is more than one half above val.
inline std::int32_t arrondi(double val) {
    // The ceiling without a call into the maths library: truncate, then one
    // up when that fell below val. Exact for every value an int32 can hold.
    if (!(val > -2147483648.0 && val < 2147483647.0))
        return static_cast<std::int32_t>(std::ceil(val));
    std::int32_t c = static_cast<std::int32_t>(val);
    double cd = static_cast<double>(c);
    if (cd < val) {
        ++c;
        cd += 1.0;
    }
    return cd - val > 0.5 ? c - 1 : c;
}

// ---------------------------------------------------------------- display

// Makes `a` the display (nullptr: the neutral one) and tells it.
void installer_affichage(Affichage* a);
// Back to the state of a program that has just started: screens black, no
// key, generator unseeded, heap counters at zero, the neutral display.
void reinitialiser_plateforme();

}  // namespace fm
