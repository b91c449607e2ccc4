#pragma once
// The figures of a run, read from the colony's tables, the contacts' counters
// and the raster: food left per source, ants by state, the contacts of the
// cycle. Reading them draws nothing, draws no random number and changes no
// ant, so a run is the same whether or not anyone looks.
#include <cstdint>
#include <string>
#include <vector>

#include "colony/ecran.hpp"
#include "platform/figures.hpp"

namespace fm {

// The pixels of the scene's food blocks.
inline constexpr Zone PETIT_BLOC = PETIT_BLOC_SCENE.pixels();
inline constexpr Zone GRAND_BLOC = GRAND_BLOC_SCENE.pixels();

EtatFourmi etat_fourmi(std::int16_t i);
// The figures of the world as it stands, in one call.
Figures figures_actuelles();
// Ant i's row (num 0 when there is no such ant).
LigneFourmi ligne_de(int i);
// The ant nearest to (x, y) within two pixels either way (the lowest number
// among the nearest), 0 for none.
int fourmi_proche(int x, int y);

// The figures kept during a run (platform/globales.hpp says how a list
// reads): every `periode_releve` cycles (0: none), at the end of the cycle,
// and once more when the run ends. The period and the bound go with the rows
// the timeline keeps of a branch, not with a checkpoint; beside the list, a
// state put back lets go of the rows after its cycle.
#define FM_ETAT_RELEVES(X)                                                 \
    X(std::int64_t, periode_releve, , 0, cadre)                             \
    X(std::vector<Figures>, releves, , , a_part)                            \
    /* The most rows kept at once; 0: every row. */                        \
    X(std::size_t, borne_releves, , 0, cadre)                               \
    /* The food outside the blocks, where the crumbs lie, as y * LARGEUR + x \
       (statistiques.cpp). */                                               \
    X(std::vector<std::uint32_t>, miettes_connues, , , cache)                \
    /* The patches of the run's drawn world (taches_de), found at its first  \
       figures, and whether they were. */                                   \
    X(std::vector<std::vector<std::uint32_t>>, taches_course, , , cache)    \
    X(bool, taches_trouvees, , false, cache)

FM_ETAT_RELEVES(FM_DECLARER)
extern const Globales GLOBALES_RELEVES;
// The rows kept so far, as a display reads them.
SerieFigures serie_des_releves();
// From now on a row every `periode` cycles (0: none): the figures then hear
// the end of each cycle among its observers, before those added later. With
// a `borne`, never that many rows at once: when the series fills, the period
// doubles and the rows off it go, for a display that plots the whole run in
// a memory of its own size, however long the run.
void relever_tous(std::int64_t periode, std::size_t borne = 0);
// End of a cycle (cycle_courant already counts it).
void relever_cycle();
// End of the run: the last row, unless one was kept for this cycle already.
void relever_fin();
// Start-up is done: a row for cycle 0, the world as the ants meet it (when
// rows are kept at all).
void relever_depart();

// The connected patches of food of a drawn world (its colour codes, a pixel
// a byte in reading order; eight neighbours touch), each the places of its
// pixels as y * LARGEUR + x, in the reading order of their first pixel.
std::vector<std::vector<std::uint32_t>> taches_de(const std::vector<std::uint8_t>& codes);

// The statistics file: a header line, then one line per row, comma-separated.
// The colony's own scene's (ENTETE_CSV), or in a drawn world of `taches`
// patches the food columns patch_1 ... and food_left in place of the three
// sources'.
extern const char* const ENTETE_CSV;
std::string entete_releves(int taches = -1);
// That of the run going on.
std::string entete_releves_course();
std::string ligne_csv(const Figures& f);

// No rows, no recording, counters at 0.
void reinitialiser_statistiques();

}  // namespace fm
