#pragma once
// The command line: replay, testing and batch runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/script_touches.hpp"
#include "program/ecriture/decimal.hpp"
#include "program/plan/experience_plan.hpp"
#include "program/rejeu/modele.hpp"

namespace CLI {
class App;
}

namespace fm {

// A subcommand, `fourmiliere NAME ...`. The program runs the one its command
// line names first (principal); the manual page and the bash completion are
// written from its declaration (packaging/installation.cmake), so that a
// subcommand added to sous_commandes() (program/commandes/principal.hpp) is in them with its options.
struct SousCommande {
    const char* nom;
    const char* resume;           // what it does, in one line
    void (*decrire)(CLI::App&);  // its options and texts, into CLI11's App
    int (*executer)(int argc, const char* const* argv);  // argv[0] is its name
};

// The declarations of the command lines, for a description alone: each into
// an App of CLI11, the values it would read held apart.
void decrire_options(CLI::App& app);
void decrire_experience(CLI::App& app);
void decrire_resume(CLI::App& app);
void decrire_parametres(CLI::App& app);
void decrire_comparaison(CLI::App& app);

// `fourmiliere summary [--out FILE] TABLE.csv ...`.
struct OptionsResume {
    std::vector<std::string> tables;
    std::optional<std::string> sortie;  // --out, the standard output by default
    bool aide = false;
};

// The arguments of `summary` and `parameters`, from argv[1] on; nothing (or
// false) on a bad command line, with the line that says why in `erreur`.
std::optional<OptionsResume> lire_options_resume(int argc, const char* const* argv, std::string& erreur);
bool lire_options_parametres(int argc, const char* const* argv, bool& aide, std::string& erreur);
std::string usage_resume();
std::string usage_parametres();

// `fourmiliere compare TABLE.csv ... --by NAME [--out FILE]`.
struct OptionsComparaison {
    std::vector<std::string> tables;
    std::string par;                    // --by
    std::optional<std::string> sortie;  // --out, the standard output by default
    bool aide = false;
};
std::optional<OptionsComparaison> lire_options_comparaison(int argc, const char* const* argv, std::string& erreur);
std::string usage_comparaison();

// `fourmiliere experiment ...`: many headless runs, one table.
struct OptionsExperience {
    std::vector<std::int64_t> fourmis;          // --ants
    std::vector<std::int64_t> graines;          // --seeds
    std::int64_t cycles = 0;                    // --cycles
    std::vector<ToucheScript> touches;          // --keys
    std::vector<AxeParametre> axes_parametres;  // --set NAME=LIST, in the table's order
    std::vector<AxeChangement> changements;     // --change C:NAME=LIST, by cycle, then in the table's order
    std::vector<std::string> mondes;            // --world LIST, in the order of their names
    std::optional<Jusqua> jusqua;               // --until
    std::vector<std::int64_t> seuils;           // --thresholds
    std::int64_t plat = 1000;                   // --flat
    std::uint16_t mesures = MESURES_TOUTES;     // --measures
    std::optional<std::string> design;          // --design
    std::optional<std::string> echantillon;     // --sample
    Design plan_design;                         // either, read
    std::vector<Plage> plages;                  // --range NAME=LOW..HIGH, in the table's order
    std::int64_t graine_echantillon = 1;        // --sample-seed
    std::int64_t niveaux = 4;                   // --levels
    std::optional<std::string> trace_morris;    // --plot-morris
    std::int64_t seuil_survie = 0;              // --plot-survival P FILE: P
    std::optional<std::string> trace_survie;    // ... FILE
    std::int64_t periode_fourmis = 0;           // --ants-every K DIR: K
    std::optional<std::string> fourmis_dossier; // ... DIR
    std::optional<std::int64_t> periode_statistiques;  // --stats-every
    std::optional<std::string> resume;          // --summary
    std::optional<std::string> sortie;          // --out, the standard output by default
    std::optional<int> travailleurs;            // --jobs
    bool secondes = false;                      // --timings
    std::optional<std::string> instantanes;     // --snapshots DIR
    std::optional<std::string> statistiques;    // --stats-dir DIR
    bool reprise = false;                       // --resume
    bool liste = false;                         // --list
    std::optional<Part> part;                   // --shard I/N
    bool fusion = false;                        // --merge
    std::vector<std::string> fichiers;          // the tables to merge
    std::optional<std::string> trace;           // --plot
    std::optional<std::string> trace_x;         // --plot-x
    std::optional<std::string> trace_log;       // --log
    std::optional<std::string> trace_nourriture;  // --plot-food
    bool trace_nourriture_part = false;           // --plot-food-share
    bool aide = false;
};

struct Options {
    bool headless = false;
    std::optional<int> fourmis;             // --ants
    std::optional<std::string> resultat;    // --result
    std::optional<OptionsExperience> experience;  // the experiment subcommand
    std::optional<unsigned short> graine;   // --seed
    std::int64_t cycles = 0;                // --cycles, 0 when not given
    std::vector<ToucheScript> touches;      // --keys
    std::optional<Jusqua> jusqua;           // --until
    std::vector<std::int64_t> seuils;       // --thresholds
    std::int64_t plat = 1000;               // --flat
    std::uint16_t mesures = MESURES_TOUTES; // --measures
    std::optional<int> colonnes_taches;     // --patch-columns
    std::int64_t periode_fourmis = 0;       // --ants-every K FILE: K
    std::optional<std::string> fourmis_fichier;  // ... FILE
    bool releve_depart = false;             // --stats-start
    std::vector<Reglage> reglages;          // --set, in the table's order
    std::vector<Modification> modifications;  // --change and --paint, in the order given
    std::optional<std::string> chemin_monde;  // --world
    std::optional<std::string> instantane_depart;  // --start-snapshot
    std::optional<std::string> instantane;  // --snapshot
    std::optional<std::string> dump;        // --dump
    std::optional<std::string> statistiques;  // --stats
    std::int64_t periode_statistiques = 10;   // --stats-every
    std::optional<std::string> trace;       // --plot
    std::string style = "screen";           // --style
    bool trace_part_nourriture = false;     // --plot-food-share
    std::optional<std::string> enregistrement;  // --record
    std::optional<std::string> film;        // --movie
    std::optional<int> images_tous;         // --frame-every
    std::optional<int> zoom;                // --zoom
    std::optional<std::string> rejeu;       // --replay
    std::optional<int> vitesse;             // --speed
    std::optional<int> echelle;             // --scale
    bool panneau = false;                   // --panel
    bool en_pause = false;                  // --paused
    bool aide = false;
    bool version = false;
};

// Reads argv[1 ...]. On a bad command line, returns nothing and says why in
// `erreur` (one line, without line end).
std::optional<Options> lire_options(int argc, const char* const* argv, std::string& erreur);
// `fourmiliere experiment ...`, its arguments from argv[1] on.
std::optional<OptionsExperience> lire_options_experience(int argc, const char* const* argv, std::string& erreur);

// "1:5:a,2:1:f": keystrokes cycle:slot:key in non-decreasing order.
std::optional<std::vector<ToucheScript>> lire_script(const std::string& texte, std::string& erreur);

// The help: the usage line, the options by group, the exit statuses.
std::string usage();
// The help of the experiment subcommand.
std::string usage_experience();
// The line a refused command line ends with, that points to the help.
std::string renvoi_aide(bool experience = false);

// What --version prints: the version and the commit the program was built
// from (COMMIT, a source written at build time).
std::string texte_version();
extern const char* const COMMIT;

}  // namespace fm
