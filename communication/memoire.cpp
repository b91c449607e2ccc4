#include "communication/memoire.hpp"

#include <bit>

#include "colony/etat.hpp"
#include "colony/voisins.hpp"
#include "screen/plateforme.hpp"

namespace fm {

void communication() {
    const std::int16_t x = x_fourmi[num];
    const std::int16_t y = y_fourmi[num];
    // The eight neighbours are looked at first, then the ants among them are
    // met in the order of the directions; meeting them draws nothing, so the
    // pixels cannot change in between.
    unsigned voisines = 0;
    if (x >= 1 && x < LARGEUR - 3 && y >= 1 && y < HAUTEUR - 1) {
        voisines = voisins_de_couleur(x, y, 15);
    } else {
        for (int i = 1; i <= 8; ++i)
            voisines |= static_cast<unsigned>(_getpixel(static_cast<std::int16_t>(x + xd[i]),
                                                        static_cast<std::int16_t>(y + yd[i])) == 15)
                        << i;
    }
    rencontres(voisines);
}

namespace {

// The first entry of the info table at each position, so that a contact
// costs one read instead of a search through up to 999 entries: by pixel,
// the ant of that entry (entries do not change once written), 0 for none,
// with the list of the pixels set so that a new cycle clears only those.
// Entries are indexed in the order of the table, which keeps the first
// match.
std::uint16_t index_info[HAUTEUR][LARGEUR];
std::uint32_t cases_prises[1024];  // the pixels set, as y * LARGEUR + x
std::uint32_t nombre_prises = 0;
std::int16_t indexees = 0;         // entries 1 ... indexees are in the index
bool index_complet = true;         // false once an entry cannot be indexed
std::uint32_t tour_indexe = ~0u;
constexpr std::int16_t ENTREES_INDEXEES = 1023;

void vider_index() {
    std::uint16_t* const cases = &index_info[0][0];
    for (std::uint32_t i = 0; i < nombre_prises; ++i) cases[cases_prises[i]] = 0;
    nombre_prises = 0;
    indexees = 0;
    index_complet = true;
}

// Entry `entree` at (x, y), on the screen, unless an earlier one holds it.
void indexer(std::int16_t x, std::int16_t y, std::int16_t entree) {
    // An entry of ant 0 would read as none: the table is searched instead.
    if (info_num[entree] == 0) {
        index_complet = false;
        return;
    }
    std::uint16_t& c = index_info[y][x];
    if (c == 0) {
        c = static_cast<std::uint16_t>(info_num[entree]);
        cases_prises[nombre_prises++] = static_cast<std::uint32_t>(y) * LARGEUR + static_cast<std::uint32_t>(x);
    }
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
    indexer(x, y, indexees);
}

// Brings the index up to entries 1 ... cur_info - 1. The table only grows
// within a cycle and starts again from entry 1 at the next, so a table
// shorter than the index means a new cycle. False when the index cannot
// answer and the table must be searched.
bool rattraper_index();

bool index_a_jour() {
    // Mostly the index is up to date already, entries being indexed as
    // they are added.
    if (tour_indexe == tour_info && indexees == cur_info - 1 && cur_info >= 1 &&
        cur_info <= ENTREES_INDEXEES)
        return index_complet;
    return rattraper_index();
}

[[gnu::noinline]] bool rattraper_index() {
    if (tour_indexe != tour_info) {
        tour_indexe = tour_info;
        vider_index();
    }
    if (cur_info < 1 || cur_info > ENTREES_INDEXEES) return false;
    if (cur_info - 1 < indexees) vider_index();
    while (indexees < cur_info - 1) indexer_suivante();
    return index_complet;
}

// a when c, else b, in masks: the compiler turns a conditional expression
// back into branches.
std::int16_t choisir(bool c, std::int16_t a, std::int16_t b) {
    const unsigned masque = 0u - static_cast<unsigned>(c);
    const unsigned ub = static_cast<std::uint16_t>(b);
    return static_cast<std::int16_t>(ub ^ ((ub ^ static_cast<std::uint16_t>(a)) & masque));
}


}  // namespace

void mem_collective(std::int16_t x, std::int16_t y) {
    // The whole table is searched: with one entry per ant and cycle at most,
    // it cannot fill.
    if (index_a_jour() && static_cast<std::uint16_t>(x) < LARGEUR &&
        static_cast<std::uint16_t>(y) < HAUTEUR) {
        const std::uint16_t fourmi = index_info[y][x];
        if (fourmi != 0) echange_info(static_cast<std::int16_t>(fourmi));
        else deverse_info();
        return;
    }
    std::int16_t k = 1;
    while (k < cur_info && !(info_x[k] == x && info_y[k] == y)) ++k;
    if (k != cur_info) echange_info(info_num[k]);
    else deverse_info();
}

// Not inlined in the step: a small colony rarely comes here, and inlined the
// loop only crowds the rest of the step.
[[gnu::noinline]] void rencontres(unsigned voisines) {
    deja_verse = 0;
    if (voisines == 0) return;
    const std::int16_t x = x_fourmi[num];
    const std::int16_t y = y_fourmi[num];
    if (x >= 1 && x < LARGEUR - 1 && y >= 1 && y < HAUTEUR - 1 && index_a_jour()) {
        // mem_collective for each neighbour, without a branch: whether a
        // neighbour is in the table is as good as random. The ant's own
        // entry, added for the first neighbour not found, lies on its own
        // pixel, never on a neighbour's, and holds nothing an exchange
        // changes: it can be added after the exchanges.
        // The ants found, in the order of the directions; then the
        // exchanges, with this ant's memory held aside until the last.
        const std::uint16_t* const ici = &index_info[y][x];
        std::int16_t autres[8];
        int trouvees = 0;
        bool manque = false;
        do {
            const int k = std::countr_zero(voisines);
            voisines &= voisines - 1;
            const std::uint16_t fourmi = ici[DECALAGE[k]];
            const bool trouve = fourmi != 0;
            manque |= !trouve;
            autres[trouvees] = static_cast<std::int16_t>(fourmi);
            trouvees += trouve;
        } while (voisines != 0);
        std::int16_t m = mem_fourmi[num], xm = xdes_fourmi[num], ym = ydes_fourmi[num];
        for (int j = 0; j < trouvees; ++j) {
            // echange_info(autres[j]).
            const std::int16_t i = autres[j];
            const std::int16_t mi = mem_fourmi[i], xi = xdes_fourmi[i], yi = ydes_fourmi[i];
            const bool donne = m > mi;
            const bool recoit = mi > m;
            mem_fourmi[i] = choisir(donne, static_cast<std::int16_t>(m - 4), mi);
            xdes_fourmi[i] = choisir(donne, xm, xi);
            ydes_fourmi[i] = choisir(donne, ym, yi);
            m = choisir(recoit, static_cast<std::int16_t>(mi - 4), m);
            xm = choisir(recoit, xi, xm);
            ym = choisir(recoit, yi, ym);
        }
        mem_fourmi[num] = m;
        xdes_fourmi[num] = xm;
        ydes_fourmi[num] = ym;
        if (manque) {
            // deverse_info, whose entry the index takes at once: the index
            // is up to date, and the ant on the screen.
            info_x[cur_info] = x;
            info_y[cur_info] = y;
            info_num[cur_info] = num;
            deja_verse = 1;
            ++indexees;
            indexer(x, y, cur_info);
            ++cur_info;
        }
        return;
    }
    while (voisines != 0) {
        const int i = std::countr_zero(voisines);
        voisines &= voisines - 1;
        mem_collective(static_cast<std::int16_t>(x + xd[i]), static_cast<std::int16_t>(y + yd[i]));
    }
}

void deverse_info() {
    if (deja_verse != 0) return;
    info_x[cur_info] = x_fourmi[num];
    info_y[cur_info] = y_fourmi[num];
    info_num[cur_info] = num;
    ++cur_info;
    deja_verse = 1;
    // Indexed at once when the index had the table up to here.
    if (indexees == cur_info - 2 && tour_indexe == tour_info && cur_info <= ENTREES_INDEXEES)
        indexer_suivante();
}

void echange_info(std::int16_t i) {
    // The stronger memory goes to the other ant, less 4; equal ones stay.
    // Worked out without a branch, since which ant gives is as good as random.
    const std::int16_t m = mem_fourmi[num], mi = mem_fourmi[i];
    const std::int16_t x = xdes_fourmi[num], xi = xdes_fourmi[i];
    const std::int16_t y = ydes_fourmi[num], yi = ydes_fourmi[i];
    const bool donne = m > mi;
    const bool recoit = mi > m;
    mem_fourmi[i] = choisir(donne, static_cast<std::int16_t>(m - 4), mi);
    xdes_fourmi[i] = choisir(donne, x, xi);
    ydes_fourmi[i] = choisir(donne, y, yi);
    mem_fourmi[num] = choisir(recoit, static_cast<std::int16_t>(mi - 4), m);
    xdes_fourmi[num] = choisir(recoit, xi, x);
    ydes_fourmi[num] = choisir(recoit, yi, y);
}

}  // namespace fm
