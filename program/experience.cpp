#include "program/experience.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "program/ecriture.hpp"
#include "program/experience_ligne.hpp"
#include "program/experience_plan.hpp"
#include "program/experience_trace.hpp"
#include "program/experience_travailleurs.hpp"

namespace fm {

std::string nom_programme = "fourmiliere";

namespace {

using horloge = std::chrono::steady_clock;

// ------------------------------------------------------------ the table

// The text of a table, for the writer below, which takes no argument.
std::string texte_table;
bool ecrire_table(std::FILE* f) { return std::fwrite(texte_table.data(), 1, texte_table.size(), f) == texte_table.size(); }

bool ecrire_texte(const std::string& chemin, std::string texte, std::string& erreur) {
    texte_table = std::move(texte);
    const bool ok = ecrire_sur(chemin, ecrire_table, erreur);
    texte_table.clear();
    return ok;
}

struct Table {
    std::string entete;                 // line end included
    std::map<Cle, std::string> lignes;  // the rows in their order, line ends included
};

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
            if (ligne != entete_csv(false) && ligne != entete_csv(true)) {
                erreur = lieu + ": not the header of an experiment's table";
                return false;
            }
            table.entete = ligne;
            continue;
        }
        if (ligne == table.entete) continue;
        const auto champs = champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
        const auto entete = champs_csv(std::string_view(table.entete).substr(0, table.entete.size() - 1));
        const std::optional<Cle> cle = champs ? cle_de(*champs) : std::nullopt;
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

bool tracer(const std::string& chemin, const Table& table, std::string& erreur) {
    const auto entete = champs_csv(std::string_view(table.entete).substr(0, table.entete.size() - 1));
    std::vector<std::vector<std::string>> rangees;
    for (const auto& [cle, ligne] : table.lignes)
        rangees.push_back(*champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1)));
    return tracer_experience(chemin, *entete, rangees, erreur);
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
    if (!ecrire_texte(e.sortie.value_or("-"), texte_de(table), erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        statut = 1;
    }
    if (e.trace && !tracer(*e.trace, table, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        statut = 1;
    }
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

}  // namespace

int executer_experience(const OptionsExperience& e) {
    if (e.fusion) return fusionner(e);
    const std::vector<Course> courses =
        plan(e.fourmis, e.graines, e.cycles, e.touches, e.part.value_or(Part{}));
    std::string erreur;
    if (courses.size() > COURSES_MAX) {
        std::fprintf(stderr, "fourmiliere: %zu runs is too many for one sweep (at most %zu)\n", courses.size(),
                     COURSES_MAX);
        return 2;
    }
    const std::string instantanes = e.instantanes.value_or(""), statistiques = e.statistiques.value_or("");
    if (e.liste) {
        std::string texte;
        for (const Course& c : courses) texte += commande_course(nom_programme, c, instantanes, statistiques) + '\n';
        if (!ecrire_texte("-", texte, erreur)) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return 1;
        }
        return 0;
    }
    for (const std::string& dossier : {instantanes, statistiques}) {
        if (dossier.empty()) continue;
        std::error_code ec;
        std::filesystem::create_directories(dossier, ec);
        if (ec) {
            std::fprintf(stderr, "fourmiliere: cannot make the folder %s: %s\n", dossier.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    const std::string sortie = e.sortie.value_or("-");
    Table table;
    table.entete = entete_csv(e.secondes);
    std::map<Cle, std::size_t> indices;
    for (std::size_t i = 0; i < courses.size(); ++i) indices.emplace(cle_de(courses[i]), i);
    if (e.reprise && std::filesystem::exists(sortie)) {
        Table avant;
        if (!lire_table(sortie, avant, erreur)) {
            std::fprintf(stderr, "fourmiliere: --resume: %s\n", erreur.c_str());
            return 1;
        }
        if (avant.entete != table.entete) {
            std::fprintf(stderr, "fourmiliere: --resume: %s has other columns (--timings %s)\n", sortie.c_str(),
                         e.secondes ? "was not given" : "was given");
            return 1;
        }
        for (const auto& [cle, ligne] : avant.lignes)
            if (!indices.count(cle)) {
                std::fprintf(stderr,
                             "fourmiliere: --resume: %s holds a run that is not one of this sweep (%lld ants, "
                             "seed %lld, %lld cycles)\n",
                             sortie.c_str(), static_cast<long long>(cle.fourmis),
                             static_cast<long long>(cle.graine), static_cast<long long>(cle.cycles));
                return 1;
            }
        // A crash is no result of the run's parameters (a worker killed from
        // outside, short of memory): such runs are made again.
        for (auto& [cle, ligne] : avant.lignes) {
            const auto champs = champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
            if (champs && (*champs)[4] != "crash") table.lignes.emplace(cle, std::move(ligne));
        }
    }
    std::vector<Course> a_faire;
    for (const Course& c : courses)
        if (!table.lignes.count(cle_de(c))) a_faire.push_back(c);

    ReglagesTravail r;
    r.travailleurs = e.travailleurs.value_or(coeurs_disponibles());
    r.instantanes = instantanes;
    r.statistiques = statistiques;
    const bool terminal = isatty(2) != 0;
    const bool fichier = sortie != "-";
    const auto debut = horloge::now();
    auto derniere_ecriture = debut;
    horloge::duration intervalle = std::chrono::seconds(2);
    std::size_t nouvelles = 0, echecs = 0;
    double secondes_courses = 0;
    bool ecrite = true;
    auto ecrire = [&]() {
        if (!ecrire_texte(sortie, texte_de(table), erreur)) {
            std::fprintf(stderr, "%sfourmiliere: %s\n", terminal ? "\n" : "", erreur.c_str());
            return false;
        }
        return true;
    };
    auto secondes = [&]() { return std::chrono::duration<double>(horloge::now() - debut).count(); };
    auto montrer = [&]() {
        if (terminal) barre(table.lignes.size(), courses.size(), nouvelles, a_faire.size(), secondes());
    };
    bool interrompue = false;
    // Caught until the end, so that the last write of the table is whole.
    Signaux signaux;
    signal_balayage = 0;
    {
        montrer();
        interrompue = !executer_courses(
            a_faire, r,
            [&](std::size_t i, const std::string& ligne, double s) {
                std::string l = ligne;
                if (e.secondes) {
                    char t[32];
                    std::snprintf(t, sizeof t, ",%.3f\n", s);
                    l.pop_back();
                    l += t;
                }
                const auto champs = champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
                if (champs && champs->size() > 5 && (*champs)[5] != "0") ++echecs;
                table.lignes[cle_de(a_faire[i])] = l;
                ++nouvelles;
                secondes_courses += s;
                ecrite = false;
                // A long sweep keeps its table on disk as it goes, taking
                // no more than a twentieth of the time to write it.
                if (fichier && horloge::now() - derniere_ecriture > intervalle) {
                    const auto t = horloge::now();
                    ecrite = ecrire();
                    derniere_ecriture = horloge::now();
                    intervalle = std::max<horloge::duration>(std::chrono::seconds(2), 20 * (derniere_ecriture - t));
                }
                montrer();
            },
            montrer, signal_balayage);
    }
    const double total = secondes();
    if (terminal) std::fputc('\n', stderr);
    int statut = 0;
    if (!ecrite || !fichier || interrompue) statut = ecrire() ? 0 : 1;
    std::fprintf(stderr, "fourmiliere: %zu of %zu runs in the table; %zu made in %.1f s (%.2f runs/s, %.2f s a run, "
                 "%d workers)%s%s\n",
                 table.lignes.size(), courses.size(), nouvelles, total, total > 0 ? nouvelles / total : 0.0,
                 nouvelles ? secondes_courses / nouvelles : 0.0, r.travailleurs,
                 echecs ? (", " + std::to_string(echecs) + " failed").c_str() : "",
                 interrompue ? "; interrupted, --resume goes on" : "");
    if (interrompue || signal_balayage) return 128 + signal_balayage;
    if (e.trace && !tracer(*e.trace, table, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        statut = 1;
    }
    return statut;
}

}  // namespace fm
