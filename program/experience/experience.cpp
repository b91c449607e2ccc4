#include "program/experience/experience.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <sstream>

#include "platform/plateforme.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/ecriture/ecriture_chemin.hpp"
#include "program/experience/experience_barre.hpp"
#include "program/plan/experience_design.hpp"
#include "program/experience/experience_survie.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/plan/experience_plan.hpp"
#include "program/experience/experience_table.hpp"
#include "program/experience/experience_trace.hpp"
#include "program/experience/resume.hpp"
#include "program/experience/experience_travailleurs.hpp"
#include "program/sorties/gnuplot.hpp"
#include "program/ecriture/lecture.hpp"
#include "program/ecriture/restes.hpp"
#include "program/experience/verrou.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

std::string nom_programme = "fourmiliere";

namespace {

using horloge = std::chrono::steady_clock;

// ------------------------------------------------------------ the table

// The table in the file `chemin` (see lire_table).
bool lire_fichier_table(const std::string& chemin, Table& table, std::string& erreur,
                        std::vector<std::string>* abimees = nullptr) {
    const int fd = ouvrir_entree(chemin, erreur);
    if (fd < 0) return false;
    FluxEntree tampon(fd, TABLE_OCTETS_MAX);
    std::istream f(&tampon);
    bool ok = lire_table(f, chemin, table, erreur, abimees);
    ::close(fd);
    if (tampon.erreur() != 0) {
        erreur = "cannot read " + texte_affichable(chemin) + ": " + std::strerror(tampon.erreur());
        ok = false;
    } else if (tampon.trop_long()) {
        erreur = texte_affichable(chemin) + ": far too large to be a table";
        ok = false;
    }
    return ok;
}

// The picture of the rows given (line ends included) under the header.
template <class Lignes>
bool tracer(const OptionsExperience& e, const std::string& entete, const Lignes& lignes, std::string& erreur) {
    const auto colonnes = champs_csv(std::string_view(entete).substr(0, entete.size() - 1));
    std::vector<std::vector<std::string>> rangees;
    for (const std::string& ligne : lignes)
        if (!ligne.empty()) rangees.push_back(*champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1)));
    return tracer_experience(*e.trace, *colonnes, rangees, ReglagesTrace{e.trace_x, e.trace_log}, erreur);
}

bool tracer(const OptionsExperience& e, const Table& table, std::string& erreur) {
    std::vector<std::string> lignes;
    for (const auto& [cle, ligne] : table.lignes) lignes.push_back(ligne);
    return tracer(e, table.entete, lignes, erreur);
}

// The summary of the table's text, when --summary asks (with a Morris
// design, its elementary effects after a blank line); false when it failed
// (said).
bool resumer(const OptionsExperience& e, const std::string& texte, const std::string& morris = {}) {
    if (!e.resume) return true;
    std::string erreur;
    const std::optional<std::string> r = resumer_table(texte, erreur);
    if (r && ecrire_texte_sur(*e.resume, morris.empty() ? *r : *r + "\n" + morris, erreur)) return true;
    std::fprintf(stderr, "fourmiliere: --summary: %s\n", erreur.c_str());
    return false;
}

// The columns that hold the tables' rows: the union of their parameters
// (in the table's order) and of `until`; nothing, with why, when they differ
// otherwise (worlds, thresholds, measures, seconds), which no row could be
// filled in for.
std::optional<Axes> axes_union(const std::vector<Table>& parties, const std::vector<std::string>& noms,
                               std::string& erreur) {
    Axes u = parties.front().axes;
    const bool secondes = parties.front().entete != entete_csv(false, u);
    for (std::size_t k = 1; k < parties.size(); ++k) {
        const Axes& a = parties[k].axes;
        const char* autre = a.axe_monde != u.axe_monde                  ? "worlds"
                            : a.seuils != u.seuils   ? "thresholds"
                            : a.mesures != u.mesures ? (a.mesures == 0 || u.mesures == 0 ? "measures (one was made before them)"
                                                                                          : "measures (--measures)")
                            : (parties[k].entete != entete_csv(false, a)) != secondes ? "seconds (--timings)"
                                                                                     : nullptr;
        if (autre != nullptr) {
            erreur = noms[k] + " and " + noms.front() + " differ in their " + autre + ": they cannot be merged";
            return std::nullopt;
        }
        u.jusqua = u.jusqua || a.jusqua;
        u.taches = std::max(u.taches, a.taches);
        for (const DescriptionParametre* d : a.axes_parametres)
            if (std::find(u.axes_parametres.begin(), u.axes_parametres.end(), d) == u.axes_parametres.end()) u.axes_parametres.push_back(d);
    }
    std::sort(u.axes_parametres.begin(), u.axes_parametres.end(),
              [](const DescriptionParametre* a, const DescriptionParametre* b) { return rang_parametre(a) < rang_parametre(b); });
    return u;
}

// A part's row under the union's columns: `until` empty and a parameter at
// its default where the part had no column for them.
std::string ligne_unie(const std::string& ligne, const Axes& de, const Axes& vers) {
    const auto c = *champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
    std::vector<std::string> r(c.begin(), c.begin() + 4);
    std::size_t i = 4;
    if (vers.jusqua) r.push_back(de.jusqua ? c[i++] : std::string());
    for (const DescriptionParametre* d : vers.axes_parametres) {
        const auto p = std::find(de.axes_parametres.begin(), de.axes_parametres.end(), d);
        r.push_back(p != de.axes_parametres.end() ? c[i + static_cast<std::size_t>(p - de.axes_parametres.begin())]
                                             : texte_valeur(*d, d->defaut));
    }
    const auto figures = c.begin() + static_cast<std::ptrdiff_t>(colonne_fin(de) - (de.axe_monde ? 1 : 0));
    if (vers.taches > de.taches) {
        // The patches of a world of fewer: the others empty, before food_left.
        const auto reste = c.begin() + static_cast<std::ptrdiff_t>(colonne_fin(de) + 3 + static_cast<std::size_t>(de.taches));
        r.insert(r.end(), figures, reste);
        r.insert(r.end(), static_cast<std::size_t>(vers.taches - de.taches), std::string());
        r.insert(r.end(), reste, c.end());
    } else {
        r.insert(r.end(), figures, c.end());
    }
    return ligne_de_champs(r);
}

// The outputs of a sweep or a merge, none of which may be one of its inputs
// (the tables merged, the worlds); a sweep's own table is the input of
// --resume. False, having said why, when one is.
bool sorties_hors_entrees(const OptionsExperience& e) {
    std::vector<SortieDemandee> sorties, entrees;
    if (e.sortie) sorties.push_back({"--out", *e.sortie});
    if (e.trace) sorties.push_back({"--plot", *e.trace});
    if (e.resume) sorties.push_back({"--summary", *e.resume});
    if (e.trace_nourriture) sorties.push_back({"--plot-food", *e.trace_nourriture});
    if (e.trace_morris) sorties.push_back({"--plot-morris", *e.trace_morris});
    if (e.trace_survie) sorties.push_back({"--plot-survival", *e.trace_survie});
    for (const std::string& f : e.fichiers) entrees.push_back({"the table", f});
    for (const std::string& m : e.mondes) entrees.push_back({"--world", m});
    const std::string erreur = sortie_sur_entree(sorties, entrees);
    if (erreur.empty()) return true;
    std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
    return false;
}

int fusionner(const OptionsExperience& e) {
    Table table;
    std::string erreur;
    if (!sorties_hors_entrees(e)) return 2;
    // Not over the table of a sweep under way.
    VerrouTable verrou;
    if (!verrou.prendre(e.sortie.value_or("-"), erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        return 1;
    }
    std::vector<Table> parties;
    for (const std::string& f : e.fichiers) {
        if (!lire_fichier_table(f, parties.emplace_back(), erreur)) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return 1;
        }
    }
    const auto u = axes_union(parties, e.fichiers, erreur);
    if (!u) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        return 1;
    }
    table.axes = *u;
    table.entete = entete_csv(parties.front().entete != entete_csv(false, parties.front().axes), *u);
    for (std::size_t k = 0; k < parties.size(); ++k) {
        const std::string& f = e.fichiers[k];
        for (auto& [cle_partie, ligne_partie] : parties[k].lignes) {
            const std::string ligne =
                parties[k].axes == *u ? ligne_partie : ligne_unie(ligne_partie, parties[k].axes, *u);
            const auto cle = parties[k].axes == *u
                                 ? std::optional<Cle>(cle_partie)
                                 : cle_de(*champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1)), *u);
            const auto [place, nouvelle] = table.lignes.emplace(*cle, ligne);
            if (!nouvelle && place->second != ligne) {
                std::fprintf(stderr, "fourmiliere: %s: the run of %lld ants, seed %lld is in another table "
                             "with other figures\n",
                             f.c_str(), static_cast<long long>(cle->fourmis), static_cast<long long>(cle->graine));
                return 1;
            }
        }
    }
    int statut = 0;
    if (!ecrire_texte_sur(e.sortie.value_or("-"), texte_de(table), erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        statut = 1;
    }
    if (e.trace && !tracer(e, table, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        statut = 1;
    }
    if (!resumer(e, texte_de(table))) statut = 1;
    if (e.trace_survie) {
        const auto colonnes = *champs_csv(std::string_view(table.entete).substr(0, table.entete.size() - 1));
        std::vector<std::vector<std::string>> rangees;
        for (const auto& [cle, l] : table.lignes) rangees.push_back(*champs_csv(std::string_view(l).substr(0, l.size() - 1)));
        if (!tracer_survie(*e.trace_survie, e.seuil_survie, colonnes, rangees, erreur)) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            statut = 1;
        }
    }
    return signal_recu != 0 ? 128 + signal_recu : statut;
}

// ------------------------------------------------------------ the sweep

// --list: each run as the command that makes it alone, one a line, written
// as they are made, so that the list takes no memory of its own.
int lister(const Plan& plan, const std::string& instantanes, const std::string& statistiques, std::int64_t periode,
           const std::string& fourmis, std::int64_t periode_fourmis) {
    std::string texte, erreur;
    for (std::size_t j = 0; j < plan.taille(); ++j) {
        texte += commande_course(nom_programme, plan.course(j), instantanes, statistiques, periode, fourmis,
                                 periode_fourmis) + '\n';
        if (texte.size() < (1u << 16) && j + 1 < plan.taille()) continue;
        if (!ecrire_texte_sur("-", texte, erreur)) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return 1;
        }
        texte.clear();
    }
    return 0;
}

// The folders of the runs' files, made and open to new files; false, having
// said why, when one cannot be.
bool creer_dossiers(const std::string& instantanes, const std::string& statistiques, const std::string& fourmis) {
    for (const std::string& dossier : {instantanes, statistiques, fourmis}) {
        if (dossier.empty()) continue;
        // Each name followed as a single run's output follows it.
        Echec echec;
        if (creer_dossier(dossier, echec) && ::access(dossier.c_str(), W_OK | X_OK) != 0) echec.err = errno;
        if (echec.err != 0 || !echec.texte.empty()) {
            std::fprintf(stderr, "fourmiliere: cannot write in the folder %s: %s\n", texte_affichable(dossier).c_str(),
                         echec.texte.empty() ? std::strerror(echec.err) : echec.texte.c_str());
            return false;
        }
    }
    return true;
}

// Whether the table goes to a regular file, or a new one.
bool fichier_ordinaire(const std::string& chemin) {
    Cible cible;
    Echec echec;
    return chemin != "-" && resoudre_chemin(chemin, cible, echec) &&
           (cible.sorte == Cible::NOUVEAU || (cible.sorte == Cible::EXISTANT && S_ISREG(cible.etat.st_mode)));
}

// The table of a sweep: its rows by run, in the plan's order (which is the
// table's), empty for those not made yet.
struct TableBalayage {
    // With a Morris design: the elementary effects of the table's text.
    std::function<std::string(const std::string&)> morris;
    std::string entete;
    Axes axes;
    std::vector<std::string> lignes;
    std::size_t faites = 0;

    std::string texte() const {
        std::string t = entete;
        for (const std::string& l : lignes) t += l;
        return t;
    }
    // Writes the header and the rows to `f`; false when a write failed.
    bool ecrire(std::FILE* f) const {
        bool ok = std::fwrite(entete.data(), 1, entete.size(), f) == entete.size();
        for (const std::string& l : lignes) ok = ok && std::fwrite(l.data(), 1, l.size(), f) == l.size();
        return ok;
    }
    void poser(std::size_t j, std::string ligne) {
        if (lignes[j].empty()) ++faites;
        lignes[j] = std::move(ligne);
    }
};

// --resume: into `table`, the rows of the table in `sortie` that ended
// normally; the others (a signal, a crash, an error) and the damaged ones are
// made again. False, having said why, when that table is not one of this sweep.
bool reprendre(const OptionsExperience& e, const std::string& sortie, const Plan& plan, TableBalayage& table) {
    std::string erreur;
    Table avant;
    std::vector<std::string> abimees;
    if (!lire_fichier_table(sortie, avant, erreur, &abimees)) {
        std::fprintf(stderr, "fourmiliere: --resume: %s\n", erreur.c_str());
        return false;
    }
    if (avant.entete != table.entete) {
        if (avant.axes == table.axes)
            std::fprintf(stderr, "fourmiliere: --resume: %s has other columns (--timings %s)\n",
                         texte_affichable(sortie).c_str(), e.secondes ? "was not given" : "was given");
        else if (avant.axes.mesures != table.axes.mesures && avant.axes.mesures == 0)
            std::fprintf(stderr, "fourmiliere: --resume: %s has other columns (made before the whole run's "
                         "measures: make it again without --resume, or into another --out)\n", texte_affichable(sortie).c_str());
        else if (avant.axes.mesures != table.axes.mesures)
            std::fprintf(stderr, "fourmiliere: --resume: %s has other columns (its --measures differ: %s)\n",
                         texte_affichable(sortie).c_str(), texte_mesures(avant.axes.mesures).c_str());
        else
            std::fprintf(stderr, "fourmiliere: --resume: %s has other columns (another sweep: its --set "
                         "or --world differ)\n", texte_affichable(sortie).c_str());
        return false;
    }
    for (const std::string& a : abimees) std::fprintf(stderr, "fourmiliere: --resume: %s: made again\n", a.c_str());
    const auto colonnes = *champs_csv(std::string_view(avant.entete).substr(0, avant.entete.size() - 1));
    std::size_t refaites = 0;
    for (auto& [cle, ligne] : avant.lignes) {
        const auto j = plan.indice(cle);
        if (!j) {
            std::fprintf(stderr,
                         "fourmiliere: --resume: %s holds a run that is not one of this sweep (%lld ants, "
                         "seed %lld, %lld cycles)\n",
                         texte_affichable(sortie).c_str(), static_cast<long long>(cle.fourmis),
                         static_cast<long long>(cle.graine), static_cast<long long>(cle.cycles));
            return false;
        }
        const auto champs = champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
        if (ligne_normale(colonnes, *champs)) table.poser(*j, std::move(ligne));
        else ++refaites;
    }
    if (refaites > 0)
        std::fprintf(stderr, "fourmiliere: --resume: %zu run%s that did not end normally made again\n", refaites,
                     refaites == 1 ? "" : "s");
    return true;
}

// A sweep under way: the table as the runs fill it, kept on disk as it goes
// when it goes to a file, and the bar on the terminal.
struct Balayage {
    Balayage(const OptionsExperience& options, TableBalayage& t, const std::vector<std::size_t>& restantes)
        : e(options), sortie(options.sortie.value_or("-")), table(t), a_faire(restantes) {}

    const OptionsExperience& e;
    const std::string sortie;
    TableBalayage& table;
    const std::vector<std::size_t>& a_faire;  // the runs not yet in the table, by their place in the plan
    const bool terminal = isatty(2) != 0;
    // A file is rewritten whole as the sweep goes; anything else (the
    // standard output, a pipe, a device) is given the header at once, then
    // the rows once the sweep is over.
    const bool fichier = fichier_ordinaire(sortie);
    EcritureEnCours flux;
    const horloge::time_point debut = horloge::now();
    horloge::time_point derniere_ecriture = debut;
    horloge::duration intervalle = std::chrono::seconds(2);
    std::size_t nouvelles = 0, echecs = 0, pas_faites = 0;
    double secondes_courses = 0;
    bool ecrite = true;  // the file holds every row made
    std::string erreur;

    double secondes() const { return std::chrono::duration<double>(horloge::now() - debut).count(); }

    void montrer() const {
        if (terminal) barre(table.faites, table.lignes.size(), nouvelles, a_faire.size(), secondes());
    }

    bool dire(bool ok) {
        if (!ok) std::fprintf(stderr, "%sfourmiliere: %s\n", terminal ? "\n" : "", erreur.c_str());
        return ok;
    }

    // Before the first run: the table as it stands, so that a target that
    // takes nothing is found before any run is made.
    bool ecrire_fichier() {
        return dire(ecrire_sur(sortie, [this](std::FILE* f) { return table.ecrire(f); }, erreur));
    }

    bool commencer() {
        if (fichier) return ecrire_fichier();
        if (!flux.ouvrir(sortie, erreur)) return dire(false);
        const bool ok = std::fputs(table.entete.c_str(), flux.flux()) >= 0 && std::fflush(flux.flux()) == 0;
        return ok || dire(flux.valider(erreur, errno ? errno : EIO));
    }

    bool ecrire() {
        if (fichier) return ecrire_fichier();
        bool ok = true;
        for (const std::string& l : table.lignes)
            ok = ok && std::fwrite(l.data(), 1, l.size(), flux.flux()) == l.size();
        return dire(flux.valider(erreur, ok ? 0 : (errno ? errno : EIO)));
    }

    // Run `i` of those left ended with this row, in `s` seconds.
    void rendu(std::size_t i, const std::string& ligne, double s) {
        std::string l = ligne;
        if (e.secondes) {
            char t[32];
            std::snprintf(t, sizeof t, ",%.3f\n", s);
            l.pop_back();
            l += t;
        }
        const auto champs = champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
        const std::size_t statut = colonne_fin(table.axes) + 1;
        if (champs && champs->size() > statut && (*champs)[statut] != "0") ++echecs;
        // An error before the first cycle: the run could not be made at all
        // (an output refused, say), which no other run of the sweep escapes.
        if (champs && champs->size() > statut + 1 && (*champs)[statut - 1] == "error" && (*champs)[statut + 1] == "0")
            ++pas_faites;
        table.poser(a_faire[i], std::move(l));
        ++nouvelles;
        secondes_courses += s;
        ecrite = false;
        // A long sweep keeps its table on disk as it goes, taking no more
        // than a twentieth of the time to write it.
        if (fichier && horloge::now() - derniere_ecriture > intervalle) {
            const auto t = horloge::now();
            ecrite = ecrire();
            derniere_ecriture = horloge::now();
            intervalle = std::max<horloge::duration>(std::chrono::seconds(2), 20 * (derniere_ecriture - t));
        }
        montrer();
    }
};

// Makes the runs left, writes the table and says what was done; then draws it.
int balayer(const OptionsExperience& e, TableBalayage& table, const Plan& plan,
            const std::vector<std::size_t>& a_faire, const ReglagesTravail& r) {
    Balayage b(e, table, a_faire);
    // Caught until the end, so that the last write of the table is whole.
    Signaux signaux;
    signal_balayage = 0;
    if (!b.commencer()) return signal_balayage ? 128 + signal_balayage : 1;
    b.montrer();
    const bool interrompue = !executer_courses(
        a_faire.size(), [&](std::size_t i) { return plan.course(a_faire[i]); }, r,
        [&b](std::size_t i, const std::string& ligne, double s) { b.rendu(i, ligne, s); }, [&b] { b.montrer(); },
        signal_balayage);
    const double secondes = b.secondes();
    if (b.terminal) std::fputc('\n', stderr);
    int statut = 0;
    if (!b.ecrite || !b.fichier || interrompue) statut = b.ecrire() ? 0 : 1;
    b.ecrite = true;
    std::fprintf(stderr, "fourmiliere: %zu of %zu runs in the table; %zu made in %.1f s (%.2f runs/s, %.2f s a run, "
                 "%d workers)%s%s\n",
                 table.faites, table.lignes.size(), b.nouvelles, secondes,
                 secondes > 0 ? b.nouvelles / secondes : 0.0, b.nouvelles ? b.secondes_courses / b.nouvelles : 0.0,
                 r.travailleurs, b.echecs ? (", " + std::to_string(b.echecs) + " failed").c_str() : "",
                 interrompue ? "; interrupted, --resume goes on" : "");
    if (interrompue || signal_balayage) return 128 + signal_balayage;
    if (b.nouvelles > 0 && b.pas_faites == b.nouvelles) {
        std::fprintf(stderr, "fourmiliere: no run of the sweep could be made (the message column says why)\n");
        statut = 1;
    }
    if (e.trace && !tracer(e, table.entete, table.lignes, b.erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", b.erreur.c_str());
        statut = 1;
    }
    const std::string morris = table.morris ? table.morris(table.texte()) : std::string();
    if (!resumer(e, table.texte(), morris)) statut = 1;
    if (e.trace_survie) {
        const auto colonnes = *champs_csv(std::string_view(table.entete).substr(0, table.entete.size() - 1));
        std::vector<std::vector<std::string>> rangees;
        for (const std::string& l : table.lignes)
            if (!l.empty()) rangees.push_back(*champs_csv(std::string_view(l).substr(0, l.size() - 1)));
        if (!tracer_survie(*e.trace_survie, e.seuil_survie, colonnes, rangees, b.erreur)) {
            std::fprintf(stderr, "fourmiliere: %s\n", b.erreur.c_str());
            statut = 1;
        }
    }
    if (e.trace_morris && !tracer_morris(*e.trace_morris, morris, b.erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", b.erreur.c_str());
        statut = 1;
    }
    return signal_balayage ? 128 + signal_balayage : statut;
}

// The table and the picture checked as a run checks its outputs, before the
// first run: 0, or the status with the reason said.
int verifier_table(const OptionsExperience& e) {
    std::vector<SortieDemandee> sorties{{"--out", e.sortie.value_or("-")}};
    if (e.trace) sorties.push_back({"--plot", *e.trace});
    if (e.resume) sorties.push_back({"--summary", *e.resume});
    if (e.trace_nourriture) sorties.push_back({"--plot-food", *e.trace_nourriture});
    if (e.trace_morris) sorties.push_back({"--plot-morris", *e.trace_morris});
    if (e.trace_survie) sorties.push_back({"--plot-survival", *e.trace_survie});
    std::string erreur;
    const int statut = verifier_sorties(sorties, erreur);
    if (statut != 0) std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
    return statut;
}

// A design's settings in place of the grid of the values, put into the plan:
// the axes it moves (Morris's effects are theirs) and its trajectories; false,
// having said why, when the design cannot be made.
bool appliquer_design(const OptionsExperience& e, Plan& plan, std::vector<AxeParametre>& plan_axes,
                      std::vector<Trajectoire>& trajectoires) {
    const bool plages = !e.plages.empty();
    std::vector<AxeParametre> axes = plages ? std::vector<AxeParametre>{} : e.axes_parametres;
    for (const Plage& p : e.plages) axes.push_back({p.parametre, {}});
    std::string erreur;
    auto points = points_design(e.plan_design, axes, e.plages, static_cast<std::uint64_t>(e.graine_echantillon),
                                e.niveaux, &trajectoires, erreur);
    if (!points) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        return false;
    }
    plan_axes = axes;
    if (plages && !e.axes_parametres.empty()) {
        // The parameters --set fixes beside the ranges: columns of one value,
        // in the table's order (a constant column keeps the settings' order).
        std::vector<AxeParametre> tous = axes;
        tous.insert(tous.end(), e.axes_parametres.begin(), e.axes_parametres.end());
        std::sort(tous.begin(), tous.end(), [](const AxeParametre& a, const AxeParametre& b) {
            return rang_parametre(a.parametre) < rang_parametre(b.parametre);
        });
        for (auto& p : *points) {
            std::vector<std::int16_t> q;
            for (const AxeParametre& a : tous) {
                const auto i = std::find_if(axes.begin(), axes.end(),
                                            [&](const AxeParametre& b) { return b.parametre == a.parametre; });
                q.push_back(i != axes.end() ? p[static_cast<std::size_t>(i - axes.begin())] : a.valeurs.front());
            }
            p = std::move(q);
        }
        axes = tous;
    }
    plan.axes_parametres = axes;
    plan.points = std::move(*points);
    return true;
}

// Every world read and checked before anything runs; the workers take them
// from memory, so that a picture changed meanwhile changes no run. False,
// having said why, when one cannot be read.
bool charger_mondes(const OptionsExperience& e, Plan& plan, ReglagesTravail& r) {
    for (const std::string& m : e.mondes) {
        std::string erreur;
        auto lu = charger_monde(m, erreur);
        if (!lu) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return false;
        }
        // The table's patch columns: as many as the world of most patches has.
        plan.taches = std::max(plan.taches, static_cast<int>(taches_de(lu->codes).size()));
        r.mondes.emplace(m, std::move(*lu));
    }
    return true;
}

// The sweep's table before its first run: its columns and header, a row for
// each run of the plan, and with Morris the effects made of its text.
void preparer_table(const OptionsExperience& e, const Plan& plan, const std::vector<AxeParametre>& plan_axes,
                    const std::vector<Trajectoire>& trajectoires, TableBalayage& table) {
    table.axes.jusqua = e.jusqua.has_value();
    for (const AxeParametre& a : plan.axes_parametres) table.axes.axes_parametres.push_back(a.parametre);
    if (e.plan_design.sorte == SorteDesign::morris)
        table.morris = [&](const std::string& rangees) {
            return effets_morris(rangees, plan_axes, trajectoires, e.niveaux);
        };
    for (const AxeChangement& a : e.changements) table.axes.changements.push_back({a.cycle, a.parametre});
    table.axes.axe_monde = !e.mondes.empty();
    table.axes.seuils = e.seuils;
    table.axes.taches = table.axes.axe_monde ? plan.taches : -1;
    table.axes.mesures = e.mesures;
    table.entete = entete_csv(e.secondes, table.axes);
    table.lignes.resize(plan.taille());
}

// The table locked and the leftovers of killed runs removed beside its files;
// false, having said why, when another sweep holds it.
bool prendre_table(const OptionsExperience& e, const ReglagesTravail& r, VerrouTable& verrou) {
    const std::string sortie = e.sortie.value_or("-");
    std::string erreur;
    if (!verrou.prendre(sortie, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        return false;
    }
    // What sweeps and runs killed outright left beside the files of this one.
    nettoyer_restes_des_sorties({sortie, e.trace.value_or("-"), r.instantanes.empty() ? "-" : r.instantanes + "/",
                                 r.statistiques.empty() ? "-" : r.statistiques + "/",
                                 r.fourmis.empty() ? "-" : r.fourmis + "/"});
    return true;
}

}  // namespace

int executer_experience(const OptionsExperience& e) {
    // Before any run: a sweep's pictures would otherwise fail only at its end.
    if ((e.trace || e.trace_nourriture) && !e.liste && !gnuplot_installe()) {
        std::fprintf(stderr, "fourmiliere: %s needs gnuplot, which is not installed (Debian package gnuplot-nox)\n",
                     e.trace ? "--plot" : "--plot-food");
        return 1;
    }
    if (e.fusion) return fusionner(e);
    // Counted before anything is made of it.
    Plan plan{e.fourmis, e.axes_parametres, e.mondes, e.graines, e.cycles, e.touches, e.part.value_or(Part{}),
              e.jusqua, e.seuils, e.plat};
    plan.changements = e.changements;
    plan.mesures = e.mesures;
    std::vector<Trajectoire> trajectoires;
    std::vector<AxeParametre> plan_axes;  // those the design moves
    if (e.plan_design.sorte != SorteDesign::grille && !appliquer_design(e, plan, plan_axes, trajectoires)) return 2;
    if (plan.taille() > COURSES_MAX) {
        std::fprintf(stderr, "fourmiliere: %zu runs is too many for one sweep (at most %zu)\n", plan.taille(),
                     COURSES_MAX);
        return 2;
    }
    if (!sorties_hors_entrees(e)) return 2;
    ReglagesTravail r;
    if (!charger_mondes(e, plan, r)) return 2;
    r.instantanes = e.instantanes.value_or("");
    r.statistiques = e.statistiques.value_or("");
    r.periode_statistiques = e.periode_statistiques.value_or(0);
    r.fourmis = e.fourmis_dossier.value_or("");
    r.periode_fourmis = e.periode_fourmis;
    if (e.liste) return lister(plan, r.instantanes, r.statistiques, r.periode_statistiques, r.fourmis, r.periode_fourmis);
    if (const int statut = verifier_table(e)) return statut;
    if (!creer_dossiers(r.instantanes, r.statistiques, r.fourmis)) return 1;
    VerrouTable verrou;
    if (!prendre_table(e, r, verrou)) return 1;
    TableBalayage table;
    preparer_table(e, plan, plan_axes, trajectoires, table);
    const std::string sortie = e.sortie.value_or("-");
    if (e.reprise && std::filesystem::exists(sortie) && !reprendre(e, sortie, plan, table)) return 1;
    std::vector<std::size_t> a_faire;
    for (std::size_t j = 0; j < plan.taille(); ++j)
        if (table.lignes[j].empty()) a_faire.push_back(j);
    r.travailleurs = e.travailleurs.value_or(coeurs_disponibles());
    const int statut = balayer(e, table, plan, a_faire, r);
    if (statut >= 128 || !e.trace_nourriture) return statut;
    std::string erreur;
    const auto departs = e.trace_nourriture_part ? nourriture_depart(table.entete, table.lignes)
                                                 : std::vector<std::int64_t>{};
    if (!tracer_nourriture(*e.trace_nourriture, series_nourriture(fm::plan(plan), r.statistiques, departs),
                           e.trace_nourriture_part, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        return 1;
    }
    return statut;
}

}  // namespace fm
