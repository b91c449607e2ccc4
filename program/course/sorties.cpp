/*
 * Turns the state a run leaves behind into its output files. `course_terminee` builds the replay
 * description from the simulation's globals, so it has to be called before they are reset for
 * another run. `ecrire_sorties` writes the outputs asked for at the end, and the other functions
 * cover the starting picture, the numbered records and the result row. Failures are said on
 * standard error and returned as false, so the caller can still set its status.
 */
#include "program/course/sorties.hpp"

#include <cstdio>
#include <utility>
#include <vector>

#include "colony/ecran.hpp"
#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "platform/plateforme.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/sorties/instantane.hpp"
#include "program/sorties/releves.hpp"
#include "platform/script_touches.hpp"
#include "program/ecriture/restes.hpp"
#include "program/sorties/signaux.hpp"
#include "simulation/cycle.hpp"
#include "simulation/modifications.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

void nettoyer_restes_course(const Options& o) {
    std::vector<std::string> chemins;
    for (const SortieDemandee& s : sorties_demandees(o)) chemins.push_back(s.chemin);
    nettoyer_restes_des_sorties(chemins);
}

// Also used for a capture in mid-run, so it only reads the globals. The cases are tried in order,
// and a closed window wins over a lost one, an interruption or a signal.
Rejeu course_terminee(const FinBoucle& fin) {
    Rejeu r;
    r.graine = static_cast<unsigned short>(derniere_graine);
    r.fourmis = nb_fourmi;
    r.cycle = cycle_courant;
    r.parametres_depart = parametres_au_depart;
    if (!monde.empty()) r.somme_monde = somme_monde(monde);
    // The slot of the last poll of the cycle under way (0: none yet).
    const int dernier_poll = static_cast<int>(case_du_dernier_poll(nombre_polls, cycle_courant, nb_fourmi));
    // The slot of the cycle under way: the one that waits, or the one whose
    // poll was not made.
    const int case_en_cours = dernier_poll + (attente_touche ? 0 : 1);
    // With 10 cycles done and slot 3 polled last, the end is cycle 11, slot 3. With no poll made
    // in the cycle under way, it stays at cycle 10 with no slot.
    if (fin.fermee) {
        r.fin = FinRejeu::fermeture;
        if (dernier_poll > 0) {
            r.cycle = cycle_courant + 1;
            r.case_fourmi = dernier_poll;
        }
    } else if (fin.perdue) {
        r.fin = FinRejeu::perdue;
        // Between two cycles no slot is under way, so the end stays on the last finished cycle.
        if (!entre_cycles) {
            r.attente = attente_touche;
            r.cycle = cycle_courant + 1;
            r.case_fourmi = case_en_cours;
        }
    } else if (fin.interruption != 0) {
        r.fin = fin.interruption == 1 ? FinRejeu::script : FinRejeu::signal;
        // A value above 128 carries a signal number, as in a shell's exit status: 130 gives signal
        // 2.
        r.signal = fin.interruption > 128 ? fin.interruption - 128 : 0;
        r.attente = attente_touche && r.fin == FinRejeu::signal;
        r.cycle = cycle_courant + 1;
        r.case_fourmi = case_en_cours;
    } else if (signal_recu != 0) {
        // The loop was over: the run is whole, its status the signal's.
        r.fin = FinRejeu::signal;
        r.signal = signal_recu;
    } else {
        r.fin = nb == 'F' || nb == 'f' ? FinRejeu::arret : FinRejeu::cycles;
    }
    // Keys and edits come after the cases above, because both depend on the final `r.cycle`.
    for (const ToucheRecue& t : touches_recues)
        r.touches.push_back(position_touche(t.poll, t.code, r.fourmis, r.cycle));
    // Every edit up to the last cycle, asked during the run or given with it;
    // those of the last cycle never acted, and replay the same.
    for (const Modification& m : modifications())
        if (m.cycle <= r.cycle) r.modifications.push_back(m);
    return r;
}

// One failed output does not stop the others: each is still tried, the result is false, and
// `echec` keeps the first reason only.
bool ecrire_sorties(const Options& o, const FinBoucle& fin, Film& film, DiffusionReleves* diffusion,
                    std::string& echec, ReleveFourmis* fourmis, const Figures* depart) {
    bool ok = true;
    std::string erreur;
    // Reads `erreur` by reference, so the reason must be in place before the call.
    auto echouer = [&]() {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        if (ok) echec = erreur;
        ok = false;
    };
    if (film.ouvert() && !film.finir(nombre_polls, erreur)) echouer();
    sortie_ecrite("--movie");
    if (o.enregistrement && !ecrire_texte_sur(*o.enregistrement, texte_rejeu(course_terminee(fin)), erreur))
        echouer();
    sortie_ecrite("--record");
    const int zoom = o.zoom.value_or(1);
    if (o.instantane && !ecrire_sur(*o.instantane, [zoom](std::FILE* f) { return ecrire_png_agrandi(f, zoom); }, erreur))
        echouer();
    sortie_ecrite("--snapshot");
    if (o.dump && !ecrire_texte_sur(*o.dump, texte_fourmis(), erreur)) echouer();
    sortie_ecrite("--dump");
    if (fourmis != nullptr && o.fourmis_fichier) {
        fourmis->finir(cycle_courant);
        if (!ecrire_texte_sur(*o.fourmis_fichier, fourmis->texte(), erreur)) echouer();
        sortie_ecrite("--ants-every");
    }
    relever_fin();
    // When the readings are streamed, finishing the stream replaces writing the `--stats` file.
    if (diffusion != nullptr) {
        if (!diffusion->finir()) {
            erreur = "cannot write to the standard output";
            echouer();
        }
    } else if (o.statistiques && !ecrire_sur(*o.statistiques, ecrire_releves, erreur)) {
        echouer();
    }
    sortie_ecrite("--stats");
    if (o.trace && !tracer_releves(*o.trace, nb_fourmi, derniere_graine, erreur, o.style == "paper",
                                   o.trace_part_nourriture ? depart : nullptr))
        echouer();
    sortie_ecrite("--plot");
    return ok;
}

bool ecrire_depart(const Options& o, std::string& echec) {
    // Without a starting picture to write, the test stops at its first half and succeeds.
    if (!o.instantane_depart || ecrire_sur(*o.instantane_depart, ecrire_png, echec)) return true;
    std::fprintf(stderr, "fourmiliere: %s\n", echec.c_str());
    return false;
}

// For run 2, "out/s.rep" becomes "out/s-2.rep"; run 1 and "-" keep their path unchanged.
std::string enregistrement_numero(const std::string& chemin, int numero) {
    if (numero <= 1 || chemin == "-") return chemin;
    const std::size_t dossier = chemin.find_last_of('/');
    const std::size_t debut = dossier == std::string::npos ? 0 : dossier + 1;
    // The last dot may belong to a folder: in "a.b/run" it is at 1, before the name's start at 4,
    // so the number goes at the end, "a.b/run-2".
    std::size_t point = chemin.find_last_of('.');
    // A name's leading dot is no extension's.
    if (point == std::string::npos || point <= debut) point = chemin.size();
    return chemin.substr(0, point) + "-" + std::to_string(numero) + chemin.substr(point);
}

bool ecrire_resultat(const std::string& chemin, const ResultatCourse& r) {
    std::string erreur;
    // The header takes its axes from the same run as the row, so that the columns of both agree.
    if (ecrire_texte_sur(chemin, entete_csv(false, axes_de(r.course)) + ligne_csv(r), erreur)) return true;
    std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
    return false;
}

}  // namespace fm
