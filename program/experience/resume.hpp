#pragma once
// The summary of an experiment's table: one row per setting (every column
// of the run's parameters but the seed), and for each figure the count,
// mean, standard deviation, quartiles, extremes and a 95 % interval of the
// median. A pure function of the table's text.
//
// A time-to-threshold figure (a column named *_cycle) is empty in a run
// that never reached its threshold: that run is censored at its last cycle
// C, counted in `never`, and taken as "more than C" wherever an order
// statistic falls on it, so that a median is ">C" once more than half the
// runs never got there, never the median of the runs that did.
//
// Quartiles interpolate between order statistics (the usual definition:
// position (n - 1) p from 0); the interval of the median is made of order
// statistics (ranks l and n + 1 - l, l the largest with P(B < l) <= 2.5 %
// for B binomial of n and 1/2), and is empty below 6 runs, where no two
// ranks reach 95 %.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fm {

// The summary as CSV, header first; nothing, with the reason (and the line)
// in `erreur`, when the text is not a table.
std::optional<std::string> resumer_table(const std::string& table, std::string& erreur);

// The table's text as the summary reads it: one header and its rows, the
// parts' repeated headers left out, and tables of other columns one after
// another as one table of the union of their columns (a parameter a table
// has no column for holds its default there). False, with the line that
// says why, when the text is not a table.
bool lire_rangees_union(const std::string& table, std::vector<std::string>& colonnes,
                        std::vector<std::vector<std::string>>& lignes, std::string& erreur);

// The rank l (from 1) of the 95 % interval of a median of n values (ranks l
// and n + 1 - l of the binomial of n and 1/2), 0 when none reaches 95 %.
std::size_t rang_intervalle(std::size_t n);

// One figure of one setting, for the plots: its values as the summary
// writes them.
struct Statistique {
    long long n = 0;       // runs with a value (a censored one included)
    long long jamais = 0;  // of those, censored
    std::string moyenne, ecart_type, minimum, q1, mediane, q3, maximum, ic_bas, ic_haut;
};
Statistique resumer_valeurs(const std::vector<double>& valeurs, const std::vector<bool>& censurees);

}  // namespace fm
