#pragma once
// An experiment's table read back (to resume a sweep, to merge its parts):
// its header, its rows by run, each row's fields checked as the program
// writes them.
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "program/plan/experience_ligne.hpp"

namespace fm {

struct Table {
    std::string entete;                 // line end included
    Axes axes;                          // the columns of the parameters and the world
    std::map<Cle, std::string> lignes;  // the rows in their order, line ends included
};

// The table's text: its header, then its rows in their order.
std::string texte_de(const Table& t);

// Why a row (its fields, under the header's `colonnes`) is not one the
// program writes: a number where a number is, a known end and status, the
// figures there when the run went to its end and only then, cycles within
// the run's; empty when it is sound.
std::string defaut_ligne(const std::vector<std::string>& colonnes, const std::vector<std::string>& champs);

// Whether a sound row is that of a run that ended normally: at its last
// cycle or by its stop key, with status 0.
bool ligne_normale(const std::vector<std::string>& colonnes, const std::vector<std::string>& champs);

// A table as the program writes it, or the output of the listed commands (a
// header before each row), read from `flux` (`nom` in the messages, where
// lines are counted as the file's): the first line that is not blank is the
// header, blank lines are skipped. False with the line that says why (and
// where) when it is not one. Without `abimees`, a damaged row refuses the
// table; with it, such a row is left out and said there, one line each.
bool lire_table(std::istream& flux, const std::string& nom, Table& table, std::string& erreur,
                std::vector<std::string>* abimees = nullptr);

// The most bytes a line of a table may hold: far more than a row with the
// longest key script a command line can give.
constexpr std::size_t LIGNE_TABLE_MAX = 16 << 20;

// The text of the table `nom` ("-": the standard input) appended to
// `texte`, read through the program's one reader within the bounds of a
// table (its bytes, its lines, each line's length), so that a file that is
// none is refused as soon as it shows it. False with the line that says why.
bool lire_texte_table(const std::string& nom, std::string& texte, std::string& erreur);

}  // namespace fm
