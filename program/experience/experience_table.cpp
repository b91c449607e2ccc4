/*
 * Reads a sweep's table back and checks it row by row. The first line that is not blank must be a
 * header the program could write, and it fixes the columns for the rest. Each later row is split,
 * given its key and checked, first for the run's parameters and its end, then for its figures,
 * which rely on the first check having passed. Sound rows are rewritten in the program's own form
 * and kept in a map by key, so that joining them to the header gives the table's text again.
 */
#include "program/experience/experience_table.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "program/ecriture/decimal.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/ecriture/lecture.hpp"
#include "program/options/options.hpp"
#include "simulation/cycle.hpp"

namespace fm {

namespace {

// The columns that a row fills together or not at all, along with PARTS; a name the header lacks
// is passed over.
const char* const FIGURES[] = {"big_block", "small_block", "crumbs", "at_nest", "searching",
                               "remembering", "wall", "lost", "ant_steps", "contacts_total",
                               "exchanges_total", "distance", "food_eaten", "last_food_cycle", "food_left"};
const char* const PARTS[] = {"share_at_nest", "share_searching", "share_remembering", "share_wall", "share_lost"};

// A share as the program writes it: 0.dddd or 1.0000.
bool une_part(const std::string& v) {
    // The length comes first, so that the indexing below stays inside the text. 0.2500 and 1.0000
    // pass; 0.25 and 1.0001 do not.
    if (v.size() != 6 || v[1] != '.') return false;
    if (v[0] == '1') return v.compare(2, 4, "0000") == 0;
    return v[0] == '0' && std::all_of(v.begin() + 2, v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The fields of a row by the names of their columns; a column the header
// lacks reads as absent.
struct Champs {
    // Only references are held: both vectors must outlive this object.
    const std::vector<std::string>& colonnes;
    const std::vector<std::string>& valeurs;

    const std::string* operator[](std::string_view nom) const {
        // A name not found gives the index past the last column, which is past the last value too
        // when both lists have the same length; the result is then null.
        const auto i = std::find(colonnes.begin(), colonnes.end(), nom) - colonnes.begin();
        return static_cast<std::size_t>(i) < valeurs.size() ? &valeurs[static_cast<std::size_t>(i)] : nullptr;
    }
    // An absent column and a field that is refused both give nullopt, so a caller that must tell
    // them apart looks the field up first.
    std::optional<std::int64_t> nombre(std::string_view nom, std::int64_t max = INT64_MAX) const {
        const std::string* v = (*this)[nom];
        return v != nullptr ? entier_decimal_ecrit(*v, 0, max) : std::nullopt;
    }
};

std::string pas_un_nombre(const char* nom) { return std::string(nom) + " is not a whole number where one is due"; }

// The run's parameters and how it ended.
std::string defaut_course(const Champs& c, std::int64_t& cycles) {
    // Gives the first defect found, or an empty text. On success, cycles holds the run's bound for
    // the cycle columns and the end and status fields are known to be there, which defaut_figures
    // needs.
    if (!c.nombre("ants", 999) || *c.nombre("ants", 999) < 1) return "ants is not a number of ants (1 to 999)";
    if (!c.nombre("seed", 65535)) return "seed is not a seed (0 to 65535)";
    const auto n = c.nombre("cycles", CYCLE_MAX);
    if (!n || *n < 1) return "cycles is not a number of cycles";
    cycles = *n;
    if (const std::string* k = c["keys"]; k != nullptr && !k->empty()) {
        std::string erreur;
        // The script is read and written out again: a spelling that means the same but is not the
        // program's own is refused. An empty or absent field passes.
        const auto script = lire_script(*k, erreur);
        if (!script || texte_script(*script) != *k) return "keys is not a key script as the program writes it";
    }
    const std::string* fin = c["end"];
    if (fin == nullptr || (*fin != "cycles" && *fin != "key" && *fin != "food" && *fin != "idle" &&
                           *fin != "error" && *fin != "crash"))
        return "end is none of cycles, key, food, idle, error, crash";
    if (!c.nombre("status", 255)) return "status is not an exit status (0 to 255)";
    const std::string* cycle = c["cycle"];
    // The condition before the question mark is the whole conjunction: a crashed run must have an
    // empty cycle, and any other end, or a table without the column, needs a number from 0 to
    // cycles.
    if (cycle != nullptr && *fin == "crash" ? !cycle->empty() : !c.nombre("cycle", cycles))
        return "cycle is not a cycle of the run";
    // The number can be taken without a test, as an end of cycles has just been through the
    // numeric check above.
    if (*fin == "cycles" && *c.nombre("cycle") != cycles) return "the run ended at its last cycle, but cycle is not it";
    return {};
}

// The figures: all there or none, there whenever the run went to its end.
std::string defaut_figures(const Champs& c, std::int64_t cycles) {
    // colonnes counts the figure columns the header has, presentes those this row fills. With all
    // 20 in the header, a row that fills 0 or 20 passes and one that fills 19 is refused.
    std::size_t presentes = 0, colonnes = 0;
    for (const char* nom : FIGURES) {
        const std::string* v = c[nom];
        if (v == nullptr) continue;
        ++colonnes;
        if (v->empty()) continue;
        if (!c.nombre(nom)) return pas_un_nombre(nom);
        ++presentes;
    }
    for (const char* nom : PARTS) {
        const std::string* v = c[nom];
        if (v == nullptr) continue;
        ++colonnes;
        if (v->empty()) continue;
        if (!une_part(*v)) return std::string(nom) + " is not a share of the ant-cycles";
        ++presentes;
    }
    if (presentes != 0 && presentes != colonnes) return "the figures are there in part only";
    // A drawn world's patches: those of the run's own world, the others empty.
    for (int k = 1;; ++k) {
        const std::string nom = "patch_" + std::to_string(k);
        const std::string* v = c[nom];
        if (v == nullptr) break;
        if (!v->empty() && (presentes == 0 || !c.nombre(nom))) return nom + " is not a number of pixels of a run with figures";
    }
    const std::string& fin = *c["end"];
    // A stop condition of --until (food, idle) is an end of the run too.
    const bool terminee = fin == "cycles" || fin == "key" || fin == "food" || fin == "idle";
    if (presentes != 0 && !terminee) return "a run that did not go to its end has figures";
    // An ended run may lack its figures only when its exit status is not 0.
    if (presentes == 0 && terminee && *c["status"] == "0") return "a run that went to its end has no figures";
    std::optional<std::int64_t> avant;
    for (const char* nom : {"last_food_cycle", "flat_cycle"}) {
        const std::string* v = c[nom];
        if (v == nullptr || v->empty()) continue;
        if (presentes == 0 || !c.nombre(nom, cycles)) return std::string(nom) + " is not a cycle of the run";
    }
    // The order in the list matters: avant holds the half's cycle when the nine tenths are read.
    // 120 then 100 is refused, 120 twice passes, and an empty half sets no lower bound.
    for (const char* nom : {"half_food_cycle", "nine_tenths_food_cycle"}) {
        const std::string* v = c[nom];
        if (v == nullptr || v->empty()) continue;
        const auto n = c.nombre(nom, cycles);
        if (!n || presentes == 0 || *n < 1 || (avant && *n < *avant))
            return std::string(nom) + " is not a cycle of the run";
        avant = n;
    }
    if (const std::string* s = c["seconds"]; s != nullptr) {
        // Unlike the cycles above, an empty field is refused here where the column exists, as it
        // has no point.
        const std::size_t point = s->find('.');
        if (point == std::string::npos || !entier_decimal_ecrit(s->substr(0, point), 0, INT64_MAX) ||
            !entier_decimal(s->substr(point + 1), 0, INT64_MAX))
            return "seconds is not a number of seconds";
    }
    return {};
}

// The next line of `flux`, without its end, and whether it had one; false at
// the end of the stream or past the longest line (`trop_longue` then set).
bool ligne_suivante(std::istream& flux, std::string& ligne, bool& trop_longue) {
    ligne.clear();
    std::streambuf* b = flux.rdbuf();
    bool lu = false;
    for (int c; (c = b->sbumpc()) != std::char_traits<char>::eof();) {
        lu = true;
        if (c == '\n') return true;
        // Tested before the byte is added, so a line holds at most LIGNE_TABLE_MAX bytes, its end
        // not counted, however long the input is.
        if (ligne.size() >= LIGNE_TABLE_MAX) {
            trop_longue = true;
            return false;
        }
        ligne += static_cast<char>(c);
    }
    // A last line without a line end still counts as a line; only a call that reads nothing says
    // false here.
    return lu;
}

}  // namespace

std::string texte_de(const Table& t) {
    std::string s = t.entete;
    for (const auto& [cle, ligne] : t.lignes) s += ligne;
    return s;
}

std::string defaut_ligne(const std::vector<std::string>& colonnes, const std::vector<std::string>& champs) {
    // Fields are matched to columns by position, so a different width would make the later checks
    // meaningless.
    if (champs.size() != colonnes.size())
        return "it has " + std::to_string(champs.size()) + " fields where the header has " +
               std::to_string(colonnes.size());
    const Champs c{colonnes, champs};
    std::int64_t cycles = 0;
    // This must come first: it sets cycles, and the figures are looked at only when it finds no
    // defect.
    std::string d = defaut_course(c, cycles);
    return d.empty() ? defaut_figures(c, cycles) : d;
}

// A stop by food or idle counts as normal as well; a table without either column gives false.
bool ligne_normale(const std::vector<std::string>& colonnes, const std::vector<std::string>& champs) {
    const Champs c{colonnes, champs};
    const std::string* fin = c["end"];
    const std::string* statut = c["status"];
    return fin != nullptr && statut != nullptr &&
           (*fin == "cycles" || *fin == "key" || *fin == "food" || *fin == "idle") && *statut == "0";
}

// The table must come in without a header, since colonnes is filled only where entete is. On false
// it keeps the rows taken before the refusal.
bool lire_table(std::istream& flux, const std::string& nom, Table& table, std::string& erreur,
                std::vector<std::string>* abimees) {
    const std::string dit = texte_affichable(nom);
    std::vector<std::string> colonnes;
    std::size_t numero = 0;
    bool trop_longue = false;
    for (std::string ligne; ligne_suivante(flux, ligne, trop_longue);) {
        ++numero;
        const std::string lieu = dit + " line " + std::to_string(numero);
        if (numero > TABLE_LIGNES_MAX) {
            erreur = lieu + ": more lines than any table of a sweep";
            return false;
        }
        if (ligne.empty()) continue;
        // A line of n commas has at most n + 1 fields, so this bounds the splitting before it is
        // done. Commas inside quotes are counted too.
        if (static_cast<std::size_t>(std::count(ligne.begin(), ligne.end(), ',')) >= TABLE_CHAMPS_MAX) {
            erreur = lieu + ": more fields than any table has";
            return false;
        }
        ligne += '\n';
        if (table.entete.empty()) {
            const auto noms = champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
            const auto axes = noms ? axes_entete(*noms) : std::nullopt;
            // The header is rebuilt from the axes it yields, in both of its forms, and must match
            // one of them byte for byte.
            if (!axes || (ligne != entete_csv(false, *axes) && ligne != entete_csv(true, *axes))) {
                erreur = lieu + ": not the header of an experiment's table";
                return false;
            }
            table.entete = ligne;
            table.axes = *axes;
            colonnes = *noms;
            continue;
        }
        if (ligne == table.entete) continue;
        const auto champs = champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
        // Without a key, the text below is not empty whatever the cause, so the row is turned away
        // before the key is used.
        const std::optional<Cle> cle = champs ? cle_de(*champs, table.axes) : std::nullopt;
        // A row whose run cannot be told (its key fields are no numbers) is
        // damaged as any other: --resume makes it again.
        const std::string defaut = !champs ? "broken quotes"
                                   : !cle  ? defaut_ligne(colonnes, *champs).empty()
                                                 ? std::string("its run's parameters are not those of a run")
                                                 : defaut_ligne(colonnes, *champs)
                                           : defaut_ligne(colonnes, *champs);
        if (!defaut.empty()) {
            erreur = lieu + (cle || abimees != nullptr ? ": a damaged row: " + defaut : ": not a row of this table");
            if (abimees == nullptr) return false;
            // Reading goes on after this, so erreur may hold the last damaged row's message even
            // when the result is true.
            abimees->push_back(erreur);
            continue;
        }
        // Kept as the program writes it, so that a table resumed or merged
        // is the same bytes as one made in one go.
        ligne = ligne_de_champs(*champs);
        // An existing row is not replaced. The same run given twice is accepted when both rows, as
        // rewritten, are the same bytes.
        const auto [place, nouvelle] = table.lignes.emplace(*cle, ligne);
        if (!nouvelle && place->second != ligne) {
            erreur = lieu + ": the run of " + std::to_string(cle->fourmis) + " ants, seed " +
                     std::to_string(cle->graine) + " is there twice, with other figures";
            return false;
        }
    }
    // The loop ends in the same way for a line that is too long and for the end of the input; the
    // flag tells them apart. That line was not counted, hence the + 1.
    if (trop_longue) {
        erreur = dit + " line " + std::to_string(numero + 1) + ": longer than any row of a table";
        return false;
    }
    if (flux.bad()) {
        erreur = "cannot read " + dit;
        return false;
    }
    // Input made only of blank lines ends up here too.
    if (table.entete.empty()) {
        erreur = dit + " is empty: it holds no table";
        return false;
    }
    return true;
}

}  // namespace fm
