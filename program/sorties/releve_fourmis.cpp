/*
 * Gathers the ants' rows as CSV text in memory, where it stays until the caller reads it. The
 * start gives cycle 0, each multiple of the period adds a block, and the end adds the last cycle
 * if it is not there yet.
 */
#include "program/sorties/releve_fourmis.hpp"

#include "colony/etat.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

const char* const ENTETE_FOURMIS = "cycle,ant,x,y,state,memory,steps,dest_x,dest_y\n";

namespace {

// The states as the statistics' columns name them.
const char* nom_colonne(EtatFourmi e) {
    switch (e) {
        case EtatFourmi::au_nid: return "at_nest";
        case EtatFourmi::perdue: return "lost";
        case EtatFourmi::mur: return "wall";
        case EtatFourmi::memoire: return "remembering";
        case EtatFourmi::cherche: return "searching";
    }
    return "searching";
}

}  // namespace

void ReleveFourmis::garder(std::int64_t cycle) {
    if (texte_.empty()) texte_ = ENTETE_FOURMIS;
    dernier_ = cycle;
    if (x_fourmi == nullptr) return;
    char ligne[160];
    for (int i = 1; i <= nb_fourmi; ++i) {
        const LigneFourmi l = ligne_de(i);
        const int n = std::snprintf(ligne, sizeof ligne, "%lld,%d,%d,%d,%s,%d,%d,%d,%d\n",
                                    static_cast<long long>(cycle), i, l.x, l.y, nom_colonne(l.etat), l.mem, l.pas,
                                    l.xdes, l.ydes);
        // The widest row, with a 20-character cycle and seven 11-character numbers, takes 117
        // characters, so 160 never cuts one.
        if (n > 0) texte_.append(ligne, static_cast<std::size_t>(n));
    }
}

void ReleveFourmis::commencer() { garder(0); }

void ReleveFourmis::fin_cycle(std::int64_t cycle) {
    if (cycle % periode_ == 0) garder(cycle);
}

void ReleveFourmis::finir(std::int64_t cycle) {
    if (texte_.empty()) texte_ = ENTETE_FOURMIS;
    // With a period of 50, a run ended at 120 gains a block here; one ended at 100 does not.
    if (cycle != dernier_) garder(cycle);
}

}  // namespace fm
