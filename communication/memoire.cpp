#include "communication/memoire.hpp"

#include <bit>

#include "colony/etat.hpp"
#include "screen/plateforme.hpp"

namespace fm {

void communication() {
    const std::int16_t x = x_fourmi[num];
    const std::int16_t y = y_fourmi[num];
    deja_verse = 0;
    // The eight neighbours are looked at first, without a branch, then the
    // ants among them are met in the order of the directions; meeting them
    // draws nothing, so the pixels cannot change in between.
    const bool dedans = x >= 1 && x < LARGEUR - 1 && y >= 1 && y < HAUTEUR - 1;
    unsigned voisines = 0;
    for (int i = 1; i <= 8; ++i) {
        const auto x0 = static_cast<std::int16_t>(x + xd[i]);
        const auto y0 = static_cast<std::int16_t>(y + yd[i]);
        voisines |= static_cast<unsigned>((dedans ? raster[y0][x0] : _getpixel(x0, y0)) == 15) << i;
    }
    while (voisines != 0) {
        const int i = std::countr_zero(voisines);
        voisines &= voisines - 1;
        mem_collective(static_cast<std::int16_t>(x + xd[i]), static_cast<std::int16_t>(y + yd[i]));
    }
}

namespace {

// Where each position first appears among the entries of the info table, so
// that a contact costs a probe or two instead of a search through up to 999
// entries: a small open-addressing hash table, which stays in the fastest
// cache. A slot holds (position + 1) << 10 | entry, 0 when free. Entries are
// indexed lazily, in the order of the table, which keeps the first match.
constexpr unsigned BITS_ENTREE = 10;
constexpr std::uint32_t MASQUE_ENTREE = (1u << BITS_ENTREE) - 1;
constexpr std::uint32_t CASES = 4096;  // four times the most entries of a cycle
std::uint32_t index_info[CASES];
std::uint16_t cases_prises[CASES];  // the slots in use, to free them quickly
std::uint32_t nombre_prises = 0;
std::int16_t indexees = 0;         // entries 1 ... indexees are in the index
bool index_complet = true;         // false once an entry lies off the screen
std::uint32_t tour_indexe = ~0u;

void vider_index() {
    for (std::uint32_t i = 0; i < nombre_prises; ++i) index_info[cases_prises[i]] = 0;
    nombre_prises = 0;
    indexees = 0;
    index_complet = true;
}

std::uint32_t position(std::int16_t x, std::int16_t y) {
    return static_cast<std::uint32_t>(y) * LARGEUR + static_cast<std::uint32_t>(x);
}

std::uint32_t case_de(std::uint32_t p) { return (p * 2654435761u) >> (32 - 12); }

// The slot of position p: the one that holds it, or the free one where it goes.
std::uint32_t& chercher(std::uint32_t p) {
    const std::uint32_t cle = (p + 1) << BITS_ENTREE;
    std::uint32_t c = case_de(p);
    // One test, not two: the probe nearly always stops at once, and whether
    // on a free slot or on the position is anybody's guess.
    while ((index_info[c] != 0) & ((index_info[c] & ~MASQUE_ENTREE) != cle)) c = (c + 1) & (CASES - 1);
    return index_info[c];
}

// Adds entry indexees + 1 to the index.
void indexer_suivante() {
    ++indexees;
    const std::int16_t x = info_x[indexees];
    const std::int16_t y = info_y[indexees];
    if (static_cast<std::uint16_t>(x) >= LARGEUR || static_cast<std::uint16_t>(y) >= HAUTEUR) {
        index_complet = false;
        return;
    }
    const std::uint32_t p = position(x, y);
    std::uint32_t& c = chercher(p);
    if (c == 0) {
        c = (p + 1) << BITS_ENTREE | static_cast<std::uint32_t>(indexees);
        cases_prises[nombre_prises++] = static_cast<std::uint16_t>(&c - index_info);
    }
}

// Brings the index up to entries 1 ... cur_info - 1. The table only grows
// within a cycle and starts again from entry 1 at the next, so a table
// shorter than the index means a new cycle. False when the index cannot
// answer and the table must be searched.
bool index_a_jour() {
    if (tour_indexe != tour_info) {
        tour_indexe = tour_info;
        vider_index();
    }
    if (cur_info < 1 || cur_info >= static_cast<int>(CASES / 4)) return false;
    if (cur_info - 1 < indexees) vider_index();
    while (indexees < cur_info - 1) indexer_suivante();
    return index_complet;
}

}  // namespace

void mem_collective(std::int16_t x, std::int16_t y) {
    // The whole table is searched: with one entry per ant and cycle at most,
    // it cannot fill.
    std::int16_t k = 1;
    if (index_a_jour() && static_cast<std::uint16_t>(x) < LARGEUR &&
        static_cast<std::uint16_t>(y) < HAUTEUR) {
        const std::uint32_t c = chercher(position(x, y));
        k = c != 0 ? static_cast<std::int16_t>(c & MASQUE_ENTREE) : cur_info;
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
    // Indexed at once when the index had the table up to here.
    if (indexees == cur_info - 2 && tour_indexe == tour_info && cur_info < static_cast<int>(CASES / 4))
        indexer_suivante();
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
