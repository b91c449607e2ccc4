#include "communication/memoire.hpp"

#include <bit>

#include "platform/couleurs.hpp"
#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "colony/voisins.hpp"
#include "communication/compteurs.hpp"
#include "platform/plateforme.hpp"

namespace fm {

void communication() {
    // The eight neighbours are looked at first, then the ants among them are
    // met in the order of the directions; meeting them draws nothing, so the
    // pixels cannot change in between.
    rencontres(voisins_de_couleur(x_fourmi[num], y_fourmi[num], FOURMI));
}

namespace {

// The first entry of the info table at each position, so that a contact
// costs one read instead of a search through up to 999 entries: by pixel,
// the ant of that entry (entries do not change once written), 0 for none,
// with the list of the pixels set so that a new cycle clears only those.
// Entries are indexed in the order of the table, which keeps the first
// match.
// Derived from the info table, the index is a cache: it starts over empty
// when the state is put back.
#define FM_INDEX_CONTACTS(X)                                                     \
    X(std::uint16_t, index_info, [HAUTEUR][LARGEUR], , cache)                     \
    /* The pixels set, as y * LARGEUR + x. */                                    \
    X(std::uint32_t, cases_prises, [1024], , cache)                               \
    X(std::uint32_t, nombre_prises, , 0, cache)                                   \
    /* Entries 1 ... indexees are in the index. */                               \
    X(std::int16_t, indexees, , 0, cache)                                         \
    /* False once an entry cannot be indexed. */                                 \
    X(bool, index_complet, , true, cache)                                         \
    /* The tour_info the index was made for. */                                  \
    X(std::uint32_t, tour_indexe, , ~0u, cache)
FM_INDEX_CONTACTS(FM_DEFINIR)
constexpr std::int16_t ENTREES_INDEXEES = 1023;

void vider_index() {
    std::uint16_t* const cases = &index_info[0][0];
    for (std::uint32_t i = 0; i < nombre_prises; ++i) cases[cases_prises[i]] = 0;
    nombre_prises = 0;
    indexees = 0;
    index_complet = true;
}

// Adds entry indexees + 1, at (x, y), to the index.
void indexer_suivante(std::int16_t x, std::int16_t y) {
    ++indexees;
    // Off the screen, or of ant 0, which would read as none: the table is
    // searched instead.
    if (static_cast<std::uint16_t>(x) >= LARGEUR || static_cast<std::uint16_t>(y) >= HAUTEUR ||
        info_num[indexees] == 0) {
        index_complet = false;
        return;
    }
    std::uint16_t& c = index_info[y][x];
    if (c == 0) {
        c = static_cast<std::uint16_t>(info_num[indexees]);
        cases_prises[nombre_prises++] = static_cast<std::uint32_t>(y) * LARGEUR + static_cast<std::uint32_t>(x);
    }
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
    while (indexees < cur_info - 1) indexer_suivante(info_x[indexees + 1], info_y[indexees + 1]);
    return index_complet;
}

// a when c, else b, in masks: the compiler turns a conditional expression
// back into branches.
std::int16_t choisir(bool c, std::int16_t a, std::int16_t b) {
    const unsigned masque = 0u - static_cast<unsigned>(c);
    const unsigned ub = static_cast<std::uint16_t>(b);
    return static_cast<std::int16_t>(ub ^ ((ub ^ static_cast<std::uint16_t>(a)) & masque));
}

// echange_info(i), the current ant's memory and destination held in m, xm,
// ym, the exchange's loss in `perte`. The stronger memory goes to the other
// ant, less the loss; equal ones stay. Worked out without a branch, since
// which ant gives is as good as random.
void echanger(std::int16_t& m, std::int16_t& xm, std::int16_t& ym, std::int16_t i, int perte) {
    const std::int16_t mi = mem_fourmi[i], xi = xdes_fourmi[i], yi = ydes_fourmi[i];
    const bool donne = m > mi;
    const bool recoit = mi > m;
    mem_fourmi[i] = choisir(donne, static_cast<std::int16_t>(m - perte), mi);
    xdes_fourmi[i] = choisir(donne, xm, xi);
    ydes_fourmi[i] = choisir(donne, ym, yi);
    m = choisir(recoit, static_cast<std::int16_t>(mi - perte), m);
    xm = choisir(recoit, xi, xm);
    ym = choisir(recoit, yi, ym);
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
    contacts_cycle += VOISINS_DANS[voisines >> 1 & 0xFF];  // directions 1 ... 8 are bits 1 ... 8
    const std::int16_t x = x_fourmi[num];
    const std::int16_t y = y_fourmi[num];
    if (x >= 1 && x < LARGEUR - 1 && y >= 1 && y < HAUTEUR - 1 && index_a_jour()) {
        // mem_collective for each neighbour, without a branch: whether a
        // neighbour is in the table is as good as random. The ants found
        // are gathered in the order of the directions, then met, this ant's
        // memory held aside until the last. Its own entry, added for the
        // first neighbour not found, lies on its own pixel, never on a
        // neighbour's, and holds nothing an exchange changes: it can be
        // added after the exchanges.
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
        echanges_cycle += static_cast<std::uint32_t>(trouvees);
        // Without exchanges the ants found are only counted.
        if (parametres.echange != 0) {
            const int perte = parametres.perte_echange;
            std::int16_t m = mem_fourmi[num], xm = xdes_fourmi[num], ym = ydes_fourmi[num];
            for (int j = 0; j < trouvees; ++j) echanger(m, xm, ym, autres[j], perte);
            mem_fourmi[num] = m;
            xdes_fourmi[num] = xm;
            ydes_fourmi[num] = ym;
        }
        if (manque) deverse_info();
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
    const std::int16_t x = x_fourmi[num], y = y_fourmi[num];
    info_x[cur_info] = x;
    info_y[cur_info] = y;
    info_num[cur_info] = num;
    // Indexed at once when the index had the table up to here.
    if (indexees == cur_info - 1 && tour_indexe == tour_info && cur_info < ENTREES_INDEXEES)
        indexer_suivante(x, y);
    ++cur_info;
    deja_verse = 1;
}

void echange_info(std::int16_t i) {
    ++echanges_cycle;
    if (parametres.echange == 0) return;
    std::int16_t m = mem_fourmi[num], xm = xdes_fourmi[num], ym = ydes_fourmi[num];
    echanger(m, xm, ym, i, parametres.perte_echange);
    mem_fourmi[num] = m;
    xdes_fourmi[num] = xm;
    ydes_fourmi[num] = ym;
}

namespace {

const Globale globales[] = {FM_ETAT_COMMUNICATION(FM_GLOBALE) FM_INDEX_CONTACTS(FM_GLOBALE)};

}  // namespace

FM_ETAT_COMMUNICATION(FM_DEFINIR)
const Globales GLOBALES_COMMUNICATION{globales};

void reinitialiser_communication() { remettre_globales(GLOBALES_COMMUNICATION); }

}  // namespace fm
