/*
 * Builds the CLI11 parsers of the summary, compare and parameters subcommands, and uses them in
 * three ways: to read arguments, to give the help text and to describe the command to a caller's
 * App. Each subcommand has one declaring function shared by the three uses, so the help and the
 * accepted options come from the same declarations. CLI11 writes through references into the
 * options object, which must therefore outlive its App. Checks that span several options run after
 * the parse, and --help skips them.
 */
#include "program/options/options_outils.hpp"

// The command lines of the subcommands that run no colony: `fourmiliere
// summary`, `fourmiliere parameters` (what they do: commandes.cpp).

namespace fm {

namespace ligne_commande {

namespace {

void declarer_resume(CLI::App& app, OptionsResume& o) {
    app.name("fourmiliere summary");
    app.description(
        "  One row per setting of the experiments' tables (parts of a sweep, merged\n"
        "  or not; - for the standard input): the number of runs and, for each\n"
        "  figure, count, mean, standard deviation, min, quartiles, median, max and\n"
        "  a 95 % interval of the median (order statistics). A run that never\n"
        "  reached a threshold counts in *_never and as more than its last cycle.");
    app.footer("Exit status: 0 the summary written, 1 a table that cannot be read or whose\n"
               "whose rows are not an experiment's, or an unwritable output, 2 bad command line.");
    app.formatter(mise_en_page());
    // Removes CLI11's own help flag, which would end the parse with an exception. The --help
    // declared below is a plain flag that sets o.aide, so the caller decides what to print.
    app.set_help_flag();
    // Arguments CLI11 does not recognise are kept aside instead of throwing from the parse.
    app.allow_extras();
    option_fichier(app, "--out", o.sortie, "the summary, written beside and renamed (- for stdout, the default)")
        ->group(OUTPUTS);
    app.add_option("tables", o.tables, "the tables to summarize")->type_name("TABLE.csv")->group("");
    app.add_flag("--help", o.aide, "show this help")->group(HELP);
    // Has each option run its callback as soon as it is read, not at the end of the parse. The
    // loop sees only the options declared so far, so it must stay last.
    for (CLI::Option* opt : app.get_options()) opt->trigger_on_parse();
}

void declarer_comparaison(CLI::App& app, OptionsComparaison& o) {
    app.name("fourmiliere compare");
    app.description(
        "  The runs of each value of the setting NAME paired by seed (and every other\n"
        "  setting) with those of each other value; for each pair of values A, B and\n"
        "  each figure: the pairs, the median of B - A with a 95 % interval, the share\n"
        "  of pairs where each is lower and of ties, and the p-value of Wilcoxon's\n"
        "  signed-rank test. A time never reached is more than the run's last cycle:\n"
        "  two such runs are a tie, one makes its difference a bound (< or >). A table\n"
        "  named - is the standard input.");
    app.footer("Exit status: 0 the comparison written, 1 a table that cannot be read or an\n"
               "unwritable output, 2 bad command line.");
    app.formatter(mise_en_page());
    app.set_help_flag();
    app.allow_extras();
    app.add_option("--by", o.par, "the setting compared: ants, a parameter, world or until")
        ->type_name("NAME")
        ->group(OUTPUTS);
    option_fichier(app, "--out", o.sortie, "the comparison, written beside and renamed (- for stdout, the default)")
        ->group(OUTPUTS);
    app.add_option("tables", o.tables, "the tables to compare")->type_name("TABLE.csv")->group("");
    app.add_flag("--help", o.aide, "show this help")->group(HELP);
    for (CLI::Option* opt : app.get_options()) opt->trigger_on_parse();
}

void declarer_parametres(CLI::App& app, bool& aide) {
    app.name("fourmiliere parameters");
    app.description(
        "  Lists the parameters of the colony's rules that --set NAME=VALUE sets and\n"
        "  experiment --set NAME=LIST sweeps: each with its default, its range and one\n"
        "  line of meaning, and why the ranges are what they are.");
    app.footer("Exit status: 0 listed, 1 an unwritable standard output, 2 bad command line.");
    app.formatter(mise_en_page());
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("--help", aide, "show this help")->group(HELP);
    for (CLI::Option* opt : app.get_options()) opt->trigger_on_parse();
}

}  // namespace

}  // namespace ligne_commande

std::optional<OptionsResume> lire_options_resume(int argc, const char* const* argv, std::string& erreur) {
    OptionsResume o;
    CLI::App app;
    ligne_commande::declarer_resume(app, o);
    if (!ligne_commande::lire_arguments(app, argc, argv, erreur)) return std::nullopt;
    // A table is required unless help was asked: "summary --help" alone passes.
    if (!o.aide && o.tables.empty()) {
        erreur = "no table given";
        return std::nullopt;
    }
    return o;
}

std::optional<OptionsComparaison> lire_options_comparaison(int argc, const char* const* argv, std::string& erreur) {
    OptionsComparaison o;
    CLI::App app;
    ligne_commande::declarer_comparaison(app, o);
    if (!ligne_commande::lire_arguments(app, argc, argv, erreur)) return std::nullopt;
    // Tables are checked before --by, so a bare "compare" is told about the missing table first.
    if (!o.aide && o.tables.empty()) {
        erreur = "no table given";
        return std::nullopt;
    }
    // Only the presence of NAME is checked here; the tables that hold its column have not been
    // read yet.
    if (!o.aide && o.par.empty()) {
        erreur = "--by NAME is needed: the setting compared";
        return std::nullopt;
    }
    return o;
}

std::string usage_comparaison() {
    OptionsComparaison o;
    CLI::App app;
    // The options object is a throwaway that the declarations need to bind to; nothing is parsed
    // into it.
    ligne_commande::declarer_comparaison(app, o);
    return app.help();
}

void decrire_comparaison(CLI::App& app) {
    // Static because the caller's App keeps references to it after this function returns; a local
    // object would leave them dangling.
    static OptionsComparaison o;
    ligne_commande::declarer_comparaison(app, o);
}

bool lire_options_parametres(int argc, const char* const* argv, bool& aide, std::string& erreur) {
    CLI::App app;
    // The App writes straight into the caller's flag, so there is no options object to return.
    ligne_commande::declarer_parametres(app, aide);
    return ligne_commande::lire_arguments(app, argc, argv, erreur);
}

std::string usage_resume() {
    OptionsResume o;
    CLI::App app;
    ligne_commande::declarer_resume(app, o);
    return app.help();
}

std::string usage_parametres() {
    bool aide = false;
    CLI::App app;
    ligne_commande::declarer_parametres(app, aide);
    return app.help();
}

void decrire_resume(CLI::App& app) {
    // Must outlive the call, as the App belongs to the caller. Repeated calls bind to the same
    // object.
    static OptionsResume o;
    ligne_commande::declarer_resume(app, o);
}

void decrire_parametres(CLI::App& app) {
    static bool aide = false;
    ligne_commande::declarer_parametres(app, aide);
}

}  // namespace fm
