#pragma once
// `fourmiliere compare TABLE --by NAME`: the runs of each value of NAME paired
// with those of another value that have the same seed and every other
// setting, and for each pair of values and each figure: the pairs, the
// median of the paired differences (B - A) with a 95 % interval, the share
// of pairs where each is lower and of ties, and the p-value of Wilcoxon's
// signed-rank test. A pure function of the table's text.
//
// A time-to-threshold figure (*_cycle) empty in a run is censored at the
// run's last cycle C: a pair where both are censored is a tie; one where one
// is, is won by the other when its value is at most the censored run's C
// (otherwise a tie, the order unknown), and its difference is a bound
// (written with < or >) wherever an order statistic falls on it.
#include <optional>
#include <string>

namespace fm {

std::optional<std::string> comparer_table(const std::string& table, const std::string& par, std::string& erreur);

// `fourmiliere compare TABLE.csv ... --by NAME [--out FILE]`; argv[0] is "compare".
int executer_comparaison(int argc, const char* const* argv);

}  // namespace fm
