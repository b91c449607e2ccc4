#pragma once
// The figures of a run that a display may show beside the world, and the ant
// under the mouse: part of the display interface (see affichage.hpp). The
// simulation provides them; a display asks when it draws, and only reads.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fm {

// What an ant is doing, each ant in exactly one state; tested in this order.
enum class EtatFourmi : std::uint8_t {
    au_nid,    // waiting to start or resting: step counter <= 0
    perdue,    // lost: step counter past the lost ants' threshold (lost_after), the random wandering runs
    mur,       // following a wall: wall-following counter not 0
    memoire,   // remembering food: memory strength above 1, its start value
    cherche,   // out and searching
};
constexpr int NOMBRE_ETATS = 5;

// A series the plots of a run show: its name and its colour code (of the
// palette), the same in the window's panel, in the plot of --plot and in an
// experiment's figure.
struct SerieTrace {
    const char* nom;
    std::uint8_t couleur;
};
inline constexpr SerieTrace SERIE_GRAND_BLOC{"big block", 6};     // the food's brown
inline constexpr SerieTrace SERIE_PETIT_BLOC{"small block", 14};  // yellow
inline constexpr SerieTrace SERIE_MIETTES{"crumbs", 12};          // light red
inline constexpr SerieTrace SERIE_DEHORS{"ants out", 15};         // the ants' white
// The ants by state, indexed by EtatFourmi: the colours the window shows
// them in (F3).
inline constexpr SerieTrace SERIES_ETATS[NOMBRE_ETATS] = {
    {"at the nest", 9}, {"lost", 13}, {"at a wall", 11}, {"remembering", 10}, {"searching", 15}};
// A drawn world's food: all of it, and its first patches (those past them
// are in the statistics file, not in the plots).
inline constexpr SerieTrace SERIE_NOURRITURE{"food left", 6};
inline constexpr SerieTrace SERIES_TACHES[] = {{"patch 1", 14}, {"patch 2", 12}, {"patch 3", 10}, {"patch 4", 11},
                                               {"patch 5", 13}, {"patch 6", 9},  {"patch 7", 7}};
// An experiment's figure: when half, and nine tenths, of the food were gone.
inline constexpr SerieTrace SERIE_MOITIE{"half the food gone", 6};
inline constexpr SerieTrace SERIE_NEUF_DIXIEMES{"nine tenths gone", 12};

// The figures of the world at the end of a cycle (or as it stands, between
// two ant slots of a cycle in step mode).
struct Figures {
    std::int64_t cycle = 0;     // cycles completed
    int grand_bloc = 0;         // food pixels left in the big block
    int petit_bloc = 0;         // ... in the small block
    int miettes = 0;            // ... anywhere else: the scattered crumbs
    int etats[NOMBRE_ETATS] = {};  // ants by state, indexed by EtatFourmi
    int contacts = 0;           // neighbouring ants looked up in the info table this cycle
    int echanges = 0;           // of those, found in it: memories compared
    int table_info = 0;         // entries the info table reached this cycle
    std::int64_t contacts_total = 0;  // contacts of every cycle so far, this one included
    std::int64_t echanges_total = 0;  // ... exchanges
    // In a drawn world the food is counted where it lay at the start: in
    // each connected patch of it, in the reading order of their first pixel,
    // and in all (the three sources above are the colony's own scene's).
    bool par_taches = false;
    std::vector<int> taches;
    int nourriture = 0;

    int nombre(EtatFourmi e) const { return etats[static_cast<int>(e)]; }
    int dehors() const;         // every ant not at the nest
};

// One ant's row of the tables, the columns of the ants' table output.
struct LigneFourmi {
    int num = 0;  // 0: no such ant
    int x = 0, y = 0, mem = 0, xdes = 0, ydes = 0, pas = 0, dir = 0, obstacle = 0, perdu = 0;
    EtatFourmi etat = EtatFourmi::au_nid;
};

// The figures recorded so far in this run, oldest first; valid until the
// next cycle ends.
struct SerieFigures {
    const Figures* debut = nullptr;
    std::size_t nombre = 0;
};

// Set by the simulation when the program starts; without it a display gets
// zero figures, an empty series and no ant.
extern Figures (*figures_course)();
extern SerieFigures (*serie_course)();
extern LigneFourmi (*ligne_fourmi)(int i);
// The ant nearest to screen pixel (x, y), within two pixels either way; 0 for none.
extern int (*fourmi_en)(int x, int y);

}  // namespace fm
