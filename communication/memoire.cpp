#include "communication/memoire.hpp"

#include <cstring>

#include "colony/etat.hpp"
#include "screen/plateforme.hpp"

namespace fm {

void communication() {
    const std::int16_t x = x_fourmi[num];
    const std::int16_t y = y_fourmi[num];
    deja_verse = 0;
    for (int i = 1; i <= 8; ++i) {
        const auto x0 = static_cast<std::int16_t>(x + xd[i]);
        const auto y0 = static_cast<std::int16_t>(y + yd[i]);
        if (_getpixel(x0, y0) == 15) mem_collective(x0, y0);
    }
}

namespace {

// Where each position first appears among the entries of the info table, so
// that a contact costs one read instead of a search through up to 999
// entries. A cell holds (generation << 10) | entry; a cell of an older
// generation means the position is not in the table. Entries are indexed
// lazily, in the order of the table, which keeps the first match.
constexpr unsigned BITS_ENTREE = 10;
constexpr std::uint32_t GENERATIONS = 1u << (32 - BITS_ENTREE);
std::uint32_t index_info[HAUTEUR][LARGEUR];
std::uint32_t generation = 0;
std::int16_t indexees = 0;         // entries 1 ... indexees are in the index
bool index_complet = true;         // false once an entry lies off the screen
std::uint32_t tour_indexe = ~0u;

void nouvelle_generation() {
    if (++generation == GENERATIONS) {
        std::memset(index_info, 0, sizeof index_info);
        generation = 1;
    }
    indexees = 0;
    index_complet = true;
}

// Brings the index up to entries 1 ... cur_info - 1. The table only grows
// within a cycle and starts again from entry 1 at the next, so a table
// shorter than the index means a new cycle. False when the index cannot
// answer and the table must be searched.
bool index_a_jour() {
    if (tour_indexe != tour_info) {
        tour_indexe = tour_info;
        nouvelle_generation();
    }
    if (cur_info < 1 || cur_info >= (1 << BITS_ENTREE)) return false;
    if (cur_info - 1 < indexees) nouvelle_generation();
    while (indexees < cur_info - 1) {
        ++indexees;
        const std::int16_t x = info_x[indexees];
        const std::int16_t y = info_y[indexees];
        if (static_cast<std::uint16_t>(x) >= LARGEUR || static_cast<std::uint16_t>(y) >= HAUTEUR) {
            index_complet = false;
            continue;
        }
        std::uint32_t& cellule = index_info[y][x];
        if (cellule >> BITS_ENTREE != generation)
            cellule = generation << BITS_ENTREE | static_cast<std::uint32_t>(indexees);
    }
    return index_complet;
}

}  // namespace

void mem_collective(std::int16_t x, std::int16_t y) {
    // The whole table is searched: with one entry per ant and cycle at most,
    // it cannot fill.
    std::int16_t k = 1;
    if (index_a_jour() && static_cast<std::uint16_t>(x) < LARGEUR &&
        static_cast<std::uint16_t>(y) < HAUTEUR) {
        const std::uint32_t cellule = index_info[y][x];
        k = cellule >> BITS_ENTREE == generation
                ? static_cast<std::int16_t>(cellule & ((1u << BITS_ENTREE) - 1))
                : cur_info;
    } else {
        while (k < cur_info && !(info_x[k] == x && info_y[k] == y)) ++k;
    }
    if (k != cur_info) echange_info(info_num[k]);
    else deverse_info();
}

void deverse_info() {
    if (deja_verse != 0) return;
    info_x[cur_info] = x_fourmi[num];
    info_y[cur_info] = y_fourmi[num];
    info_num[cur_info] = num;
    ++cur_info;
    deja_verse = 1;
}

void echange_info(std::int16_t i) {
    if (mem_fourmi[num] > mem_fourmi[i]) {
        mem_fourmi[i] = static_cast<std::int16_t>(mem_fourmi[num] - 4);
        xdes_fourmi[i] = xdes_fourmi[num];
        ydes_fourmi[i] = ydes_fourmi[num];
    } else if (mem_fourmi[i] > mem_fourmi[num]) {
        mem_fourmi[num] = static_cast<std::int16_t>(mem_fourmi[i] - 4);
        xdes_fourmi[num] = xdes_fourmi[i];
        ydes_fourmi[num] = ydes_fourmi[i];
    }
}

}  // namespace fm
