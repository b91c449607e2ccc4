/*
 * Reads the arguments of an experiment into OptionsExperience and refuses combinations that do not
 * go together. The declarations bind options to fields, while some validators parse their text and
 * store the result themselves. After the parse, verifier_experience takes one of three paths: help
 * passes unchecked, a merge gets its own checks, and a sweep has its design checked and then its
 * outputs. The checks need the parsed App as well as the fields, because only its counts tell a
 * typed value from a default. The file names of the plots are checked last. The first error found
 * is the one reported.
 */
#include "program/options/options_outils.hpp"

// The experiment's command line: `fourmiliere experiment ...`.

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "program/plan/experience_ligne.hpp"
#include "simulation/cycle.hpp"

namespace fm {

namespace ligne_commande {

namespace {

// The axes --log may draw on a logarithmic scale.
bool log_connu(const std::string& t) { return t == "x" || t == "y" || t == "xy" || t == "none"; }

// What the sweep crosses, and how its runs are made.
void declarer_balayage(CLI::App& app, OptionsExperience& e) {
    // The list fields start empty and the sweep cannot do without this one: verifier_experience
    // refuses a sweep without --ants, --seeds or --cycles.
    option_liste(app, "--ants", e.fourmis, 1, 999, "numbers of ants, e.g. 25,100,250-999:250")->group(SWEEP);
    option_liste(app, "--seeds", e.graines, 0, 65535, "seeds, e.g. 1-200")->group(SWEEP);
    option_nombre(app, "--cycles", e.cycles, {1, CYCLE_MAX, false}, "each run ends at the end of cycle N")
        ->group(SWEEP);
    option_axe(app, e.axes_parametres,
               "a parameter of the colony's rules and its values, as a list like --ants (on,off for a "
               "switch): each value with every other setting, one column in the table (repeatable; the "
               "list: fourmiliere parameters)")
        ->group(SWEEP);
    // This validator does the storing as well as the checking: it parses the text and inserts the
    // result into e.changements. It captures e by reference, so e must live as long as the App.
    // CLI11 takes an empty returned string as success and anything else as the error.
    const CLI::Validator changement(
        [&e](std::string& texte) -> std::string {
            std::string erreur;
            auto a = lire_axe_changement(texte, erreur);
            if (!a) return erreur;
            // True for the first held change that does not come before the new one, ordered by
            // cycle and then by the parameter's rank. With changes held at cycles 1000 and 5000, a
            // new one at 3000 stops at 5000 and goes in front of it.
            const auto apres = [&](const AxeChangement& autre) {
                return autre.cycle > a->cycle ||
                       (autre.cycle == a->cycle && rang_parametre(autre.parametre) >= rang_parametre(a->parametre));
            };
            const auto place = std::find_if(e.changements.begin(), e.changements.end(), apres);
            // Because the search uses >= on the rank, an identical cycle and parameter is found at
            // this very place, so one comparison is enough to detect a duplicate. The end test
            // must come first: there is nothing to dereference when the new change goes last.
            if (place != e.changements.end() && place->cycle == a->cycle && place->parametre == a->parametre)
                return "the change of " + std::string(a->parametre->nom) + " at cycle " + std::to_string(a->cycle) +
                       " is given twice";
            // Inserting at the place found keeps the list sorted whatever the order on the command
            // line. The axis is moved out, so it must not be read after this.
            e.changements.insert(place, std::move(*a));
            return {};
        },
        "", "changement");
    // No variable is bound to the option: the values reach e through the validator alone, and
    // dropping the check would lose them silently. TakeAll allows the option to be repeated.
    app.add_option("--change",
                   "a parameter changed at the end of cycle C, as --change of a run does, and its values as "
                   "for --set, not crumbs nor start_spread: each value with every other setting, a column "
                   "change_C_NAME; repeatable, e.g. 5000:exchange=on,off")
        ->type_name("C:NAME=LIST")
        ->check(changement)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->group(SWEEP);
    const CLI::Validator mondes(
        [&e](std::string& texte) -> std::string {
            std::string erreur;
            auto lu = lire_mondes(texte, erreur);
            if (!lu) return erreur;
            // Assigns the whole list, unlike --change and --range, which add one entry at a time
            // to theirs.
            e.mondes = std::move(*lu);
            return {};
        },
        "", "mondes");
    app.add_option("--world", "worlds as for --world of a run, F1.png,F2.png,...: each with every other "
                              "setting, their file in the column world")
        ->type_name("LIST")
        ->check(mondes)
        ->group(SWEEP);
    option_script(app, e.touches, "the key script of every run, as for --headless")->group(SWEEP);
    // Kept as text here and read in verifier_design, once it is known whether --sample was given
    // too.
    app.add_option("--design", e.design,
                   "grid, the default: every value of each --set with every other; oat: the defaults, then each "
                   "value of each --set with every other parameter at its default; morris:R: R trajectories of "
                   "elementary effects over the --range parameters")
        ->type_name("KIND")
        ->group(SWEEP);
    app.add_option("--sample", e.echantillon,
                   "lhs:N (a Latin hypercube) or random:N: N settings of the --range parameters, each with every "
                   "number of ants, world and seed")
        ->type_name("KIND:N")
        ->group(SWEEP);
    const CLI::Validator plage(
        [&e](std::string& texte) -> std::string {
            std::string erreur;
            auto p = lire_plage(texte, erreur);
            if (!p) return erreur;
            // Same sorted insertion as for --change, with the parameter's rank as the only key.
            // Parameters of ranks 2 and 7 held and a new one of rank 5 give the order 2, 5, 7.
            const auto place = std::find_if(e.plages.begin(), e.plages.end(), [&](const Plage& autre) {
                return rang_parametre(autre.parametre) >= rang_parametre(p->parametre);
            });
            // The search stops on an equal rank, so a second range for the same parameter is found
            // here and refused rather than replacing the first.
            if (place != e.plages.end() && place->parametre == p->parametre)
                return std::string(p->parametre->nom) + " has two ranges";
            e.plages.insert(place, *p);
            return {};
        },
        "", "plage");
    app.add_option("--range", "a parameter of --sample or --design morris and its whole values LOW..HIGH "
                              "(repeatable)")
        ->type_name("NAME=LOW..HIGH")
        ->check(plage)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->group(SWEEP);
    // The field already holds 1, so its value cannot show whether the option was typed;
    // verifier_design asks the App's count instead.
    option_nombre(app, "--sample-seed", e.graine_echantillon, {0, INT64_MAX, false},
                  "the seed of --sample's and Morris's draws, their own; 1 by default")
        ->group(SWEEP);
    option_nombre(app, "--levels", e.niveaux, {2, 64},
                  "--design morris: the levels of each range (even), its steps half of them; 4 by default")
        ->group(SWEEP);
    option_jusqua(app, e.jusqua,
                  "each run also ends at the end of the first cycle where the food left is at most P percent "
                  "of the start food (food=P) or no food was taken for K cycles (idle=K); its row's end says "
                  "which; a column until")
        ->group(SWEEP);
    option_nombre(app, "--jobs", e.travailleurs, {1, 4096},
                  "N worker processes at once; by default one per core (in a Slurm task, at most "
                  "SLURM_CPUS_PER_TASK)")
        ->group(SWEEP);
}

// The table and what is made of it.
void declarer_table(CLI::App& app, OptionsExperience& e) {
    option_fichier(app, "--out", e.sortie, "the table, written beside and renamed (- for stdout, the default)")
        ->group(TABLE);
    app.add_flag("--resume", e.reprise, "skip the runs the table in --out already holds")->group(TABLE);
    app.add_flag("--timings", e.secondes, "add a column of the seconds each run took")->group(TABLE);
    option_dossier(app, "--snapshots", e.instantanes, "write each run's picture in DIR (ants25_seed7.png)")
        ->group(TABLE);
    option_dossier(app, "--stats-dir", e.statistiques,
                   "write each run's statistics file in DIR (ants25_seed7.csv)")
        ->group(TABLE);
    // An empty list means the two default thresholds, 50 and 90 percent. The check of
    // --plot-survival relies on the same convention.
    option_liste(app, "--thresholds", e.seuils, 1, 100,
                 "percents of the start food: a column start_food, and for each P the cycle at whose end "
                 "P % of it was gone (food_P_cycle), in place of half_food_cycle and nine_tenths_food_cycle")
        ->group(TABLE);
    option_periode_chemin(app, "--ants-every", e.periode_fourmis, e.fourmis_dossier, "folder",
                          "write each run's ants every K cycles (as --ants-every of a run) in DIR, one file a "
                          "run (ants25_seed7.csv)")
        ->group(TABLE);
    option_mesures(app, e.mesures,
                   "only these of the whole run's measures in the table, by their columns' names (shares: "
                   "the five shares), or all, the default, or none")
        ->group(TABLE);
    option_nombre(app, "--flat", e.plat, {1, CYCLE_MAX, false},
                  "flat_cycle is the last cycle that took food before N cycles took none (empty when the "
                  "run never had N such cycles); 1000 by default")
        ->group(TABLE);
    // Bound to an optional with no default, so that its mere presence can be refused without
    // --stats-dir.
    option_nombre(app, "--stats-every", e.periode_statistiques, {1, 1'000'000'000, false},
                  "with --stats-dir: a row every N cycles, from a row for cycle 0 (without it: every 10 "
                  "cycles, from cycle 10)")
        ->group(TABLE);
    option_fichier(app, "--summary", e.resume,
                   "write the summary of the table (as fourmiliere summary makes it) to FILE (- for stdout)")
        ->group(TABLE);
    option_fichier(app, "--plot", e.trace,
                   "draw, with gnuplot (FILE.png, .svg or .pdf), the cycles until each threshold of food is "
                   "gone against the number of ants or --plot-x: the median, the quartiles' band and the runs "
                   "that never got there, one line per setting of the other varied columns")
        ->group(TABLE);
    app.add_option("--plot-x", e.trace_x, "the x axis of --plot: ants or a parameter set by --set; ants by default")
        ->type_name("NAME")
        ->group(TABLE);
    app.add_option("--log", e.trace_log,
                   "the axes of --plot in log scale: x, y, xy or none; by default x when its values span "
                   "more than a factor of 10")
        ->type_name("AXES")
        ->group(TABLE);
    // Takes two values and fills two fields, P and the file. The file's optional is what later
    // tells that the plot was asked for, since P alone is 0 by default.
    option_periode_chemin(app, "--plot-survival", e.seuil_survie, e.trace_survie, "file",
                          "draw for each setting the share of its runs that have not yet seen P % of the food "
                          "gone, over the cycles, by Kaplan-Meier, the runs that never did marked, as FILE.png, "
                          ".svg or .pdf; P one of --thresholds, or 50 or 90 without them",
                          "P")
        ->group(TABLE);
    option_fichier(app, "--plot-morris", e.trace_morris,
                   "with --design morris: draw mu* against sigma of each parameter for each time to a threshold "
                   "(FILE.png, .svg or .pdf)")
        ->group(TABLE);
    option_fichier(app, "--plot-food", e.trace_nourriture,
                   "with --stats-dir: draw the food left over the cycles, the median and quartiles of each "
                   "setting (FILE.png, .svg or .pdf)")
        ->group(TABLE);
    app.add_flag("--plot-food-share", e.trace_nourriture_part,
                 "with --plot-food: the food left as a percent of each run's start food, so that runs of other "
                 "crumbs or worlds compare")
        ->group(TABLE);
}

// Declares the whole command line once for its three users: the parse, the help text and the
// description for the manual page and completion. An option added here or in the two functions it
// calls appears in all three, but the rules on what it may be combined with have to be added to
// the verifier functions.
void declarer_experience(CLI::App& app, OptionsExperience& e) {
    app.name("fourmiliere experiment");
    app.description(
        "  Runs the colony headless for every number of ants with every seed (and every\n"
        "  value of the parameters set, every world), on all cores, and writes one CSV\n"
        "  row per run, in the order of the parameters.");
    app.footer("Exit status: 0 every run made (failed runs are rows), 1 an unwritable output\n"
               "or a table that cannot be read, 2 bad command line, 130 interrupted (the rows\n"
               "of the finished runs are written).");
    app.formatter(mise_en_page());
    // Without this, CLI11's own help flag would throw during the parse; the --help below only sets
    // e.aide.
    app.set_help_flag();
    app.allow_extras();

    declarer_balayage(app, e);
    declarer_table(app, e);

    app.add_flag("--list", e.liste,
                 "print each run as the command that makes it alone, one a line, instead of running")
        ->group(MACHINES);
    const CLI::Validator part(
        [&e](std::string& texte) -> std::string {
            std::string erreur;
            // Stores the result directly: on failure e.part is left empty and the reader's message
            // is returned as the validator's error.
            e.part = lire_part(texte, erreur);
            return e.part ? std::string() : erreur;
        },
        "", "part");
    app.add_option("--shard", "only part I of N of the runs (run k is in part k mod N + 1)")
        ->type_name("I/N")
        ->check(part)
        ->group(MACHINES);
    app.add_flag("--merge", e.fusion,
                 "put the rows of the tables FILE ... (parts, or the output of the listed commands) "
                 "back in order, into --out")
        ->group(MACHINES);
    // Catches the bare arguments whether or not --merge is given, so that verifier_experience can
    // refuse them by name in a sweep.
    app.add_option("files", e.fichiers, "the tables --merge reads")->type_name("FILE")->group("");

    app.add_flag("--help", e.aide, "show this help")->group(HELP);
    // Must follow the declarations, including those of the two functions above, because it changes
    // only options that already exist.
    for (CLI::Option* opt : app.get_options()) opt->trigger_on_parse();
}

// True when the option was typed, even with its default value. CLI11's get_option throws for a
// name that was not declared, so the names passed here and in the lists given to refuser must
// match the declarations exactly.
bool donnee(const CLI::App& app, const char* nom) { return app.get_option(nom)->count() > 0; }

// The first of `noms` given, refused with `avec`; false when none was.
bool refuser(const CLI::App& app, const char* avec, std::initializer_list<const char*> noms, std::string& erreur) {
    // The order of the list decides which option is named: with --merge, --seeds and --ants all
    // typed, the message is about --ants, which is listed first. A true result means refused, the
    // opposite of the verifier functions, where true means accepted.
    for (const char* nom : noms)
        if (donnee(app, nom)) {
            erreur = std::string(nom) + " cannot be given with " + avec;
            return true;
        }
    return false;
}

// --plot-x and --log: for --plot, and --log's axes known.
bool verifier_axes_trace(const OptionsExperience& e, std::string& erreur) {
    // Both options depend on --plot. When both are given without it, the message names --plot-x.
    if ((e.trace_x || e.trace_log) && !e.trace) {
        erreur = std::string(e.trace_x ? "--plot-x" : "--log") + " is for --plot";
        return false;
    }
    if (e.trace_log && !log_connu(*e.trace_log)) {
        erreur = "--log takes x, y, xy or none, not '" + *e.trace_log + "'";
        return false;
    }
    return true;
}

// --merge makes no run: only the outputs of a table go with it.
bool verifier_fusion(const CLI::App& app, const OptionsExperience& e, std::string& erreur) {
    // A list of what is refused, not of what is allowed: an option missing from it passes. That is
    // how --out, --summary, --plot, --plot-x, --log and --plot-survival go through. A new option
    // that only makes sense for a sweep has to be added here.
    if (refuser(app, "--merge", {"--design", "--sample", "--range", "--sample-seed", "--levels", "--plot-morris", "--ants",
                                 "--seeds", "--cycles", "--set", "--change", "--world", "--keys", "--until", "--jobs",
                                 "--resume", "--timings", "--thresholds", "--snapshots", "--stats-dir", "--stats-every",
                                 "--list", "--shard", "--plot-food", "--plot-food-share", "--ants-every",
                                 "--flat", "--measures"}, erreur))
        return false;
    // Only the need for --plot and the spelling of --log are checked. The name given to --plot-x
    // is not compared with the swept parameters, since a merge declares none.
    if (!verifier_axes_trace(e, erreur)) return false;
    if (e.fichiers.empty()) {
        erreur = "--merge needs the tables to merge";
        return false;
    }
    // A missing --out counts as "-", the standard output, so "--summary -" alone would send the
    // table and the summary to the same stream. With "--out t.csv --summary -" they are apart and
    // it passes.
    if (e.resume && *e.resume == "-" && e.sortie.value_or("-") == "-") {
        erreur = "--summary - needs the table in a file: --out FILE";
        return false;
    }
    return true;
}

// The design read (into e.plan_design) and checked against the axes it takes.
bool verifier_design(const CLI::App& app, OptionsExperience& e, std::string& erreur) {
    if (e.design && e.echantillon) {
        erreur = "--design and --sample are two designs: give one";
        return false;
    }
    if (e.design || e.echantillon) {
        // At most one of the two texts is present here, so the choice is unambiguous. The second
        // argument tells lire_design that the text came from --sample. When neither is given,
        // plan_design keeps its initial value.
        const auto d = lire_design(e.design ? *e.design : *e.echantillon, !e.design, erreur);
        if (!d) return false;
        e.plan_design = *d;
    }
    const SorteDesign sorte = e.plan_design.sorte;
    // The kinds that draw their settings from the --range intervals. The grid and oat take listed
    // values from --set instead, and the checks below split on this flag.
    const bool plages = sorte == SorteDesign::hasard || sorte == SorteDesign::hypercube || sorte == SorteDesign::morris;
    if (plages && e.plages.empty()) {
        erreur = std::string(sorte == SorteDesign::morris ? "--design morris" : "--sample") +
                 " needs the parameters' ranges: --range NAME=LOW..HIGH";
        return false;
    }
    for (const AxeParametre& a : e.axes_parametres) {
        // Whether the parameter of this --set also has a --range, which would give it two sources
        // of values.
        const bool aussi = std::any_of(e.plages.begin(), e.plages.end(), [&](const Plage& p) { return p.parametre == a.parametre; });
        // With a range-based design, --set may only pin a parameter that is not drawn. Beside
        // "--range A=1..10", "--set B=5" passes, "--set B=5,6" is refused for its two values and
        // "--set A=5" because A is already drawn. For the grid and oat the condition is false and
        // any list passes.
        if (plages && (a.valeurs.size() != 1 || aussi)) {
            erreur = std::string(sorte == SorteDesign::morris ? "--design morris" : "--sample") +
                     " takes its parameters from --range, not --set (which fixes others, one value each)";
            return false;
        }
    }
    // A design chooses the parameters' settings; it has no say over a change,
    // which it would only repeat under each of its settings (and Morris's
    // trajectories would no longer be one run each): one value each then.
    if (sorte != SorteDesign::grille)
        for (const AxeChangement& a : e.changements)
            if (a.valeurs.size() != 1) {
                // The message gives the number of values and the column, so that the faulty
                // --change can be found among several.
                erreur = "--design and --sample take one value for each --change, not " +
                         std::to_string(a.valeurs.size()) + " for " + colonne_changement(a.cycle, a.parametre);
                return false;
            }
    // The reverse case: ranges that the chosen design would leave unread are refused rather than
    // ignored.
    if (!plages && !e.plages.empty()) {
        erreur = "--range is for --sample and --design morris";
        return false;
    }
    if (sorte == SorteDesign::oat && e.axes_parametres.empty()) {
        erreur = "--design oat needs the parameters and their values: --set NAME=LIST";
        return false;
    }
    // Asks whether the option was typed, not what it holds: an explicit "--sample-seed 1" is
    // refused as well, though it equals the default.
    if (!plages && donnee(app, "--sample-seed")) {
        erreur = "--sample-seed is for --sample and --design morris";
        return false;
    }
    // The levels have a default, so their presence comes from the App's count; the plot's file is
    // an optional and speaks for itself.
    if (sorte != SorteDesign::morris && (donnee(app, "--levels") || e.trace_morris)) {
        erreur = std::string(donnee(app, "--levels") ? "--levels" : "--plot-morris") + " is for --design morris";
        return false;
    }
    return true;
}

// What the sweep's outputs need of the rest of the command line.
bool verifier_sorties_balayage(const CLI::App& app, const OptionsExperience& e, std::string& erreur) {
    if (e.trace_survie && !e.fusion) {
        // P must be a threshold whose time the table records. With "--thresholds 25,75", P may be
        // 25 or 75 but not 50; without thresholds, 50 and 90 are the two accepted.
        const bool connu = e.seuils.empty() ? e.seuil_survie == 50 || e.seuil_survie == 90
                                            : std::find(e.seuils.begin(), e.seuils.end(), e.seuil_survie) != e.seuils.end();
        if (!connu) {
            erreur = "--plot-survival " + std::to_string(e.seuil_survie) + ": P must be one of --thresholds (or 50 or 90 "
                     "without them)";
            return false;
        }
    }
    // Listing prints commands in place of running them, so there is no table to write, resume or
    // draw.
    if (e.liste && refuser(app, "--list", {"--out", "--jobs", "--resume", "--timings", "--plot", "--summary", "--plot-food",
                                           "--plot-food-share", "--plot-morris", "--plot-survival"}, erreur))
        return false;
    if (e.resume && *e.resume == "-" && e.sortie.value_or("-") == "-") {
        erreur = "--summary - needs the table in a file: --out FILE";
        return false;
    }
    // Comes before the test of the name below, so that past this line a --plot-x is known to have
    // its --plot.
    if (!verifier_axes_trace(e, erreur)) return false;
    // The x axis must be something the sweep declares: the ants, a parameter from --set or
    // --range, or the column of a --change. The last is compared by its column name, cycle
    // included, because the same parameter may change at several cycles.
    if (e.trace_x && *e.trace_x != "ants" &&
        std::none_of(e.axes_parametres.begin(), e.axes_parametres.end(),
                     [&](const AxeParametre& a) { return a.parametre->nom == *e.trace_x; }) &&
        std::none_of(e.plages.begin(), e.plages.end(), [&](const Plage& p) { return p.parametre->nom == *e.trace_x; }) &&
        std::none_of(e.changements.begin(), e.changements.end(), [&](const AxeChangement& a) {
            return colonne_changement(a.cycle, a.parametre) == *e.trace_x;
        })) {
        erreur = "--plot-x takes ants, a parameter set by --set or the column of a --change, not '" + *e.trace_x + "'";
        return false;
    }
    if (e.trace_nourriture && !e.statistiques) {
        erreur = "--plot-food needs the runs' statistics: --stats-dir DIR";
        return false;
    }
    if (e.trace_nourriture_part && !e.trace_nourriture) {
        erreur = "--plot-food-share is for --plot-food";
        return false;
    }
    // The start food of a run: its column, or what went and what was left.
    std::string sans_erreur;
    // The percentage needs the start food, which comes from the start_food column that
    // --thresholds adds or from the food_eaten measure, tested here as a bit of the mask. The
    // result of lire_mesures is dereferenced unchecked, so this literal must remain a name it
    // knows; the same holds for flat_cycle below.
    if (e.trace_nourriture_part && e.seuils.empty() && (e.mesures & *lire_mesures("food_eaten", sans_erreur)) == 0) {
        erreur = "--plot-food-share needs each run's start food: --thresholds, or food_eaten among --measures";
        return false;
    }
    // --flat sets K of flat_cycle alone: without that measure it would do nothing.
    if (e.plat != 1000 && (e.mesures & *lire_mesures("flat_cycle", sans_erreur)) == 0) {
        // The test compares with the default 1000 rather than asking whether --flat was typed, so
        // an explicit "--flat 1000" is accepted without the measure. The constant must follow the
        // default of the field plat if that changes.
        erreur = "--flat is for the measure flat_cycle, which --measures leaves out";
        return false;
    }
    if (e.periode_statistiques && !e.statistiques) {
        erreur = "--stats-every is for --stats-dir";
        return false;
    }
    // Resuming reads back the rows already written, which the standard output cannot give. A
    // missing --out counts as "-" here too.
    if (e.reprise && e.sortie.value_or("-") == "-") {
        erreur = "--resume needs the table in a file: --out FILE";
        return false;
    }
    return true;
}

// What an experiment's options may not be given with.
std::optional<OptionsExperience> verifier_experience(const CLI::App& app, OptionsExperience e,
                                                     std::string& erreur) {
    // Help comes before the checks of combinations, so "experiment --help" is accepted without the
    // three required options.
    if (e.aide) return e;
    // A merge leaves here, before the test for required options, which it is not even allowed to
    // have.
    if (e.fusion) {
        if (!verifier_fusion(app, e, erreur)) return std::nullopt;
        return e;
    }
    if (!e.fichiers.empty()) {
        erreur = "unexpected argument " + e.fichiers.front() + " (only --merge reads tables)";
        return std::nullopt;
    }
    // Presence is taken from the App's counts and the first missing name is reported: with --ants
    // alone, the message asks for --seeds.
    for (const char* nom : {"--ants", "--seeds", "--cycles"})
        if (!donnee(app, nom)) {
            erreur = std::string("an experiment needs ") + nom;
            return std::nullopt;
        }
    // The design goes first because it fills e.plan_design, and the short circuit keeps its
    // message from being overwritten by the second check.
    if (!verifier_design(app, e, erreur) || !verifier_sorties_balayage(app, e, erreur)) return std::nullopt;
    return e;
}

// The picture of a sweep is drawn as one of the two kinds gnuplot is asked for.
bool trace_connu(const std::string& t) {
    auto finit = [&](const char* fin) {
        const std::string f = fin;
        // The name must be longer than the ending, so ".png" alone is refused and "a.png"
        // accepted. This also keeps the subtraction from wrapping on a short name. The comparison
        // is case-sensitive: "a.PNG" is refused.
        return t.size() > f.size() && t.compare(t.size() - f.size(), f.size(), f) == 0;
    };
    return finit(".png") || finit(".svg") || finit(".pdf");
}

}  // namespace

// Parses, checks the combinations, then checks the plots' file names. The options are declared
// before the App so that they outlive the references it holds.
std::optional<OptionsExperience> lire_experience(int argc, const char* const* argv, std::string& erreur) {
    OptionsExperience e;
    CLI::App app;
    declarer_experience(app, e);
    if (!lire_arguments(app, argc, argv, erreur)) return std::nullopt;
    // The options are moved into the verifier, which completes its own copy, with plan_design
    // filled, and returns it. The App still refers to the emptied e, so from here on it may be
    // asked for its counts but must not parse again.
    auto verifiee = verifier_experience(app, std::move(e), erreur);
    // When the verification failed, the four entries are empty, the loop does nothing and the
    // verifier's message in erreur stays as it was. Otherwise the plots are tested in this order
    // and the first bad name is reported.
    for (const auto& [nom, trace] : {std::pair{"--plot", verifiee ? verifiee->trace : std::nullopt},
                                     std::pair{"--plot-food", verifiee ? verifiee->trace_nourriture : std::nullopt},
                                     std::pair{"--plot-morris", verifiee ? verifiee->trace_morris : std::nullopt},
                                     std::pair{"--plot-survival", verifiee ? verifiee->trace_survie : std::nullopt}})
        if (trace && !trace_connu(*trace)) {
            erreur = std::string(nom) + " draws a .png, .svg or .pdf file, not '" + *trace + "'";
            return std::nullopt;
        }
    return verifiee;
}

}  // namespace ligne_commande

std::string usage_experience() {
    OptionsExperience e;
    CLI::App app;
    // Declares into a throwaway object just to render the help; no argument is read and no check
    // runs.
    ligne_commande::declarer_experience(app, e);
    return app.help();
}

void decrire_experience(CLI::App& app) {
    // Static because the caller's App outlives this call and keeps references to the fields and,
    // through the validators, to the object itself.
    static OptionsExperience e;
    ligne_commande::declarer_experience(app, e);
}

std::optional<OptionsExperience> lire_options_experience(int argc, const char* const* argv, std::string& erreur) {
    return ligne_commande::lire_experience(argc, argv, erreur);
}

}  // namespace fm
