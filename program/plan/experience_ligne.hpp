#pragma once
// An experiment's table: what one run gives, written as one CSV line, and
// read back (to resume a sweep, to merge its parts).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/plan/experience_plan.hpp"

namespace fm {

// How a run ended.
enum class Fin : std::uint8_t {
    cycles,   // the last cycle asked for
    touche,   // a stop key of the script
    erreur,   // the colony's fatal error, or an output that could not be written
    plantage, // the worker died (a signal) or gave no result
    peu_de_nourriture,  // --until food=P: the food left fell to P percent
    sans_prise   // --until idle=K: no food taken for K cycles
};

// The figures of the world when the run ended.
struct FiguresFin {
    int grand_bloc = 0, petit_bloc = 0, miettes = 0;  // food pixels left by source
    int au_nid = 0, cherche = 0, memoire = 0, mur = 0, perdue = 0;  // ants by state
    // In a drawn world, the food left by patch of the start world, and in all.
    bool par_taches = false;
    std::vector<int> taches;
    int nourriture = 0;
};

// --flat by default: cycles without food taken.
constexpr std::int64_t PLAT_DEFAUT = 1000;

// What a run did as a whole, kept cycle by cycle (SuiviExperience).
struct Mesures {
    std::int64_t contacts = 0, echanges = 0;  // of every cycle
    std::int64_t distance = 0;                // moves of one pixel, all ants
    std::int64_t mangee = 0;                  // food pixels that went
    std::int64_t derniere_prise = 0;          // the last cycle that took food; 0: none
    std::optional<std::int64_t> plat;         // the last cycle that took food before --flat cycles took none
    std::int64_t etats[5] = {};               // ant-cycles by state, indexed by EtatFourmi
    std::int64_t fourmis_cycles = 0;          // ant-cycles in all
};

struct ResultatCourse {
    Course course;
    Fin fin = Fin::cycles;
    int statut = 0;                      // the exit status of the run made alone
    std::int64_t cycle = 0;              // cycles completed
    bool complet = false;                // the run went to its end: figures known
    FiguresFin figures;
    std::optional<std::int64_t> moitie;        // cycle at whose end half the food was gone
    std::optional<std::int64_t> neuf_dixiemes; // ... nine tenths
    std::int64_t nourriture_depart = 0;  // food pixels once the scene was drawn
    std::vector<std::optional<std::int64_t>> seuils;  // the cycles of course.seuils, in their order
    std::int64_t pas = 0;                // ant steps
    Mesures mesures;
    std::string message;                 // why it failed, one line
};

// A parameter's column: its name, or `set_NAME` when a figure's column has
// that name (crumbs), so that no two columns of a table share one.
std::string colonne_parametre(const DescriptionParametre& d);
// The parameter of such a column; nullptr when it is none.
const DescriptionParametre* parametre_de_colonne(std::string_view nom);

// The columns a sweep adds to the classic ones: after `keys`, before `end`,
// `until` when its runs have a stop condition, one for each parameter it sets
// (named as the parameter), in the table's order, one for each change it
// makes (change_C_NAME, by cycle, then in the table's order), and `world` when it has
// worlds; with thresholds, `start_food` and one `food_P_cycle` for each
// percent P in place of `half_food_cycle` and `nine_tenths_food_cycle`.
struct ColonneChangement {
    std::int64_t cycle = 0;
    const DescriptionParametre* parametre = nullptr;
    bool operator==(const ColonneChangement&) const = default;
};
struct Axes {
    bool jusqua = false;
    std::vector<const DescriptionParametre*> axes_parametres;
    std::vector<ColonneChangement> changements = {};
    bool axe_monde = false;
    std::vector<std::int64_t> seuils;
    // The measures of a whole run after the steps, those of --measures
    // (MESURES_TOUTES by default; one made before them is read without: 0).
    std::uint16_t mesures = MESURES_TOUTES;
    // With worlds: the patch columns (patch_1 ... and food_left, in place of
    // the scene's three sources), as many as the world of most patches has;
    // -1 with the colony's own scene.
    int taches = -1;
    bool operator==(const Axes&) const = default;
    std::size_t nombre() const {
        return (jusqua ? 1 : 0) + axes_parametres.size() + changements.size() + (axe_monde ? 1 : 0);
    }
};
// --measures: a list of the whole run's measures, each a column's name
// (contacts_total, ..., share_lost), `shares` for the five shares, `all` or
// `none`, as its bits; nothing, with why, when a name is none of them.
std::optional<std::uint16_t> lire_mesures(std::string_view texte, std::string& erreur);
// Those bits as the list of their columns' names, in their order ("none" for none).
std::string texte_mesures(std::uint16_t mesures);

// The columns of a run's row (the sweep's runs all have the same).
Axes axes_de(const Course& c);
// Those of a header line's fields; nothing when its columns are not a table's.
std::optional<Axes> axes_entete(const std::vector<std::string>& entete);
// Where `end` stands (and `status` after it) in a row with these columns.
inline std::size_t colonne_fin(const Axes& a) { return 4 + a.nombre(); }

// The header line, with the seconds column or without, line end included.
std::string entete_csv(bool secondes, const Axes& axes = {});
// One row, line end included, its columns those of axes_de(r.course);
// `secondes` only when the column is there.
std::string ligne_csv(const ResultatCourse& r, std::optional<double> secondes = std::nullopt);

// Fields as one CSV line, line end included (quoted where they need it).
std::string ligne_de_champs(const std::vector<std::string>& champs);

// The fields of one CSV line (quotes as in RFC 4180, no line end inside a
// field); nothing when the quotes are broken. A pure function.
std::optional<std::vector<std::string>> champs_csv(std::string_view ligne);
// The fields as a row of the table, written as the program writes them
// (quoted only where a comma or a quote asks), line end included.
std::string ligne_de_champs(const std::vector<std::string>& champs);

// What orders the rows and tells a run: the parameters of a row, read from
// its first four fields and those of its axes; nothing when they are not a
// run's. The rows go in the order of the runs: ants, the parameters' values,
// the world, the seed.
struct Cle {
    std::int64_t fourmis = 0;
    std::vector<std::int64_t> valeurs;  // of the parameters set, then of the changes
    std::string chemin_monde;
    std::int64_t graine = 0, cycles = 0;
    std::string touches;
    std::string jusqua;
    auto operator<=>(const Cle&) const = default;
};
std::optional<Cle> cle_de(const std::vector<std::string>& champs, const Axes& axes = {});
Cle cle_de(const Course& c);

}  // namespace fm

namespace fm {

// The most a table read back may hold: lines (a sweep makes at most a
// million runs; the parts of one put one after another repeat the header)
// and bytes, so that a wrong file is refused before it fills the memory.
constexpr std::size_t TABLE_LIGNES_MAX = 4'000'000;
constexpr std::size_t TABLE_CHAMPS_MAX = 100'000;  // a line's fields: far more than a table's columns
constexpr std::size_t TABLE_OCTETS_MAX = std::size_t{2} << 30;

}  // namespace fm
