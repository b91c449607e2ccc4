#pragma once
// The figures of a run, read from the colony's tables, the contacts' counters
// and the raster: food left per source, ants by state, the contacts of the
// cycle. Reading them draws nothing, draws no random number and changes no
// ant, so a run is the same whether or not anyone looks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/figures.hpp"

namespace fm {

// A rectangle of the screen, bounds included.
struct Zone {
    int x1, y1, x2, y2;
    bool contient(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
// The scene's food blocks, the text cells of their full blocks in graphics
// mode (8 x 16 pixels a cell): row 10, columns 27 ... 29, and rows 7 ... 9,
// columns 65 ... 69.
inline constexpr Zone PETIT_BLOC{(27 - 1) * 8, (10 - 1) * 16, 29 * 8 - 1, 10 * 16 - 1};
inline constexpr Zone GRAND_BLOC{(65 - 1) * 8, (7 - 1) * 16, 69 * 8 - 1, 9 * 16 - 1};

EtatFourmi etat_fourmi(std::int16_t i);
// The figures of the world as it stands, in one call.
Figures figures_actuelles();
// Ant i's row (num 0 when there is no such ant).
LigneFourmi ligne_de(int i);
// The ant nearest to (x, y) within two pixels either way (the lowest number
// among the nearest), 0 for none.
int fourmi_proche(int x, int y);

// The figures kept during a run: every `periode_releve` cycles (0: none), at
// the end of the cycle, and once more when the run ends.
extern std::int64_t periode_releve;
extern std::vector<Figures> releves;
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

// The statistics file: a header line, then one line per row, comma-separated.
extern const char* const ENTETE_CSV;
std::string ligne_csv(const Figures& f);

// No rows, no recording, counters at 0.
void reinitialiser_statistiques();

}  // namespace fm
