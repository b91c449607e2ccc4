#include "program/experience.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <optional>
#include <sstream>

#include "program/ecriture.hpp"
#include "program/experience_ligne.hpp"
#include "program/experience_plan.hpp"
#include "program/experience_trace.hpp"
#include "program/resume.hpp"
#include "program/experience_travailleurs.hpp"
#include "program/resume.hpp"

namespace fm {

std::string nom_programme = "fourmiliere";

namespace {

using horloge = std::chrono::steady_clock;

// ------------------------------------------------------------ the table

struct Table {
    std::string entete;                 // line end included
    Axes axes;                          // the columns of the parameters and the world
    std::map<Cle, std::string> lignes;  // the rows in their order, line ends included
};

// The fields of a row as read (line end included).
std::optional<std::vector<std::string>> champs_de(const std::string& ligne) {
    return champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
}

std::string texte_de(const Table& t) {
    std::string s = t.entete;
    for (const auto& [cle, ligne] : t.lignes) s += ligne;
    return s;
}

// A table as the program writes it, or the output of the listed commands
// (a header before each row): the rows by run. False with the line that
// says why when it is not one.
bool lire_table(const std::string& chemin, Table& table, std::string& erreur) {
    std::ifstream f(chemin, std::ios::binary);
    if (!f) {
        erreur = "cannot read " + chemin;
        return false;
    }
    std::size_t numero = 0;
    for (std::string ligne; std::getline(f, ligne);) {
        ++numero;
        const std::string lieu = chemin + " line " + std::to_string(numero);
        if (ligne.empty()) continue;
        ligne += '\n';
        if (numero == 1 && table.entete.empty()) {
            const auto noms = champs_de(ligne);
            const auto axes = noms ? axes_entete(*noms) : std::nullopt;
            if (!axes || (ligne != entete_csv(false, *axes) && ligne != entete_csv(true, *axes))) {
                erreur = lieu + ": not the header of an experiment's table";
                return false;
            }
            table.entete = ligne;
            table.axes = *axes;
            continue;
        }
        if (ligne == table.entete) continue;
        const auto champs = champs_de(ligne);
        const auto entete = champs_de(table.entete);
        const std::optional<Cle> cle = champs ? cle_de(*champs, table.axes) : std::nullopt;
        if (!cle || champs->size() != entete->size()) {
            erreur = lieu + ": not a row of this table";
            return false;
        }
        const auto [place, nouvelle] = table.lignes.emplace(*cle, ligne);
        if (!nouvelle && place->second != ligne) {
            erreur = lieu + ": the run of " + std::to_string(cle->fourmis) + " ants, seed " +
                     std::to_string(cle->graine) + " is there twice, with other figures";
            return false;
        }
    }
    if (f.bad()) {
        erreur = "cannot read " + chemin;
        return false;
    }
    if (table.entete.empty()) {
        erreur = chemin + " is empty: it holds no table";
        return false;
    }
    return true;
}

// --summary: the summary of the table, as `fourmiliere summary` makes it.
bool resumer(const std::string& chemin, const Table& table, std::string& erreur) {
    const std::optional<std::string> resume = resumer_table(texte_de(table), erreur);
    return resume && ecrire_texte_sur(chemin, *resume, erreur);
}

bool tracer(const OptionsExperience& e, const Table& table, std::string& erreur) {
    const auto entete = champs_de(table.entete);
    std::vector<std::vector<std::string>> rangees;
    for (const auto& [cle, ligne] : table.lignes) rangees.push_back(*champs_de(ligne));
    return tracer_experience(*e.trace, *entete, rangees, ReglagesTrace{e.trace_x, e.trace_log}, erreur);
}

// The summary of the table, when --summary asks; false when it failed (said).
bool resumer(const OptionsExperience& e, const Table& table) {
    if (!e.resume) return true;
    std::string erreur;
    const std::optional<std::string> r = resumer_table(texte_de(table), erreur);
    if (r && ecrire_texte_sur(*e.resume, *r, erreur)) return true;
    std::fprintf(stderr, "fourmiliere: --summary: %s\n", erreur.c_str());
    return false;
}

int fusionner(const OptionsExperience& e) {
    Table table;
    std::string erreur;
    for (const std::string& f : e.fichiers) {
        Table partie;
        if (!lire_table(f, partie, erreur)) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return 1;
        }
        if (!table.entete.empty() && partie.entete != table.entete) {
            std::fprintf(stderr, "fourmiliere: %s has other columns than %s\n", f.c_str(),
                         e.fichiers.front().c_str());
            return 1;
        }
        table.entete = partie.entete;
        table.axes = partie.axes;
        for (auto& [cle, ligne] : partie.lignes) {
            const auto [place, nouvelle] = table.lignes.emplace(cle, ligne);
            if (!nouvelle && place->second != ligne) {
                std::fprintf(stderr, "fourmiliere: %s: the run of %lld ants, seed %lld is in another table "
                             "with other figures\n",
                             f.c_str(), static_cast<long long>(cle.fourmis), static_cast<long long>(cle.graine));
                return 1;
            }
        }
    }
    int statut = 0;
    if (!ecrire_texte_sur(e.sortie.value_or("-"), texte_de(table), erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        statut = 1;
    }
    if (e.resume && !resumer(*e.resume, table, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        statut = 1;
    }
    if (e.trace && !tracer(e, table, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        statut = 1;
    }
    if (!resumer(e, table)) statut = 1;
    return statut;
}

// ------------------------------------------------------------ signals

volatile std::sig_atomic_t signal_balayage = 0;
extern "C" void noter_signal(int s) { signal_balayage = s; }

// The signals that stop a sweep, caught for as long as it lives.
class Signaux {
public:
    Signaux() {
        struct sigaction a {};
        a.sa_handler = noter_signal;
        sigemptyset(&a.sa_mask);
        // Writes go on through a signal; the wait for the workers does not.
        a.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(signaux_); ++i) sigaction(signaux_[i], &a, &avant_[i]);
    }
    ~Signaux() {
        for (std::size_t i = 0; i < std::size(signaux_); ++i) sigaction(signaux_[i], &avant_[i], nullptr);
    }

private:
    static constexpr int signaux_[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction avant_[3] {};
};

// ------------------------------------------------------------ progress

std::string duree(double s) {
    const long t = static_cast<long>(s + 0.5);
    char b[32];
    if (t >= 3600) std::snprintf(b, sizeof b, "%ldh%02ldm", t / 3600, t / 60 % 60);
    else if (t >= 60) std::snprintf(b, sizeof b, "%ldm%02lds", t / 60, t % 60);
    else std::snprintf(b, sizeof b, "%lds", t);
    return b;
}

// The bar on the terminal: runs done, runs a second, time left; one line
// redrawn in place.
void barre(std::size_t faites, std::size_t total, std::size_t nouvelles, std::size_t a_faire, double secondes) {
    constexpr int LARGEUR_BARRE = 30;
    const int plein = total ? static_cast<int>(LARGEUR_BARRE * faites / total) : LARGEUR_BARRE;
    const double rythme = secondes > 0 ? nouvelles / secondes : 0;
    std::string reste = "--";
    if (rythme > 0) reste = duree((a_faire - nouvelles) / rythme);
    std::fprintf(stderr, "\r[%s%s] %zu/%zu runs, %.1f runs/s, %s left \x1b[K", std::string(plein, '#').c_str(),
                 std::string(LARGEUR_BARRE - plein, '.').c_str(), faites, total, rythme, reste.c_str());
    std::fflush(stderr);
}

// ------------------------------------------------------------ the sweep

// --list: each run as the command that makes it alone, one a line.
int lister(const std::vector<Course>& courses, const std::string& instantanes, const std::string& statistiques,
           std::int64_t periode) {
    std::string texte, erreur;
    for (const Course& c : courses) texte += commande_course(nom_programme, c, instantanes, statistiques, periode) + '\n';
    if (!ecrire_texte_sur("-", texte, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        return 1;
    }
    return 0;
}

// The folders of the runs' files; false, having said why, when one cannot be made.
bool creer_dossiers(const std::string& instantanes, const std::string& statistiques) {
    for (const std::string& dossier : {instantanes, statistiques}) {
        if (dossier.empty()) continue;
        std::error_code ec;
        std::filesystem::create_directories(dossier, ec);
        if (ec) {
            std::fprintf(stderr, "fourmiliere: cannot make the folder %s: %s\n", dossier.c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    return true;
}

// --resume: into `table`, the rows that the table in `sortie` already holds.
// False, having said why, when that table is not one of this sweep.
bool reprendre(const OptionsExperience& e, const std::string& sortie, const std::vector<Course>& courses,
               Table& table) {
    std::string erreur;
    Table avant;
    if (!lire_table(sortie, avant, erreur)) {
        std::fprintf(stderr, "fourmiliere: --resume: %s\n", erreur.c_str());
        return false;
    }
    if (avant.entete != table.entete) {
        if (avant.axes == table.axes)
            std::fprintf(stderr, "fourmiliere: --resume: %s has other columns (--timings %s)\n", sortie.c_str(),
                         e.secondes ? "was not given" : "was given");
        else
            std::fprintf(stderr, "fourmiliere: --resume: %s has other columns (another sweep: its --set "
                         "or --world differ)\n", sortie.c_str());
        return false;
    }
    std::set<Cle> cles;
    for (const Course& c : courses) cles.insert(cle_de(c));
    for (const auto& [cle, ligne] : avant.lignes)
        if (!cles.count(cle)) {
            std::fprintf(stderr,
                         "fourmiliere: --resume: %s holds a run that is not one of this sweep (%lld ants, "
                         "seed %lld, %lld cycles)\n",
                         sortie.c_str(), static_cast<long long>(cle.fourmis),
                         static_cast<long long>(cle.graine), static_cast<long long>(cle.cycles));
            return false;
        }
    // A crash is no result of the run's parameters (a worker killed from
    // outside, short of memory): such runs are made again.
    for (auto& [cle, ligne] : avant.lignes) {
        const auto champs = champs_de(ligne);
        if (champs && (*champs)[colonne_fin(table.axes)] != "crash") table.lignes.emplace(cle, std::move(ligne));
    }
    return true;
}

// A sweep under way: the table as the runs fill it, kept on disk as it goes
// when it goes to a file, and the bar on the terminal.
struct Balayage {
    Balayage(const OptionsExperience& options, Table& t, std::size_t courses, const std::vector<Course>& restantes)
        : e(options), sortie(options.sortie.value_or("-")), table(t), total(courses), a_faire(restantes) {}

    const OptionsExperience& e;
    const std::string sortie;
    Table& table;
    const std::size_t total;              // the runs of the sweep
    const std::vector<Course>& a_faire;   // those not yet in the table
    const bool terminal = isatty(2) != 0;
    const bool fichier = sortie != "-";
    const horloge::time_point debut = horloge::now();
    horloge::time_point derniere_ecriture = debut;
    horloge::duration intervalle = std::chrono::seconds(2);
    std::size_t nouvelles = 0, echecs = 0;
    double secondes_courses = 0;
    bool ecrite = true;  // the file holds every row made
    std::string erreur;

    double secondes() const { return std::chrono::duration<double>(horloge::now() - debut).count(); }

    void montrer() const {
        if (terminal) barre(table.lignes.size(), total, nouvelles, a_faire.size(), secondes());
    }

    bool ecrire() {
        if (!ecrire_texte_sur(sortie, texte_de(table), erreur)) {
            std::fprintf(stderr, "%sfourmiliere: %s\n", terminal ? "\n" : "", erreur.c_str());
            return false;
        }
        return true;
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
        const auto champs = champs_de(ligne);
        const std::size_t statut = colonne_fin(table.axes) + 1;
        if (champs && champs->size() > statut && (*champs)[statut] != "0") ++echecs;
        table.lignes[cle_de(a_faire[i])] = l;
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
int balayer(const OptionsExperience& e, Table& table, std::size_t total, const std::vector<Course>& a_faire,
            const ReglagesTravail& r) {
    Balayage b(e, table, total, a_faire);
    // Caught until the end, so that the last write of the table is whole.
    Signaux signaux;
    signal_balayage = 0;
    b.montrer();
    const bool interrompue = !executer_courses(
        a_faire, r, [&b](std::size_t i, const std::string& ligne, double s) { b.rendu(i, ligne, s); },
        [&b] { b.montrer(); }, signal_balayage);
    const double secondes = b.secondes();
    if (b.terminal) std::fputc('\n', stderr);
    int statut = 0;
    if (!b.ecrite || !b.fichier || interrompue) statut = b.ecrire() ? 0 : 1;
    std::fprintf(stderr, "fourmiliere: %zu of %zu runs in the table; %zu made in %.1f s (%.2f runs/s, %.2f s a run, "
                 "%d workers)%s%s\n",
                 table.lignes.size(), total, b.nouvelles, secondes, secondes > 0 ? b.nouvelles / secondes : 0.0,
                 b.nouvelles ? b.secondes_courses / b.nouvelles : 0.0, r.travailleurs,
                 b.echecs ? (", " + std::to_string(b.echecs) + " failed").c_str() : "",
                 interrompue ? "; interrupted, --resume goes on" : "");
    if (interrompue || signal_balayage) return 128 + signal_balayage;
    if (e.resume && !resumer(*e.resume, table, b.erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", b.erreur.c_str());
        statut = 1;
    }
    if (e.trace && !tracer(e, table, b.erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", b.erreur.c_str());
        statut = 1;
    }
    if (!resumer(e, table)) statut = 1;
    return statut;
}

}  // namespace

int executer_experience(const OptionsExperience& e) {
    if (e.fusion) return fusionner(e);
    const std::vector<Course> courses =
        plan(PlanBalayage{e.fourmis, e.parametres, e.mondes, e.graines, e.cycles, e.touches, e.jusqua, e.seuils},
             e.part.value_or(Part{}));
    if (courses.size() > COURSES_MAX) {
        std::fprintf(stderr, "fourmiliere: %zu runs is too many for one sweep (at most %zu)\n", courses.size(),
                     COURSES_MAX);
        return 2;
    }
    // Every world read and checked before anything runs; the workers take
    // them from memory, so that a picture changed meanwhile changes no run.
    ReglagesTravail r;
    for (const std::string& m : e.mondes) {
        std::string erreur;
        auto monde = charger_monde(m, erreur);
        if (!monde) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return 2;
        }
        r.mondes.emplace(m, std::move(*monde));
    }
    const std::string instantanes = e.instantanes.value_or(""), statistiques = e.statistiques.value_or("");
    r.periode_statistiques = e.periode_statistiques.value_or(0);
    if (e.liste) return lister(courses, instantanes, statistiques, r.periode_statistiques);
    if (!creer_dossiers(instantanes, statistiques)) return 1;
    const std::string sortie = e.sortie.value_or("-");
    if (e.resume) {
        // Checked with the table, before any run: never on the table's file.
        std::string erreur;
        if (const int statut = verifier_sorties({{"--out", sortie}, {"--summary", *e.resume}}, erreur)) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return statut;
        }
    }
    Table table;
    table.axes.jusqua = e.jusqua.has_value();
    for (const AxeParametre& a : e.parametres) table.axes.parametres.push_back(a.parametre);
    table.axes.monde = !e.mondes.empty();
    table.axes.seuils = e.seuils;
    table.entete = entete_csv(e.secondes, table.axes);
    if (e.reprise && std::filesystem::exists(sortie) && !reprendre(e, sortie, courses, table)) return 1;
    std::vector<Course> a_faire;
    for (const Course& c : courses)
        if (!table.lignes.count(cle_de(c))) a_faire.push_back(c);
    r.travailleurs = e.travailleurs.value_or(coeurs_disponibles());
    r.instantanes = instantanes;
    r.statistiques = statistiques;
    const int statut = balayer(e, table, courses.size(), a_faire, r);
    if (statut >= 128 || !e.trace_nourriture) return statut;
    std::string erreur;
    if (!tracer_nourriture(*e.trace_nourriture, series_nourriture(courses, statistiques), erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        return 1;
    }
    return statut;
}

}  // namespace fm
