/*
 * Holds the storage of the colony's global state and its life cycle. The per-ant and info tables
 * are null pointers until init_tables obtains them, and null again after libe_memoire; one list of
 * their addresses drives both loops, so the two cannot differ in order. A reset releases the
 * tables, so init_tables has to run again before an ant is read or written.
 */
#include "colony/etat.hpp"

#include <string>

#include "colony/ecran.hpp"
#include "colony/parametres.hpp"
#include "platform/plateforme.hpp"

namespace fm {

std::int16_t* x_fourmi = nullptr;
std::int16_t* y_fourmi = nullptr;
std::int16_t* mem_fourmi = nullptr;
std::int16_t* xdes_fourmi = nullptr;
std::int16_t* ydes_fourmi = nullptr;
std::int16_t* pas_fourmi = nullptr;
std::int16_t* dir_fourmi = nullptr;
std::int16_t* obstacle = nullptr;
std::int16_t* perdu = nullptr;
std::int16_t* info_x = nullptr;
std::int16_t* info_y = nullptr;
std::int16_t* info_num = nullptr;

std::int16_t num = 0;
std::int16_t nb_fourmi = 0;
std::int16_t presence_fourmi = 0;
std::uint16_t fourmis_voisines = 0;
std::uint16_t murs_voisins = 0;
std::int16_t dir_des = 0;
std::int16_t dir_retour = 0;
std::int16_t cur_info = 0;
std::uint32_t tour_info = 0;
std::int16_t nour_detect = 0;
std::int16_t deja_verse = 0;

std::int16_t nourriture[9] = {};
std::int32_t vot[5] = {};
std::int16_t dir[5] = {};


namespace {

// Holds the address of the global pointer, not its value, so that the loops can assign the pointer
// itself; the name serves the failure message.
struct Table {
    std::int16_t** adresse;
    const char* nom;
};

// The order in which the tables are obtained and released.
const Table tables[12] = {
    {&x_fourmi, "x_fourmi"},     {&y_fourmi, "y_fourmi"},   {&mem_fourmi, "mem_fourmi"},
    {&xdes_fourmi, "xdes_fourmi"}, {&ydes_fourmi, "ydes_fourmi"}, {&pas_fourmi, "pas_fourmi"},
    {&dir_fourmi, "dir_fourmi"}, {&info_x, "info_x"},       {&info_y, "info_y"},
    {&info_num, "info_num"},     {&obstacle, "obstacle"},   {&perdu, "perdu"},
};

}  // namespace

void init_tables() {
    ++tour_info;
    for (const Table& t : tables) {
        *t.adresse = static_cast<std::int16_t*>(_fmalloc(OCTETS_TABLE));
        if (*t.adresse == nullptr) {
            // "Allocation" is misspelt in the message as the program has always shown it.
            const std::string message =
                std::string("Alloction m\x82moire de ") + t.nom + " ne se fait pas";
            printf(message.c_str());
            exit(1);
        }
    }
}

void libe_memoire() {
    for (const Table& t : tables) {
        _ffree(*t.adresse);
        *t.adresse = nullptr;
    }
}

void reinitialiser_colonie() {
    libe_memoire();
    num = nb_fourmi = presence_fourmi = dir_des = dir_retour = 0;
    fourmis_voisines = murs_voisins = 0;
    cur_info = nour_detect = deja_verse = 0;
    // Advanced, not put back to 0: a return to an earlier value could make an index built on the
    // old entries pass for current.
    ++tour_info;
    for (auto& v : nourriture) v = 0;
    for (auto& v : vot) v = 0;
    for (auto& v : dir) v = 0;
    parametres_par_defaut();
    // init_ecran takes a world of full size as its scene, so emptying it brings back the colony's
    // own scene for the next run.
    monde.clear();
    monde.shrink_to_fit();
}

}  // namespace fm
