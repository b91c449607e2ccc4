#pragma once
// The colony's global state: the twelve tables of 1000 entries, the scalars of
// the ant being stepped, the arrays of the current decision, and the constant
// direction tables. Ant i owns entry i of each per-ant table; entry 0 is unused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/globales.hpp"

namespace fm {

constexpr int TAILLE_TABLE = 1000;  // entries per table: at most 999 ants
constexpr std::size_t OCTETS_TABLE = TAILLE_TABLE * sizeof(std::int16_t);
// A step counter stops here, the top of its 16-bit range, instead of wrapping
// to a large negative value: at each cycle and after a move onto food.
constexpr std::int16_t PAS_MAX = 32767;

struct Parametres;

// The colony's twelve tables of TAILLE_TABLE entries, in the order in which
// they are obtained and released; `fourmi`: a table of the ants (the others
// are the columns of the info table).
#define FM_TABLES_COLONIE(X)                                                                   \
    X(x_fourmi, true) X(y_fourmi, true) X(mem_fourmi, true) X(xdes_fourmi, true)               \
    X(ydes_fourmi, true) X(pas_fourmi, true) X(dir_fourmi, true) X(info_x, false)              \
    X(info_y, false) X(info_num, false) X(obstacle, true) X(perdu, true)

// The colony's state (platform/globales.hpp says how a list reads). Beside it,
// the checkpoints keep the tables' entries (TABLES_COLONIE), not their addresses;
// the scene's part of the list, the user's world, is in ecran.hpp.
#define FM_ETAT_COLONIE(X)                                                                      \
    /* The ant being stepped, and how many there are. */                                        \
    X(std::int16_t, num, , 0, gardee)                                                            \
    X(std::int16_t, nb_fourmi, , 0, gardee)                                                      \
    X(std::int16_t, presence_fourmi, , 0, gardee)                                                \
    /* The neighbours of the current ant that hold another ant, bit i for direction i,          \
       as sentir found them; presence_fourmi is 1 when any is set. */                           \
    X(std::uint16_t, fourmis_voisines, , 0, gardee)                                              \
    /* The same for the neighbours that hold a wall, read in the same pass. */                  \
    X(std::uint16_t, murs_voisins, , 0, gardee)                                                  \
    X(std::int16_t, dir_des, , 0, gardee)                                                        \
    X(std::int16_t, dir_retour, , 0, gardee)                                                     \
    X(std::int16_t, cur_info, , 0, gardee)                                                       \
    /* Changes whenever the info table is obtained afresh, so that what is derived from its     \
       entries (the lookup index of the ant contacts) starts over. */                           \
    X(std::uint32_t, tour_info, , 0, cache)                                                      \
    X(std::int16_t, nour_detect, , 0, gardee)                                                    \
    X(std::int16_t, deja_verse, , 0, gardee)                                                     \
    /* The arrays of the current step. */                                                       \
    X(std::int16_t, nourriture, [9], , gardee)                                                   \
    X(std::int32_t, vot, [5], , gardee)                                                          \
    X(std::int16_t, dir, [5], , gardee)                                                          \
    /* The rules' numbers (parametres.hpp), kept as they stood at the checkpoint's cycle. */    \
    X(Parametres, parametres, , PARAMETRES_DEFAUT, gardee)

// The address of a table is a global of the list (nullptr until it is
// obtained, and again once released); its entries are kept beside.
#define FM_TABLE_GLOBALE(nom, fourmi) FM_GLOBALE(std::int16_t*, nom, , nullptr, a_part)
#define FM_DECLARER_TABLE(nom, fourmi) extern std::int16_t* nom;
FM_TABLES_COLONIE(FM_DECLARER_TABLE)
FM_ETAT_COLONIE(FM_DECLARER)
extern const Globales GLOBALES_COLONIE;

struct TableColonie {
    std::int16_t** adresse;
    const char* nom;
    bool fourmi;  // a table of the ants, entry i for ant i
};
// The twelve tables, in their order.
extern const TableColonie TABLES_COLONIE[12];

// The nest centre.
inline constexpr std::int16_t xf = 320;
inline constexpr std::int16_t yf = 225;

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
