#pragma once
// The runs of an experiment: the lists of numbers of ants and of seeds, the
// runs they make in their fixed order, the parts of a sweep spread over
// machines, and each run as the command that makes it alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script_touches.hpp"
#include "program/rejeu/modele.hpp"

namespace fm {

// "25,100,250-999:250": whole numbers, ranges A-B and ranges with a step
// A-B:S, separated by commas, each within min ... max. The values come out
// sorted, each once. Nothing on error, with the line that says why (`nom` is
// the option named in it). A pure function of its text.
std::optional<std::vector<std::int64_t>> lire_liste(std::string_view texte, std::int64_t min,
                                                    std::int64_t max, const std::string& nom,
                                                    std::string& erreur);

// "I/N", 1 <= I <= N.
struct Part {
    std::int64_t numero = 1;
    std::int64_t nombre = 1;
};
std::optional<Part> lire_part(std::string_view texte, std::string& erreur);

// A parameter a sweep sets, with the values it takes in turn.
struct AxeParametre {
    const DescriptionParametre* parametre = nullptr;
    std::vector<std::int16_t> valeurs;  // increasing, each once
};

// "NAME=LIST": the values of a parameter as --ants takes its numbers (within
// the parameter's range), or on and off for a switch ("exchange=on,off").
// Nothing on error, with the line that says why.
std::optional<AxeParametre> lire_axe(std::string_view texte, std::string& erreur);

// --range NAME=LOW..HIGH: the whole values a parameter takes in a sample or
// a Morris design (experience_design.hpp); nothing on error, with why.
struct Plage {
    const DescriptionParametre* parametre = nullptr;
    std::int16_t bas = 0, haut = 0;
};
std::optional<Plage> lire_plage(std::string_view texte, std::string& erreur);

enum class SorteDesign : std::uint8_t { grille, oat, hasard, hypercube, morris };

// --design grid, oat, morris:R; --sample random:N, lhs:N.
struct Design {
    SorteDesign sorte = SorteDesign::grille;
    std::int64_t nombre = 0;  // N settings, or R trajectories
};
std::optional<Design> lire_design(std::string_view texte, bool echantillon, std::string& erreur);
// A parameter a sweep changes at the end of a cycle (as --change does), with
// the values it takes in turn. Its column is change_C_NAME.
struct AxeChangement {
    std::int64_t cycle = 0;
    const DescriptionParametre* parametre = nullptr;
    std::vector<std::int16_t> valeurs;  // increasing, each once
};

// "C:NAME=LIST": the cycle from 1, then NAME=LIST as --set NAME=LIST takes
// it, of a parameter that may change during a run. Nothing on error, with
// the line that says why.
std::optional<AxeChangement> lire_axe_changement(std::string_view texte, std::string& erreur);
// Its column's name: "change_5000_exchange".
std::string colonne_changement(std::int64_t cycle, const DescriptionParametre* d);

// "F1,F2,...": the worlds' files, in the order of their names, each once;
// nothing, with the line that says why, when one is empty or two have the
// same file name (they would name the runs' files alike).
std::optional<std::vector<std::string>> lire_mondes(std::string_view texte, std::string& erreur);

// What ends a run before its last cycle (--until): at the end of the first
// cycle where the food left is at most `nourriture` percent of the start
// food, or where no food has been taken for `sans_prise` cycles, whichever
// comes first.
struct Jusqua {
    std::optional<std::int64_t> nourriture;  // percent, 0 ... 99
    std::optional<std::int64_t> sans_prise;  // cycles, from 1
    bool operator==(const Jusqua&) const = default;
};
// "food=10", "idle=5000", "food=10,idle=5000"; nothing on error, with the
// line that says why.
std::optional<Jusqua> lire_jusqua(std::string_view texte, std::string& erreur);
// As it is read.
std::string texte_jusqua(const Jusqua& j);

// One run of a sweep: what makes it, all of it.
// The whole run's measures a row holds (--measures), a bit for each of
// their columns in the table's order (contacts_total ... share_lost, see
// experience_ligne.hpp): all by default; none in a table made before them.
constexpr std::uint16_t MESURES_TOUTES = (1u << 11) - 1;

struct Course {
    int fourmis = 0;
    unsigned int graine = 0;
    std::int64_t cycles = 0;
    std::vector<ToucheScript> touches;
    std::vector<Reglage> reglages = {};  // the parameters the sweep sets, in the table's order
    std::string chemin_monde = {};       // the world's file; empty: the colony's own scene
    std::optional<Jusqua> jusqua = {};   // --until
    // --thresholds: percents of the start food whose cycles the row gives,
    // with the start food; none, the classic half and nine tenths.
    std::vector<std::int64_t> seuils = {};
    std::int64_t plat = 1000;  // --flat
    int taches = -1;           // with a world: the patch columns of its table (see Axes)
    // The changes of its axes (by cycle, then in the table's order), each
    // with the value of this run.
    std::vector<Modification> changements = {};
    std::uint16_t mesures = MESURES_TOUTES;  // --measures
};

// The most runs one sweep may hold.
constexpr std::size_t COURSES_MAX = 1'000'000;

// A run's key (experience_ligne.hpp).
struct Cle;

// The runs of a sweep without holding them: every number of ants with every
// value of each parameter, of each change, every world and every seed, in that order (the
// ants first, the seed last), each in increasing order; of these, only the
// part asked for (run k, from 0, is in part k mod N + 1). Counted at once,
// each made when it is needed, so that a sweep holds its lists and its key
// script once whatever its size.
struct Plan {
    std::vector<std::int64_t> fourmis;
    std::vector<AxeParametre> axes_parametres;  // in the table's order
    std::vector<std::string> mondes;       // none: the colony's own scene
    std::vector<std::int64_t> graines;
    std::int64_t cycles = 0;
    std::vector<ToucheScript> touches;
    Part part;
    std::optional<Jusqua> jusqua = {};     // --until, the same for every run
    std::vector<std::int64_t> seuils = {};  // --thresholds
    std::int64_t plat = 1000;               // --flat
    // A design's settings of the parameters (in the axes' order, sorted,
    // each once) in place of the grid of their values; none: the grid.
    std::vector<std::vector<std::int16_t>> points = {};
    int taches = -1;                        // with worlds: the patches of the world of most
    std::vector<AxeChangement> changements = {};  // by cycle, then in the table's order
    std::uint16_t mesures = MESURES_TOUTES;       // --measures

    // The runs of the part (SIZE_MAX when there are more than that).
    std::size_t taille() const;
    // Run j of the part, from 0.
    Course course(std::size_t j) const;
    // Where the run of that key is in the part; nothing when it is not one
    // of its runs.
    std::optional<std::size_t> indice(const Cle& cle) const;
};

// All the runs of the plan, in their order.
std::vector<Course> plan(const Plan& p);
// The same without parameters or worlds.
std::vector<Course> plan(const std::vector<std::int64_t>& fourmis, const std::vector<std::int64_t>& graines,
                         std::int64_t cycles, const std::vector<ToucheScript>& touches, Part part);

// The key script written back, the same whatever way it was typed.
std::string texte_script(const std::vector<ToucheScript>& touches);

// One argument for a POSIX shell: as it is when it holds only safe
// characters, in single quotes otherwise.
std::string pour_le_shell(const std::string& argument);

// The name of a run's files: "ants25_seed7" and the extension; with the
// parameters and the world it is given, "ants25_rest10_exchangeoff_world-maze_seed7".
std::string nom_course(const Course& c, const char* extension);

// The run as one command line of the program alone: `programme --headless
// --ants A --seed S --cycles C [--set N=V ...] [--world W] [--keys K]
// [--until U] [--thresholds T] [--snapshot F] [--stats F] --result -`,
// every argument quoted for the shell. The snapshot goes to
// `instantanes`/name.png and the statistics to `statistiques`/name.csv when
// those folders are not empty.
// `periode`: the statistics files' rows every that many cycles, from a row
// for cycle 0 (--stats-every N --stats-start); 0, as a run has them by default.
std::string commande_course(const std::string& programme, const Course& c, const std::string& instantanes,
                            const std::string& statistiques, std::int64_t periode = 0,
                            const std::string& fourmis = "", std::int64_t periode_fourmis = 0);

}  // namespace fm
