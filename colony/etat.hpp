#pragma once
// The colony's global state: the twelve tables of 1000 entries, the scalars of
// the ant being stepped, the arrays of the current decision, and the constant
// direction tables. Ant i owns entry i of each per-ant table; entry 0 is unused.
#include <cstddef>
#include <cstdint>

namespace fm {

constexpr int TAILLE_TABLE = 1000;  // entries per table: at most 999 ants
constexpr std::size_t OCTETS_TABLE = TAILLE_TABLE * sizeof(std::int16_t);

// Per-ant tables.
extern std::int16_t* x_fourmi;
extern std::int16_t* y_fourmi;
extern std::int16_t* mem_fourmi;
extern std::int16_t* xdes_fourmi;
extern std::int16_t* ydes_fourmi;
extern std::int16_t* pas_fourmi;
extern std::int16_t* dir_fourmi;
extern std::int16_t* obstacle;
extern std::int16_t* perdu;
// Columns of the info table.
extern std::int16_t* info_x;
extern std::int16_t* info_y;
extern std::int16_t* info_num;

// Scalars.
extern std::int16_t num;
extern std::int16_t nb_fourmi;
extern std::int16_t presence_fourmi;
// The neighbours of the current ant that hold another ant, bit i for
// direction i, as sentir found them; presence_fourmi is 1 when any is set.
extern std::uint16_t fourmis_voisines;
// The same for the neighbours that hold a wall, read in the same pass.
extern std::uint16_t murs_voisins;
extern std::int16_t dir_des;
extern std::int16_t dir_retour;
extern std::int16_t cur_info;
// Changes whenever the info table is obtained afresh, so that what is derived
// from its entries (the lookup index of the ant contacts) starts over.
extern std::uint32_t tour_info;
extern std::int16_t nour_detect;
extern std::int16_t deja_verse;
// The nest centre.
inline constexpr std::int16_t xf = 320;
inline constexpr std::int16_t yf = 225;

// Arrays of the current step.
extern std::int16_t nourriture[9];
extern std::int32_t vot[5];
extern std::int16_t dir[5];

// Direction codes: 1 up, 2 down, 3 left, 4 right, 5 up-right, 6 down-right,
// 7 down-left, 8 up-left; 0 none.
// Known to the compiler, so that the scans fold them into their addresses.
inline constexpr std::int16_t xd[9] = {0, 0, 0, -1, 1, 1, 1, -1, -1};
inline constexpr std::int16_t yd[9] = {0, -1, 1, 0, 0, -1, 1, 1, -1};
inline constexpr std::int16_t droite[5] = {0, 4, 3, 1, 2};
inline constexpr std::int16_t gauche[5] = {0, 3, 4, 2, 1};
inline constexpr std::int16_t oppose[5] = {0, 2, 1, 4, 3};

// Obtains the twelve tables, in their fixed order; a failure is fatal.
void init_tables();
// Releases them in the same order.
void libe_memoire();

// Every variable back to its value at program start, tables released, the
// rules' parameters at their defaults.
void reinitialiser_colonie();

}  // namespace fm
