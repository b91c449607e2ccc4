/*
 * Writes the outputs asked for in the options once a run is over, and rebuilds that run as a Rejeu
 * from the global counters for the recording. A failed output is reported and the next ones are
 * still tried. The counters are read as they stand, so this must happen before another run changes
 * them.
 */
#include "program/sorties.hpp"

#include <cstdio>
#include <vector>

#include "colony/etat.hpp"
#include "platform/plateforme.hpp"
#include "program/ecriture.hpp"
#include "program/instantane.hpp"
#include "program/releves.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

// The returned writer owns its text, so it doesn't depend on the caller's string; a short write
// counts as a failure.
Ecrivain ecrit(std::string t) {
    return [t = std::move(t)](std::FILE* f) { return std::fwrite(t.data(), 1, t.size(), f) == t.size(); };
}

}  // namespace

Rejeu course_terminee(bool fermee) {
    Rejeu r;
    r.graine = static_cast<unsigned short>(derniere_graine);
    r.fourmis = nb_fourmi;
    r.cycle = cycle_courant;
    const std::uint64_t polls_faits = static_cast<std::uint64_t>(cycle_courant) * static_cast<std::uint64_t>(nb_fourmi);
    if (fermee) {
        r.fin = FinRejeu::fermeture;
        // With 100 ants, 7 cycles and 730 polls, 30 polls belong to an unfinished cycle, so the
        // end is cycle 8 with case_fourmi 30. At exactly 700 polls the cycle stays 7.
        if (nombre_polls > polls_faits) {
            r.cycle = cycle_courant + 1;
            r.case_fourmi = static_cast<int>(nombre_polls - polls_faits);
        }
    } else {
        r.fin = nb == 'F' || nb == 'f' ? FinRejeu::arret : FinRejeu::cycles;
    }
    for (const ToucheRecue& t : touches_recues)
        r.touches.push_back(position_touche(t.poll, t.code, r.fourmis, r.cycle));
    return r;
}

bool ecrire_sorties(const Options& o, bool fermee, Film& film, DiffusionReleves* diffusion,
                    std::string& echec) {
    bool ok = true;
    std::string erreur;
    auto echouer = [&]() {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        // The caller gets the first failure; the later ones are only printed.
        if (ok) echec = erreur;
        ok = false;
    };
    if (film.ouvert() && !film.finir(nombre_polls, erreur)) echouer();
    if (o.enregistrement && !ecrire_sur(*o.enregistrement, ecrit(texte_rejeu(course_terminee(fermee))), erreur))
        echouer();
    if (o.instantane && !ecrire_sur(*o.instantane, ecrire_png, erreur)) echouer();
    if (o.dump && !ecrire_sur(*o.dump, ecrit(texte_fourmis()), erreur)) echouer();
    // Must come before the statistics and the plot, which are made from the kept rows.
    relever_fin();
    if (diffusion != nullptr) {
        if (!diffusion->finir()) {
            // finir gives no reason for its failure, so the message is set here.
            erreur = "cannot write to the standard output";
            echouer();
        }
    } else if (o.statistiques && !ecrire_sur(*o.statistiques, ecrire_releves, erreur)) {
        echouer();
    }
    if (o.trace && !tracer_releves(*o.trace, nb_fourmi, derniere_graine, erreur)) echouer();
    return ok;
}

bool ecrire_resultat(const std::string& chemin, const ResultatCourse& r) {
    std::string erreur;
    if (ecrire_sur(chemin, ecrit(entete_csv(false) + ligne_csv(r)), erreur)) return true;
    std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
    return false;
}

}  // namespace fm
