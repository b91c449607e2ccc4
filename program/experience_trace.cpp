/*
 * Turns the rows of a sweep into a gnuplot picture of the cycles at which half and nine tenths of
 * the food were gone, against the number of ants. One pass over the rows writes a point per run
 * and groups the cycles by number of ants; a second pass reduces each group to its medians. Both
 * texts and a generated script then go to `tracer_gnuplot`. The script, the data texts and the
 * final call share file names and the `?` marker for a missing value, so these have to change
 * together.
 */
#include "program/experience_trace.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "program/decimal.hpp"
#include "program/gnuplot.hpp"

namespace fm {

namespace {

// A figure of the table, as long long for the plot's files.
std::optional<long long> entier(const std::string& s) {
    // Text that is not a number becomes nullopt and ends up as a gap in the plot instead of
    // stopping it.
    const auto v = entier_decimal(s, 0, INT64_MAX);
    return v ? std::optional<long long>(*v) : std::nullopt;
}

std::string valeur(const std::optional<long long>& v) { return v ? std::to_string(*v) : "?"; }

// Takes its vector by value because it sorts it. An odd count gives the middle value, an even one
// the mean of the two middle ones: 3 and 4 give 3.5, thanks to the division by 2.0.
std::optional<double> mediane(std::vector<long long> v) {
    if (v.empty()) return std::nullopt;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? static_cast<double>(v[m]) : (v[m - 1] + v[m]) / 2.0;
}

// The script names only the files of its private folder; the one text it
// shows that comes from the table is made of digits. `cadre`: the ranges
// when no run cleared half of the food, since gnuplot finds none from
// points that are all missing (the most ants and the cycles).
std::string script(bool svg, const std::string& titre, std::optional<std::pair<long long, long long>> cadre) {
    // One more than the most ants keeps the last number off the edge: 50 ants give [0:51]. The
    // vertical range is at least [0:1], since a range of zero height cannot be drawn. Without
    // `cadre`, `*` leaves the range to gnuplot.
    const std::string x = cadre ? std::to_string(cadre->first + 1) : "*";
    const std::string y = cadre ? std::to_string(std::max(cadre->second, 1LL)) : "*";
    return std::string(svg ? "set terminal svg size 900,600 font 'sans,11' background '#ffffff'\n"
                               "set output 'trace.svg'\n"
                           : "set terminal pngcairo size 900,600 font 'sans,10'\n"
                             "set output 'trace.png'\n") +
           "set datafile missing '?'\n"
           "set grid\n"
           "set key top right\n"
           "set offsets 0, graph 0.03, graph 0.05, 0\n"
           "set xrange [0:" + x + "]\n"
           "set yrange [0:" + y + "]\n" +
           (cadre ? "set label 1 'no run cleared half of the food' at graph 0.5, graph 0.5 center\n" : "") +
           "set title '" + titre + "'\n"
           "set xlabel 'number of ants'\n"
           "set ylabel 'cycle'\n"
           "plot 'courses.dat' using 1:2 with points pt 7 ps 0.5 lc rgb '#7f9fd0' title 'half the food gone, a run', \\\n"
           "     'medianes.dat' using 1:2 with linespoints lw 2 pt 5 lc rgb '#1f3f90' title 'half, median', \\\n"
           "     'courses.dat' using 1:3 with points pt 7 ps 0.5 lc rgb '#e0a878' title 'nine tenths gone, a run', \\\n"
           "     'medianes.dat' using 1:3 with linespoints lw 2 pt 5 lc rgb '#b04000' title 'nine tenths, median'\n";
}

}  // namespace

bool tracer_experience(const std::string& chemin, const std::vector<std::string>& entete,
                       const std::vector<std::vector<std::string>>& rangees, std::string& erreur) {
    auto colonne = [&](const char* nom) {
        return static_cast<std::size_t>(std::find(entete.begin(), entete.end(), nom) - entete.begin());
    };
    const std::size_t c_fourmis = colonne("ants"), c_moitie = colonne("half_food_cycle"),
                      c_neuf = colonne("nine_tenths_food_cycle"), c_cycles = colonne("cycles");
    std::string courses;
    // An ordered map, so that the medians are written by rising number of ants and the line
    // joining them runs from left to right.
    std::map<long long, std::pair<std::vector<long long>, std::vector<long long>>> par_nombre;
    std::size_t jamais = 0;
    std::optional<long long> cycles;
    long long plus = 0;
    bool moitie_vue = false;
    for (const auto& r : rangees) {
        // The column indices come from the header, so a row of another width cannot be read with
        // them.
        if (r.size() != entete.size()) continue;
        const auto f = entier(r[c_fourmis]);
        if (!f) continue;
        const auto m = entier(r[c_moitie]), n = entier(r[c_neuf]);
        cycles = entier(r[c_cycles]);
        plus = std::max(plus, *f);
        courses += std::to_string(*f) + ' ' + valeur(m) + ' ' + valeur(n) + '\n';
        // Made even when the run reached neither threshold, so that this number of ants still gets
        // its line in the medians, with `?` in it.
        auto& p = par_nombre[*f];
        moitie_vue = moitie_vue || m.has_value();
        // A run that did not reach half is counted but does not enter the median: cycles 100 and
        // 200 plus one such run give 150.
        if (m) p.first.push_back(*m);
        else ++jamais;
        if (n) p.second.push_back(*n);
    }
    std::string medianes;
    char ligne[96];
    for (const auto& [f, v] : par_nombre) {
        const auto a = mediane(v.first), b = mediane(v.second);
        // 96 bytes are enough: at most 19 digits for the ants, 26 characters for each median with
        // its six decimals, and the separators, 75 with the final zero.
        std::snprintf(ligne, sizeof ligne, "%lld %s %s\n", f, a ? std::to_string(*a).c_str() : "?",
                      b ? std::to_string(*b).c_str() : "?");
        medianes += ligne;
    }
    const std::string titre = "cycles until the food is gone, by number of ants: " +
                              std::to_string(rangees.size()) + " runs of " + (cycles ? std::to_string(*cycles) : "?") +
                              " cycles, " + std::to_string(jamais) + " never clearing half";
    // The length is tested first, because a shorter path would make the subtraction wrap round and
    // `compare` throw. The match is case-sensitive, and another ending selects the PNG terminal.
    const bool svg = chemin.size() >= 4 && chemin.compare(chemin.size() - 4, 4, ".svg") == 0;

    std::optional<std::pair<long long, long long>> cadre;
    // Set only when no run reached half; the label in the script depends on it as well as the
    // ranges.
    if (!moitie_vue) cadre = {plus, cycles.value_or(1)};
    return tracer_gnuplot(chemin, {{"courses.dat", courses}, {"medianes.dat", medianes}},
                          script(svg, titre, cadre), svg ? "trace.svg" : "trace.png", erreur);
}

}  // namespace fm
