#pragma once
// What the two command lines (the program's, the experiment's) are declared
// and read with, on CLI11: the options that take a number, a file, a folder,
// a list or a key script, the layout of the help, and the reading of the
// arguments as this program has always read them. Only options*.cpp include
// it, so that nothing of CLI11 reaches options.hpp.
#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program/options/options.hpp"

namespace fm::ligne_commande {

// The groups of the help.
inline const char* const RUN = "Run";
inline const char* const OUTPUTS = "Outputs";
inline const char* const WINDOW = "Window";
inline const char* const HEADLESS = "Headless";
inline const char* const HELP = "Help";
inline const char* const SWEEP = "Sweep";
inline const char* const TABLE = "Table";
inline const char* const MACHINES = "Past one machine";

constexpr std::size_t LARGEUR = 80;  // of the help's lines
constexpr std::size_t COLONNE = 20;  // where the options' descriptions start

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

// --measures: the whole run's measures of a row, read by lire_mesures into `cible`.
CLI::Option* option_mesures(CLI::App& app, std::uint16_t& cible, const std::string& aide);

// An option that names an output file; "-" is the standard output.
// Why `valeur` is no file name for `option`: empty, or an option's name
// (what a forgotten value leaves); empty when it is one.
std::string defaut_nom_fichier(const std::string& option, const std::string& valeur);
CLI::Option* option_fichier(CLI::App& app, const std::string& nom, std::optional<std::string>& cible,
                            const std::string& aide);

// --keys: the key script, read by lire_script into `touches`.
CLI::Option* option_script(CLI::App& app, std::vector<ToucheScript>& touches, const std::string& aide);

// A list of numbers ("1,5,10-20:5"), read by lire_liste into `cible`.
CLI::Option* option_liste(CLI::App& app, const std::string& nom, std::vector<std::int64_t>& cible,
                          std::int64_t min, std::int64_t max, const std::string& aide);

// --set NAME=VALUE, which may be given again for another parameter: each
// checked by ajouter_reglage into `reglages`.
CLI::Option* option_reglage(CLI::App& app, std::vector<Reglage>& reglages, const std::string& aide);

// --set NAME=LIST of an experiment, given again for another parameter: each
// read by lire_axe into `axes`, kept in the table's order.
CLI::Option* option_axe(CLI::App& app, std::vector<AxeParametre>& axes, const std::string& aide);

// --until COND, read by lire_jusqua into `cible`.
CLI::Option* option_jusqua(CLI::App& app, std::optional<Jusqua>& cible, const std::string& aide);

// A folder where files are written, one per run.
CLI::Option* option_dossier(CLI::App& app, const std::string& nom, std::optional<std::string>& cible,
                            const std::string& aide);

// An option that takes a period K then a path (--ants-every K FILE), a file
// or a folder as `quoi` says.
CLI::Option* option_periode_chemin(CLI::App& app, const std::string& nom, std::int64_t& periode,
                                  std::optional<std::string>& chemin, const std::string& quoi,
                                  const std::string& aide, const std::string& lettre = "K");

// The arguments after the options on a usage line: " [FILE ...]" for each
// positional argument of `app`, by its type's name.
std::string arguments(const CLI::App& app);

// The layout of the help: the usage line and the program's description, the
// options by group with their descriptions folded, the footer.
std::shared_ptr<CLI::Formatter> mise_en_page();

// CLI11 reads the arguments of `app`; false with the line that names the
// problem in `erreur`.
bool lire_arguments(CLI::App& app, int argc, const char* const* argv, std::string& erreur);

// `fourmiliere experiment ...`, its arguments from argv[1] on.
std::optional<OptionsExperience> lire_experience(int argc, const char* const* argv, std::string& erreur);

}  // namespace fm::ligne_commande
