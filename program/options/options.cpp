/*
 * Turns a command line into an `Options` value, or into one error line. `lire_options` hands a
 * line that begins with "experiment" to its own reader; for the others `declarer` ties the options
 * to fields of an `Options`, the parse fills them, and the `verifier_` functions then refuse
 * combinations that no single option can judge alone. Values are checked during the parse,
 * combinations only after it, because options may come in any order. The parser keeps references
 * to the `Options` it was declared with, so that object must live as long as the parser is used.
 */
#include "program/options/options.hpp"

// The program's command line. Its options are declared once, in `declarer`,
// with their group, type, range and help; `lire_options` and `usage` read the
// same declarations. The checks give the whole line that names the problem.
// The experiment's are in options_experience.cpp, the means of both in
// options_outils.*, lire_script in script.cpp.

#include <algorithm>
#include <string_view>
#include <utility>

#include "display/touches.hpp"
#include "program/options/options_outils.hpp"
#include "program/plan/experience_ligne.hpp"
#include "simulation/cycle.hpp"

namespace fm {

// FOURMILIERE_VERSION is joined to its neighbours as adjacent literals, so it must be a macro that
// expands to a string literal; COMMIT is joined at run time instead.
std::string texte_version() {
    return "fourmiliere " FOURMILIERE_VERSION " (commit " + std::string(COMMIT) + ")\n";
}

namespace {

using namespace ligne_commande;

// The keys of the window, as its help (F1) lists them.
std::string touches() {
    // The lambda takes its table as `auto`, so the two tables need not have the same type or
    // length; their elements must be `AideTouche`.
    std::string texte;
    auto liste = [&](const char* titre, const auto& lignes) {
        texte += titre;
        for (const AideTouche& t : lignes) {
            std::string ligne = "  " + std::string(t.touches);
            // Pads the keys with spaces so that the effects line up at COLONNE. The `size() + 1`
            // keeps at least one space when the keys already reach that column, and prevents
            // `resize` from cutting a longer text.
            ligne.resize(std::max(COLONNE, ligne.size() + 1), ' ');
            texte += ligne + std::string(t.effet) + "\n";
        }
    };
    liste("Keys in the window, read by the colony\n", TOUCHES_COLONIE);
    texte += "\n";
    liste("Keys in the window, kept by the window (the colony sees only what F6 F8 F9 type)\n", TOUCHES_FENETRE);
    return texte;
}

// Ends without a newline, since `declarer` adds the blank line that follows it in the footer. It
// is built during static initialisation, so `usage` and `decrire_options` must not be called from
// the initialiser of a global in another source file.
const std::string EXPERIENCE_EN_BREF =
    "Experiments: fourmiliere experiment --ants LIST --seeds LIST --cycles N ...\n"
    "  runs many headless runs at once on every core and writes one CSV row per run;\n"
    "  its options: fourmiliere experiment --help.\n"
    "Parameters: fourmiliere parameters lists those of --set, defaults and ranges.";

// The options of the Outputs group.
void declarer_sorties(CLI::App& app, Options& o) {
    // The path is kept as an optional, so that "not given" differs from any name; "-" is stored
    // like another name here, and `verifier_course` later counts how many outputs carry it.
    option_fichier(app, "--start-snapshot", o.instantane_depart,
                   "once the scene is drawn, before the first cycle, write the graphics screen as a PNG: "
                   "a world to edit for --world (- for stdout)")
        ->group(OUTPUTS);
    option_fichier(app, "--snapshot", o.instantane,
                   "at the end, write the graphics screen as a PNG (- for stdout)")
        ->group(OUTPUTS);
    option_fichier(app, "--dump", o.dump, "at the end, write the ants as tab-separated text (- for stdout)")
        ->group(OUTPUTS);
    // The "headless only" of the help is not enforced here: --headless may stand later on the
    // line, so `verifier_course` decides once everything is read. The same holds for --ants-every
    // below.
    option_fichier(app, "--result", o.resultat,
                   "headless only: at the end, write the run as a row of an experiment's table "
                   "(CSV, its header line first; - for stdout)")
        ->group(OUTPUTS);

    option_liste(app, "--thresholds", o.seuils, 1, 100,
                 "with --result: the start food and, for each percent P of it, the cycle at whose end P % "
                 "of it was gone (columns start_food, food_P_cycle), e.g. 50,90,99")
        ->group(OUTPUTS);
    // The default of 1000 is also written in `verifier_dependances`, which takes any other value
    // as proof that --flat was given. The field's initial value, this help and that test must
    // change together.
    option_nombre(app, "--flat", o.plat, {1, CYCLE_MAX, false},
                  "with --result: flat_cycle is the last cycle that took food before N cycles took none; "
                  "1000 by default")
        ->group(OUTPUTS);
    option_mesures(app, o.mesures,
                   "with --result: only these of the whole run's measures, by their columns' names "
                   "(shares: the five shares), or all, the default, or none")
        ->group(OUTPUTS);
    // The upper bound is the number of pixels of the 640 x 480 picture, 307200.
    option_nombre(app, "--patch-columns", o.colonnes_taches, {0, 640 * 480, false},
                  "with --result and --world: at least N columns patch_1 ..., those of a sweep whose worlds "
                  "have more patches than this one, as --list gives them")
        ->group(OUTPUTS);
    option_periode_chemin(app, "--ants-every", o.periode_fourmis, o.fourmis_fichier, "file",
                          "headless only: every ant's row every K cycles from cycle 0 and at the end, as CSV "
                          "(cycle, ant, x, y, state, memory, steps, dest_x, dest_y) in FILE (- for stdout)")
        ->group(OUTPUTS);
    option_fichier(app, "--stats", o.statistiques,
                   "write the figures of the run as CSV, a row every --stats-every cycles and one at "
                   "the end (- for stdout, row by row)")
        ->group(OUTPUTS);
    option_nombre(app, "--stats-every", o.periode_statistiques, {1, 1'000'000'000, false},
                  "a row of --stats and --plot every N cycles; 10 by default")
        ->group(OUTPUTS);
    app.add_flag("--stats-start", o.releve_depart,
                 "begin the rows of --stats and --plot with one for cycle 0: the world as start-up left it")
        ->group(OUTPUTS);
    // The initial value of `o.style` has to be "screen", because `verifier_dependances` reads
    // anything else as a --style that was typed.
    app.add_option("--style", o.style, "the look of --plot: screen (the panel's black, the default) or paper "
                                       "(white, colour-blind-safe colours with dashes)")
        ->type_name("STYLE")
        ->check(CLI::Validator(
            [](std::string& t) {
                // For CLI11 an empty string from a validator means the value is accepted, and any
                // other text is the error. The comparison is exact, so "Paper" is refused.
                return t == "screen" || t == "paper" ? std::string() : "--style takes screen or paper, not '" + t + "'";
            },
            "", "style"))
        ->group(OUTPUTS);
    option_fichier(app, "--plot", o.trace,
                   "at the end, draw the figures over the cycles as a PNG, with gnuplot (- for stdout)")
        ->group(OUTPUTS);
    app.add_flag("--plot-food-share", o.trace_part_nourriture,
                 "--plot's food left as a percent of each source's food at the start")
        ->group(OUTPUTS);
    option_fichier(app, "--record", o.enregistrement,
                   "at the end, write what replays the run exactly (see --replay)")
        ->group(OUTPUTS);
    option_fichier(app, "--movie", o.film, "write the graphics screen as an animated GIF as the run goes")
        ->group(OUTPUTS);
    option_nombre(app, "--frame-every", o.images_tous, {1, 1'000'000, false},
                  "a frame of the movie every N cycles; 10 by default")
        ->group(OUTPUTS);
    option_nombre(app, "--zoom", o.zoom, {1, 8},
                  "each screen pixel N x N pixels in --snapshot and --movie (and the window's captures)")
        ->group(OUTPUTS);
}

// --change or --paint: each read as it stands, into the one list of both, so
// that the edits of one cycle keep the order of the command line.
CLI::Option* option_modification(CLI::App& app, const char* nom, const char* forme, Options& o,
                                 std::optional<Modification> (*lire)(std::string_view, std::string&),
                                 const std::string& aide) {
    // The validator does the real work: it reads the text and appends the edit to
    // `o.modifications`. This gives the right order only because `declarer` sets
    // `trigger_on_parse`, which runs it as each occurrence is met. For --change A --paint B
    // --change C the list is A, B, C; run after the whole line, option by option, it would be A,
    // C, B. It captures `o` by reference, so `o` must still exist when the parser runs.
    const CLI::Validator valide(
        [&o, lire](std::string& texte) -> std::string {
            // `lire` must fill `erreur` whenever it returns nothing: an empty text would be taken
            // as acceptance, and the edit would vanish without a message.
            std::string erreur;
            auto m = lire(texte, erreur);
            if (!m) return erreur;
            o.modifications.push_back(*m);
            return {};
        },
        "", nom + 2);
    // No variable is bound, since the validator has already stored the value. `TakeAll` is what
    // lets the option be repeated. `nom + 2` above drops the two dashes, so `nom` must begin with
    // them.
    return app.add_option(nom, aide)->type_name(forme)->check(valide)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Only declares: no field is filled before a parse. The loop that sets `trigger_on_parse` must
// stay last, because it reaches only the options already added; one declared after it would be
// checked at the end of the line, out of turn.
void declarer(CLI::App& app, Options& o) {
    app.name("fourmiliere");
    app.description("  With no option, the colony runs in a window; the number of ants is typed there.");
    app.footer(touches() + "\n" + EXPERIENCE_EN_BREF +
               "\n\nExit status: 0 normal end, 1 fatal error or unwritable output, 2 bad command line.");
    app.formatter(mise_en_page());
    // Without this call the library's own --help would still exist, and adding the flag of the
    // same name further down would fail.
    app.set_help_flag();  // --help is declared below, and answered by principal
    app.allow_extras();   // so that `probleme` names the unknown argument

    option_nombre(app, "--seed", o.graine, {0, 65535},
                  "seed the random generator with N instead of the clock")
        ->group(RUN);
    // The range starts at 1, which leaves 0 free to mean "not given"; `verifier_course` relies on
    // that to require --cycles of a headless run.
    option_nombre(app, "--cycles", o.cycles, {1, CYCLE_MAX}, "end the run at the end of cycle N")
        ->group(RUN);
    option_reglage(app, o.reglages,
                   "set a parameter of the colony's rules (repeatable; the list: fourmiliere parameters)")
        ->group(RUN);
    option_modification(app, "--change", "C:NAME=VALUE", o, lire_changement,
                        "at the end of cycle C, from 1, set a parameter as --set would: cycle C + 1 runs with "
                        "it; repeatable; crumbs and start_spread, read only at the start, cannot change")
        ->group(RUN);
    option_modification(app, "--paint", "C:X,Y,W,H:COLOUR", o, lire_peinture,
                        "at the end of cycle C, every pixel of the rectangle, clipped to the screen, that is no "
                        "ant's takes COLOUR 0 ... 14; repeatable; the edits of one cycle, changes and paints, "
                        "act in the order given")
        ->group(RUN);
    app.add_option("--world", o.chemin_monde,
                   "the 640 x 480 picture FILE of the 16-colour palette as the scene, instead of the "
                   "colony's walls and food (colour 15, the ants', is refused); any PNG whose pixels are the "
                   "palette's values as stored, at 8 or 16 bits, its gamma and colour profile ignored")
        ->type_name("FILE")
        ->check(CLI::Validator(
            [](std::string& t) { return defaut_nom_fichier("--world", t); }, "", "monde"))
        ->group(RUN);
    option_jusqua(app, o.jusqua,
                  "end the run early, at the end of the first cycle where the food left is at most P percent "
                  "of the start food (food=P) or no food was taken for K cycles (idle=K); both: food=P,idle=K")
        ->group(RUN);
    app.add_option("--replay", o.rejeu,
                   "run again the session kept in FILE by --record: its number of ants, seed and "
                   "keys, to its last cycle (in the window at the current pace, or with --headless)")
        ->type_name("FILE")
        ->check(CLI::Validator([](std::string& t) { return defaut_nom_fichier("--replay", t); }, "", "rejeu"))
        ->group(RUN);

    declarer_sorties(app, o);
    option_nombre(app, "--speed", o.vitesse, {0, 1'000'000'000, false, "a whole number of cycles a second"},
                  "at most N cycles a second, 0 for no limit; 200 by default")
        ->group(WINDOW);
    option_nombre(app, "--scale", o.echelle, {1, 8},
                  "window pixels per screen pixel; by default the largest that fits")
        ->group(WINDOW);
    app.add_flag("--paused", o.en_pause, "in the window, hold each run before its first cycle, its world shown, "
                 "until F5 (F9: one cycle, F8: one ant slot)")
        ->group(WINDOW);
    app.add_flag("--panel", o.panneau, "show the panel beside the world from the start (F2 shows or hides it)")
        ->group(WINDOW);

    app.add_flag("--headless", o.headless,
                 "no window: the number of ants is read from standard input, keys come only from "
                 "--keys; needs --cycles")
        ->group(HEADLESS);
    option_nombre(app, "--ants", o.fourmis, {1, 999},
                  "the number of ants, instead of reading it from standard input; in the window, "
                  "typed for you at the first number screen")
        ->group(HEADLESS);
    option_script(app, o.touches,
                  "keystrokes C:S:K separated by commas, in non-decreasing order; key K waits from "
                  "the keyboard poll of ant slot S in cycle C (e.g. 10:1:a,12:3:x,50:1:f); C:S:K*N: "
                  "the key at N slots in a row from S")
        ->group(HEADLESS);

    // Both are plain flags that the parse merely records. `lire_options` looks at them before the
    // checks on combinations, so the help can be had from a line that would otherwise be refused
    // there.
    app.add_flag("--help", o.aide, "show this help")->group(HELP);
    app.add_flag("--version", o.version, "show the version")->group(HELP);

    // Each option is checked where it stands, so that the first problem of the
    // line is the one named.
    for (CLI::Option* opt : app.get_options()) opt->trigger_on_parse();
}

// What the options of a run may not be given with; false with the line that
// says why.
// What a replay holds itself, given again on its command line.
bool verifier_rejeu(const Options& o, std::string& erreur) {
    // The file holds them: given here too, they would contradict it.
    const char* contraire = o.graine ? "--seed" : !o.touches.empty() ? "--keys" : o.cycles ? "--cycles" : nullptr;
    // `contraire` follows the order of the tests, not that of the command line: with --cycles 100
    // --seed 7 --replay F, the message names --seed.
    if (contraire != nullptr) {
        erreur = std::string(contraire) + " cannot go with --replay: the replay has its own seed, keys and last cycle";
        return false;
    }
    if (!o.reglages.empty()) {
        erreur = "--set cannot go with --replay: the replay has its own parameters";
        return false;
    }
    // Both kinds of edit share one list, which does not say here which option was typed, hence a
    // message that names the two.
    if (!o.modifications.empty()) {
        erreur = "--change and --paint cannot go with --replay: the replay has its own changes";
        return false;
    }
    if (o.jusqua) {
        erreur = "--until cannot go with --replay: the replay ends where its run did";
        return false;
    }
    // The dereference is valid only because `verifier_course` calls this function when `o.rejeu`
    // holds a value. An empty name is a given option, not an absent one.
    if (o.rejeu->empty()) {
        erreur = "--replay needs a file name";
        return false;
    }
    if (o.fourmis || o.resultat) {
        erreur = std::string(o.fourmis ? "--ants" : "--result") + " cannot go with --replay";
        return false;
    }
    return true;
}

// An option that serves another, given without it (or with it turned off).
bool verifier_dependances(const Options& o, std::string& erreur) {
    // Receives the message that `lire_mesures` asks for and that nobody reads, which keeps the
    // caller's `erreur` untouched.
    std::string sans_erreur;
    // Each row pairs a condition that refuses the line with its message. The whole table is
    // evaluated before the loop, so a condition must not count on an earlier row having stopped
    // the function. --style, --measures and --flat are judged by comparison with their defaults:
    // --flat 1000 without --result passes as if it were absent. --zoom is refused only in headless
    // runs, as the window's captures use it too. The last row needs "flat_cycle" to remain a name
    // that `lire_mesures` knows, since its result is dereferenced unchecked.
    const std::pair<bool, const char*> refus[] = {
        {o.images_tous && !o.film, "--frame-every is for --movie"},
        {o.zoom && !o.film && !o.instantane && o.headless, "--zoom is for --snapshot and --movie"},
        {!o.seuils.empty() && !o.resultat, "--thresholds is for --result (and experiments)"},
        {o.colonnes_taches && (!o.resultat || !o.chemin_monde),
         "--patch-columns is for --result with --world (and experiments)"},
        {o.style != "screen" && !o.trace, "--style is for --plot"},
        {o.trace_part_nourriture && !o.trace, "--plot-food-share is for --plot"},
        {o.mesures != MESURES_TOUTES && !o.resultat, "--measures is for --result (and experiments)"},
        {o.plat != 1000 && !o.resultat, "--flat is for --result (and experiments)"},
        // --flat sets K of flat_cycle alone: without that measure it would do nothing.
        {o.plat != 1000 && (o.mesures & *lire_mesures("flat_cycle", sans_erreur)) == 0,
         "--flat is for the measure flat_cycle, which --measures leaves out"},
    };
    // The order of the rows is their priority: --flat 500 without --result, and with measures that
    // leave out flat_cycle, is told about --result.
    for (const auto& [refuse, message] : refus)
        if (refuse) {
            erreur = message;
            return false;
        }
    return true;
}

// Returns at the first conflict, with `erreur` set. The replay comes first, so its more precise
// messages win over the general ones below.
bool verifier_course(const Options& o, std::string& erreur) {
    if (o.rejeu && !verifier_rejeu(o, erreur)) return false;
    if (!verifier_dependances(o, erreur)) return false;
    if (o.headless) {
        // A replay is exempt because it brings its own last cycle. --until does not replace
        // --cycles: a headless line with --until alone is still refused.
        if (o.cycles == 0 && !o.rejeu) {
            erreur = "--headless needs --cycles: without a window nothing else ends the run";
            return false;
        }
        if (o.vitesse || o.echelle) {
            erreur = std::string(o.vitesse ? "--speed" : "--scale") + " is for the window only";
            return false;
        }
        if (o.panneau || o.en_pause) {
            erreur = std::string(o.panneau ? "--panel" : "--paused") + " is for the window only";
            return false;
        }
    } else {
        // --ants is absent from this test on purpose of its help: in the window it types the
        // number at the first screen. The choice below tests in the same order as the condition,
        // so the name it gives is one that was really typed.
        if (!o.touches.empty() || o.resultat || o.fourmis_fichier) {
            erreur = std::string(!o.touches.empty() ? "--keys"
                                 : o.resultat       ? "--result"
                                                    : "--ants-every") +
                     " is for --headless runs only";
            return false;
        }
    }
    // One output at most on the standard output, or none could be read back.
    std::vector<std::string> sur_stdout;
    // The pairs hold addresses, so no path is copied: `*chemin` tells whether the option was given
    // and `**chemin` is its name. A new output that accepts "-" must be added to this list, or it
    // could share the standard output unnoticed.
    for (const auto& [nom, chemin] :
         {std::pair{"--start-snapshot", &o.instantane_depart}, std::pair{"--snapshot", &o.instantane},
          std::pair{"--dump", &o.dump}, std::pair{"--stats", &o.statistiques},
          std::pair{"--plot", &o.trace}, std::pair{"--record", &o.enregistrement}, std::pair{"--movie", &o.film},
          std::pair{"--result", &o.resultat}, std::pair{"--ants-every", &o.fourmis_fichier}})
        if (*chemin && **chemin == "-") sur_stdout.push_back(nom);
    // Only the first two are named, in the order of the list: --plot - --dump - gives "--dump and
    // --plot".
    if (sur_stdout.size() > 1) {
        erreur = sur_stdout[0] + " and " + sur_stdout[1] + " cannot both go to the standard output";
        return false;
    }
    // The run's row keeps what the run prints for its message: a stream of
    // statistics cannot go through meanwhile.
    if (o.resultat && o.statistiques && *o.statistiques == "-") {
        // Reached when --result goes to a file; had both been "-", the test above would have
        // answered already.
        erreur = "--stats - cannot be given with --result (give --stats a file)";
        return false;
    }
    return true;
}

}  // namespace

// The `Options` only gives the declarations something to refer to, and its values are never read.
// It is declared before `app` so that it is destroyed after it.
std::string usage() {
    Options o;
    CLI::App app;
    declarer(app, o);
    return app.help();
}

// `app` belongs to the caller and outlives this call, while its options keep references into `o`;
// a local that is not static would leave them dangling. All calls share this one object, which no
// other function can read, so it serves to describe the options and not to collect values.
void decrire_options(CLI::App& app) {
    static Options o;
    declarer(app, o);
}

std::string renvoi_aide(bool experience) {
    return experience ? "see fourmiliere experiment --help\n" : "see fourmiliere --help\n";
}

// Gives nothing on failure, with the reason in `erreur`. "experiment" is recognised only as the
// first argument, and it is passed on in the place of the program's name, hence `argc - 1` and
// `argv + 1`.
std::optional<Options> lire_options(int argc, const char* const* argv, std::string& erreur) {
    Options o;
    if (argc >= 2 && std::string_view(argv[1]) == "experiment") {
        auto e = ligne_commande::lire_experience(argc - 1, argv + 1, erreur);
        if (!e) return std::nullopt;
        // The other fields keep their initial values: none of the checks of an ordinary run
        // applies to an experiment.
        o.experience = std::move(*e);
        return o;
    }
    CLI::App app;
    declarer(app, o);
    if (!ligne_commande::lire_arguments(app, argc, argv, erreur)) return std::nullopt;
    // Comes after the parse, so a line that `lire_arguments` refuses is an error even with --help,
    // but before `verifier_course`: --help --frame-every 5 is accepted although --movie is
    // missing.
    if (o.aide || o.version) return o;
    if (!verifier_course(o, erreur)) return std::nullopt;
    return o;
}

}  // namespace fm
