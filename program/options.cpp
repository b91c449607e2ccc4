#include "program/options.hpp"

// CLI11 stays in this file: nothing of it reaches options.hpp.
#include <CLI/CLI.hpp>

#include "display/touches.hpp"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>

namespace fm {

const char* const VERSION = "fourmiliere " FOURMILIERE_VERSION "\n";

// lire_script and entier_decimal are in script.cpp.

namespace {

// ------------------------------------------------------------ declarations
//
// Every option is declared once, in `declarer`, with its group, its type, its
// range and its help; `lire_options` and `usage` read the same declarations.
// The checks give the whole line that names the problem.

const char* const RUN = "Run";
const char* const OUTPUTS = "Outputs";
const char* const WINDOW = "Window";
const char* const HEADLESS = "Headless";
const char* const HELP = "Help";
const char* const SWEEP = "Sweep";
const char* const TABLE = "Table";
const char* const MACHINES = "Past one machine";

// What a number option takes. `max` is told in the help and in the errors only
// when it is a limit one may meet; a bound that only keeps the arithmetic safe
// goes unsaid.
struct Nombre {
    std::int64_t min;
    std::int64_t max;
    bool max_dit = true;
    const char* quoi = "a whole number";
};

// An option that takes a number N, the range added to its help. N is decimal
// digits only: no sign, no blank, no 0x, and 010 is ten (CLI11 alone would
// read it as octal); CLI11 is then handed the number written plainly.
template <class T>
CLI::Option* option_nombre(CLI::App& app, const std::string& nom, T& cible, const Nombre& n,
                           const std::string& aide) {
    const std::string min = std::to_string(n.min), max = std::to_string(n.max);
    const std::string erreur = nom + " must be " + n.quoi + " from " + min + (n.max_dit ? " to " + max : "");
    const CLI::Validator nombre(
        [n, erreur](std::string& texte) -> std::string {
            const auto v = entier_decimal(texte, n.min, n.max);
            if (!v) return erreur + ", not '" + texte + "'";
            texte = std::to_string(*v);
            return {};
        },
        "", "nombre");
    const std::string plage = n.max_dit ? "(" + min + " ... " + max + ")" : "(N >= " + min + ")";
    return app.add_option(nom, cible, aide + " " + plage)->type_name("N")->transform(nombre);
}

// An option that names an output file; "-" is the standard output.
CLI::Option* option_fichier(CLI::App& app, const std::string& nom, std::optional<std::string>& cible,
                            const std::string& aide) {
    const CLI::Validator fichier(
        [nom](std::string& texte) { return texte.empty() ? nom + " needs a file name" : std::string(); },
        "", "fichier");
    return app.add_option(nom, cible, aide)->type_name("FILE")->check(fichier);
}

// --keys: the key script, read by lire_script into `touches`.
CLI::Option* option_script(CLI::App& app, std::vector<ToucheScript>& touches, const std::string& aide) {
    const CLI::Validator script(
        [&touches](std::string& texte) -> std::string {
            std::string erreur;
            auto lu = lire_script(texte, erreur);
            if (!lu) return erreur;
            touches = std::move(*lu);
            return {};
        },
        "", "script");
    return app.add_option("--keys", aide)->type_name("SCRIPT")->check(script);
}

// A list of numbers ("1,5,10-20:5"), read by lire_liste into `cible`.
CLI::Option* option_liste(CLI::App& app, const std::string& nom, std::vector<std::int64_t>& cible,
                          std::int64_t min, std::int64_t max, const std::string& aide) {
    const CLI::Validator liste(
        [&cible, nom, min, max](std::string& texte) -> std::string {
            std::string erreur;
            auto lu = lire_liste(texte, min, max, nom, erreur);
            if (!lu) return erreur;
            cible = std::move(*lu);
            return {};
        },
        "", "liste");
    const std::string dite = aide + " (" + std::to_string(min) + " ... " + std::to_string(max) + ")";
    return app.add_option(nom, dite)
        ->type_name("LIST")
        ->check(liste);
}

// A folder where files are written, one per run.
CLI::Option* option_dossier(CLI::App& app, const std::string& nom, std::optional<std::string>& cible,
                            const std::string& aide) {
    const CLI::Validator dossier(
        [nom](std::string& texte) { return texte.empty() ? nom + " needs a folder name" : std::string(); },
        "", "dossier");
    return app.add_option(nom, cible, aide)->type_name("DIR")->check(dossier);
}

constexpr std::size_t LARGEUR = 80;  // of the help's lines
constexpr std::size_t COLONNE = 20;  // where the options' descriptions start

// `texte` folded at blanks into lines of at most `largeur` characters, never
// inside parentheses.
std::string replier(const std::string& texte, std::size_t largeur) {
    std::vector<std::string> mots;
    int ouvertes = 0;
    std::istringstream lu(texte);
    for (std::string mot; lu >> mot;) {
        if (ouvertes > 0) mots.back() += " " + mot;
        else mots.push_back(mot);
        ouvertes += static_cast<int>(std::count(mot.begin(), mot.end(), '(')) -
                    static_cast<int>(std::count(mot.begin(), mot.end(), ')'));
    }
    std::string replie, ligne;
    for (const auto& mot : mots) {
        if (!ligne.empty() && ligne.size() + 1 + mot.size() > largeur) {
            replie += ligne + '\n';
            ligne.clear();
        }
        ligne += (ligne.empty() ? "" : " ") + mot;
    }
    return replie + ligne;
}

// The layout of the help: the usage line and the program's description, the
// options by group with their descriptions folded, the footer.
class Aide : public CLI::Formatter {
public:
    Aide() { column_width(COLONNE); }
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App* app, std::string nom) const override {
        return "usage: " + nom + " [options]" + (app->get_name() == "fourmiliere" ? "" : " [FILE ...]") +
               "\n" + app->get_description() + "\n\n";
    }
    std::string make_group(std::string groupe, bool positionnel,
                           std::vector<const CLI::Option*> opts) const override {
        std::string texte = groupe + ":\n";  // CLI11 would begin with a second blank line
        for (const CLI::Option* opt : opts) texte += make_option(opt, positionnel);
        return texte;
    }
    std::string make_option_desc(const CLI::Option* opt) const override {
        return replier(opt->get_description(), LARGEUR - COLONNE);
    }
};

// The keys of the window, as its help (F1) lists them.
std::string touches() {
    std::string texte;
    // Generic in its second argument, so that both tables can be passed whatever their lengths.
    auto liste = [&](const char* titre, const auto& lignes) {
        texte += titre;
        for (const AideTouche& t : lignes) {
            std::string ligne = "  " + std::string(t.touches);
            // Pads to the column where the effects begin. Keys whose text reaches that column
            // still get one space, so they do not touch the effect.
            ligne.resize(std::max(COLONNE, ligne.size() + 1), ' ');
            texte += ligne + std::string(t.effet) + "\n";
        }
    };
    liste("Keys in the window, read by the colony\n", TOUCHES_COLONIE);
    texte += "\n";
    liste("Keys in the window, kept by the window (the colony sees only what F6 F8 F9 type)\n", TOUCHES_FENETRE);
    return texte;
}

const std::string EXPERIENCE_EN_BREF =
    "Experiments: fourmiliere experiment --ants LIST --seeds LIST --cycles N ...\n"
    "  runs many headless runs at once on every core and writes one CSV row per run;\n"
    "  its options: fourmiliere experiment --help.";

void declarer(CLI::App& app, Options& o) {
    app.name("fourmiliere");
    app.description("  With no option, the colony runs in a window; the number of ants is typed there.");
    app.footer(touches() + "\n" + EXPERIENCE_EN_BREF +
               "\n\nExit status: 0 normal end, 1 fatal error or unwritable output, 2 bad command line.");
    app.formatter(std::make_shared<Aide>());
    app.set_help_flag();  // --help is declared below, and answered by principal
    app.allow_extras();   // so that `probleme` names the unknown argument

    option_nombre(app, "--seed", o.graine, {0, 65535},
                  "seed the random generator with N instead of the clock")
        ->group(RUN);
    option_nombre(app, "--cycles", o.cycles, {1, CYCLE_MAX}, "end the run at the end of cycle N")
        ->group(RUN);
    app.add_option("--replay", o.rejeu,
                   "run again the session kept in FILE by --record: its number of ants, seed and "
                   "keys, to its last cycle (in the window at the current pace, or with --headless)")
        ->type_name("FILE")
        ->group(RUN);

    option_fichier(app, "--snapshot", o.instantane,
                   "at the end, write the graphics screen as a PNG (- for stdout)")
        ->group(OUTPUTS);
    option_fichier(app, "--dump", o.dump, "at the end, write the ants as tab-separated text (- for stdout)")
        ->group(OUTPUTS);
    option_fichier(app, "--result", o.resultat,
                   "headless only: at the end, write the run as a row of an experiment's table "
                   "(CSV, its header line first; - for stdout)")
        ->group(OUTPUTS);

    option_fichier(app, "--stats", o.statistiques,
                   "write the figures of the run as CSV, a row every --stats-every cycles and one at "
                   "the end (- for stdout, row by row)")
        ->group(OUTPUTS);
    option_nombre(app, "--stats-every", o.periode_statistiques, {1, 1'000'000'000, false},
                  "a row of --stats and --plot every N cycles; 10 by default")
        ->group(OUTPUTS);
    option_fichier(app, "--plot", o.trace,
                   "at the end, draw the figures over the cycles as a PNG, with gnuplot (- for stdout)")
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
    option_nombre(app, "--speed", o.vitesse, {0, 1'000'000'000, false, "a whole number of cycles a second"},
                  "at most N cycles a second, 0 for no limit; 200 by default")
        ->group(WINDOW);
    option_nombre(app, "--scale", o.echelle, {1, 8},
                  "window pixels per screen pixel; by default the largest that fits")
        ->group(WINDOW);
    app.add_flag("--panel", o.panneau, "show the panel beside the world from the start (F2 shows or hides it)")
        ->group(WINDOW);

    app.add_flag("--headless", o.headless,
                 "no window: the number of ants is read from standard input, keys come only from "
                 "--keys; needs --cycles")
        ->group(HEADLESS);
    option_nombre(app, "--ants", o.fourmis, {1, 999},
                  "the number of ants, instead of reading it from standard input")
        ->group(HEADLESS);
    option_script(app, o.touches,
                  "keystrokes C:S:K separated by commas, in non-decreasing order; key K waits from "
                  "the keyboard poll of ant slot S in cycle C (e.g. 10:1:a,12:3:x,50:1:f)")
        ->group(HEADLESS);

    app.add_flag("--help", o.aide, "show this help")->group(HELP);
    app.add_flag("--version", o.version, "show the version")->group(HELP);

    // Each option is checked where it stands, so that the first problem of the
    // line is the one named.
    for (CLI::Option* opt : app.get_options()) opt->trigger_on_parse();
}

void declarer_experience(CLI::App& app, OptionsExperience& e) {
    app.name("fourmiliere experiment");
    app.description(
        "  Runs the colony headless for every number of ants with every seed, on all\n"
        "  cores, and writes one CSV row per run, in the order of the parameters.");
    app.footer("Exit status: 0 every run made (failed runs are rows), 1 an unwritable output\n"
               "or a table that cannot be read, 2 bad command line, 130 interrupted (the rows\n"
               "of the finished runs are written).");
    app.formatter(std::make_shared<Aide>());
    app.set_help_flag();
    app.allow_extras();

    option_liste(app, "--ants", e.fourmis, 1, 999, "numbers of ants, e.g. 25,100,250-999:250")->group(SWEEP);
    option_liste(app, "--seeds", e.graines, 0, 65535, "seeds, e.g. 1-200")->group(SWEEP);
    option_nombre(app, "--cycles", e.cycles, {1, CYCLE_MAX, false}, "each run ends at the end of cycle N")
        ->group(SWEEP);
    option_script(app, e.touches, "the key script of every run, as for --headless")->group(SWEEP);
    option_nombre(app, "--jobs", e.travailleurs, {1, 4096},
                  "N worker processes at once; by default one per core")
        ->group(SWEEP);

    option_fichier(app, "--out", e.sortie, "the table, written beside and renamed (- for stdout, the default)")
        ->group(TABLE);
    app.add_flag("--resume", e.reprise, "skip the runs the table in --out already holds")->group(TABLE);
    app.add_flag("--timings", e.secondes, "add a column of the seconds each run took")->group(TABLE);
    option_dossier(app, "--snapshots", e.instantanes, "write each run's picture in DIR (ants25_seed7.png)")
        ->group(TABLE);
    option_dossier(app, "--stats-dir", e.statistiques,
                   "write each run's statistics file in DIR (ants25_seed7.csv)")
        ->group(TABLE);
    option_fichier(app, "--plot", e.trace,
                   "draw the cycles to clear half and nine tenths of the food against the number of "
                   "ants, with gnuplot (FILE.png or FILE.svg)")
        ->group(TABLE);

    app.add_flag("--list", e.liste,
                 "print each run as the command that makes it alone, one a line, instead of running")
        ->group(MACHINES);
    const CLI::Validator part(
        [&e](std::string& texte) -> std::string {
            std::string erreur;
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
    app.add_option("files", e.fichiers, "the tables --merge reads")->group("");

    app.add_flag("--help", e.aide, "show this help")->group(HELP);
    for (CLI::Option* opt : app.get_options()) opt->trigger_on_parse();
}

// ------------------------------------------------------------ reading

// The arguments as CLI11 is to read them (last first), and the problem found
// on the way that ends them, if any. CLI11 reads a command line otherwise than
// this program always has in three ways, set right here: it lets an option be
// given twice (it keeps one value, or counts a flag), it lets a flag take a
// value ("--headless=yes" for true), and it reads "--name=" as "--name" with
// the next argument as its value, where an empty value is meant. The scan
// follows CLI11's reading: an option of the program that takes a value takes
// the argument after it whatever it is, unless the value follows "="; all
// after "--" is no option. (Every option takes one value or none.)
struct Arguments {
    std::vector<std::string> args;
    std::string probleme;
};

Arguments preparer(const CLI::App& app, int argc, const char* const* argv) {
    Arguments a;
    std::vector<const CLI::Option*> vues;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            a.args.insert(a.args.end(), argv + i, argv + argc);
            break;
        }
        const auto egal = arg.find('=');
        const std::string nom = arg.substr(0, egal);
        const CLI::Option* opt = arg.rfind("--", 0) == 0 ? app.get_option_no_throw(nom) : nullptr;
        if (!opt) {
            a.args.push_back(arg);  // CLI11 leaves it aside: see `inattendu`
            continue;
        }
        if (std::find(vues.begin(), vues.end(), opt) != vues.end()) {
            a.probleme = nom + " is given twice";
            break;
        }
        vues.push_back(opt);
        if (opt->get_expected_max() == 0) {
            if (egal != std::string::npos) {
                a.probleme = nom + " takes no value";
                break;
            }
            a.args.push_back(arg);
        } else if (egal == std::string::npos) {
            a.args.push_back(arg);
            if (i + 1 < argc) a.args.push_back(argv[++i]);
        } else {
            a.args.push_back(nom);
            a.args.push_back(arg.substr(egal + 1));
        }
    }
    std::reverse(a.args.begin(), a.args.end());
    return a;
}

// An argument that is no option of the program.
std::string inattendu(std::string arg) {
    if (arg.rfind("-", 0) != 0) return "unexpected argument " + arg;
    if (const auto egal = arg.find('='); arg.rfind("--", 0) == 0 && egal != std::string::npos)
        arg.resize(egal);
    return "unknown option " + arg;
}

// The one line naming what is wrong with arguments CLI11 refused; `dernier`
// is the last argument it was given.
std::string probleme(const CLI::App& app, const CLI::Error& e, const std::string& dernier) {
    // An unknown argument CLI11 went past comes first on the line.
    if (const auto restes = app.remaining(); !restes.empty()) return inattendu(restes.front());
    const std::string message = e.what();
    if (dynamic_cast<const CLI::ValidationError*>(&e)) {
        // A check's own line, after the option's name that CLI11 puts first.
        for (const CLI::Option* opt : app.get_options())
            if (const std::string nom = opt->get_name() + ": "; message.rfind(nom, 0) == 0)
                return message.substr(nom.size());
    } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // An option lacks its value: it ends the line, as any argument after
        // it would have been its value.
        if (const CLI::Option* opt = app.get_option_no_throw(dernier))
            return opt->get_name() + " needs a value";
    }
    return message;
}

}  // namespace

// The declarations need an Options to bind to; this one is filled by nobody and dropped once the
// text is made.
std::string usage() {
    Options o;
    CLI::App app;
    declarer(app, o);
    return app.help();
}

// A line to print after an error, pointing to the help of the command that was typed.
std::string renvoi_aide(bool experience) {
    return experience ? "see fourmiliere experiment --help\n" : "see fourmiliere --help\n";
}

std::string usage_experience() {
    OptionsExperience e;
    CLI::App app;
    declarer_experience(app, e);
    return app.help();
}

namespace {

// CLI11 reads the arguments of `app`; false with the line that names the
// problem in `erreur`.
bool lire(CLI::App& app, int argc, const char* const* argv, std::string& erreur) {
    Arguments a = preparer(app, argc, argv);
    const std::string dernier = a.args.empty() ? std::string() : a.args.front();
    try {
        app.parse(std::move(a.args));  // CLI11 ends no process: its errors come here
    } catch (const CLI::Error& e) {
        erreur = probleme(app, e, dernier);
        return false;
    }
    if (const auto restes = app.remaining(); !restes.empty()) {
        erreur = inattendu(restes.front());
        return false;
    }
    if (!a.probleme.empty()) {
        erreur = a.probleme;
        return false;
    }
    return true;
}

// What an experiment's options may not be given with.
std::optional<OptionsExperience> verifier_experience(const CLI::App& app, OptionsExperience e,
                                                     std::string& erreur) {
    if (e.aide) return e;
    auto donnee = [&](const char* nom) { return app.get_option(nom)->count() > 0; };
    auto refuser = [&](const char* avec, std::initializer_list<const char*> noms) {
        for (const char* nom : noms)
            if (donnee(nom)) {
                erreur = std::string(nom) + " cannot be given with " + avec;
                return true;
            }
        return false;
    };
    if (e.fusion) {
        if (refuser("--merge", {"--ants", "--seeds", "--cycles", "--keys", "--jobs", "--resume", "--timings",
                                "--snapshots", "--stats-dir", "--list", "--shard"}))
            return std::nullopt;
        if (e.fichiers.empty()) {
            erreur = "--merge needs the tables to merge";
            return std::nullopt;
        }
        return e;
    }
    if (!e.fichiers.empty()) {
        erreur = "unexpected argument " + e.fichiers.front() + " (only --merge reads tables)";
        return std::nullopt;
    }
    for (const char* nom : {"--ants", "--seeds", "--cycles"})
        if (!donnee(nom)) {
            erreur = std::string("an experiment needs ") + nom;
            return std::nullopt;
        }
    if (e.liste && refuser("--list", {"--out", "--jobs", "--resume", "--timings", "--plot"}))
        return std::nullopt;
    if (e.reprise && e.sortie.value_or("-") == "-") {
        erreur = "--resume needs the table in a file: --out FILE";
        return std::nullopt;
    }
    return e;
}

}  // namespace

std::optional<Options> lire_options(int argc, const char* const* argv, std::string& erreur) {
    Options o;
    if (argc >= 2 && std::string_view(argv[1]) == "experiment") {
        OptionsExperience e;
        CLI::App app;
        declarer_experience(app, e);
        if (!lire(app, argc - 1, argv + 1, erreur)) return std::nullopt;
        auto verifiee = verifier_experience(app, std::move(e), erreur);
        if (!verifiee) return std::nullopt;
        if (verifiee->trace) {
            const std::string& t = *verifiee->trace;
            auto finit = [&](const char* fin) {
                const std::string f = fin;
                return t.size() > f.size() && t.compare(t.size() - f.size(), f.size(), f) == 0;
            };
            if (!finit(".png") && !finit(".svg")) {
                erreur = "--plot draws a .png or a .svg file, not '" + t + "'";
                return std::nullopt;
            }
        }
        o.experience = std::move(*verifiee);
        return o;
    }
    CLI::App app;
    declarer(app, o);
    if (!lire(app, argc, argv, erreur)) return std::nullopt;
    if (o.aide || o.version) return o;
    if (o.rejeu) {
        // The file holds them: given here too, they would contradict it.
        const char* contraire = o.graine ? "--seed" : !o.touches.empty() ? "--keys" : o.cycles ? "--cycles" : nullptr;
        if (contraire != nullptr) {
            erreur = std::string(contraire) + " cannot go with --replay: the replay has its own seed, keys and last cycle";
            return std::nullopt;
        }
        if (o.rejeu->empty()) {
            erreur = "--replay needs a file name";
            return std::nullopt;
        }
        if (o.fourmis || o.resultat) {
            erreur = std::string(o.fourmis ? "--ants" : "--result") + " cannot go with --replay";
            return std::nullopt;
        }
    }
    if (o.images_tous && !o.film) {
        erreur = "--frame-every is for --movie";
        return std::nullopt;
    }
    if (o.zoom && !o.film && !o.instantane && o.headless) {
        erreur = "--zoom is for --snapshot and --movie";
        return std::nullopt;
    }
    if (o.headless) {
        if (o.cycles == 0 && !o.rejeu) {
            erreur = "--headless needs --cycles: without a window nothing else ends the run";
            return std::nullopt;
        }
        if (o.vitesse || o.echelle) {
            erreur = std::string(o.vitesse ? "--speed" : "--scale") + " is for the window only";
            return std::nullopt;
        }
        if (o.panneau) {
            erreur = "--panel is for the window only";
            return std::nullopt;
        }
    } else {
        if (!o.touches.empty() || o.fourmis || o.resultat) {
            erreur = std::string(!o.touches.empty() ? "--keys" : o.fourmis ? "--ants" : "--result") +
                     " is for --headless runs only";
            return std::nullopt;
        }
    }
    // One output at most on the standard output, or none could be read back.
    std::vector<std::string> sur_stdout;
    for (const auto& [nom, chemin] :
         {std::pair{"--snapshot", &o.instantane}, std::pair{"--dump", &o.dump}, std::pair{"--stats", &o.statistiques},
          std::pair{"--plot", &o.trace}, std::pair{"--record", &o.enregistrement}, std::pair{"--movie", &o.film},
          std::pair{"--result", &o.resultat}})
        if (*chemin && **chemin == "-") sur_stdout.push_back(nom);
    if (sur_stdout.size() > 1) {
        erreur = sur_stdout[0] + " and " + sur_stdout[1] + " cannot both go to the standard output";
        return std::nullopt;
    }
    // The run's row keeps what the run prints for its message: a stream of
    // statistics cannot go through meanwhile.
    if (o.resultat && o.statistiques && *o.statistiques == "-") {
        erreur = "--stats - cannot be given with --result (give --stats a file)";
        return std::nullopt;
    }
    return o;
}

}  // namespace fm
