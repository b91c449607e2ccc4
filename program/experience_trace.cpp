#include "program/experience_trace.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "program/gnuplot.hpp"

namespace fm {

namespace {

std::optional<long long> entier(const std::string& s) {
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(s);
}

std::string valeur(const std::optional<long long>& v) { return v ? std::to_string(*v) : "?"; }

std::optional<double> mediane(std::vector<long long> v) {
    if (v.empty()) return std::nullopt;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? static_cast<double>(v[m]) : (v[m - 1] + v[m]) / 2.0;
}

// The script names only the files of its private folder; the one text it
// shows that comes from the table is made of digits.
std::string script(bool svg, const std::string& titre) {
    const std::string moitie = couleur_gnuplot(SERIE_MOITIE.couleur), neuf = couleur_gnuplot(SERIE_NEUF_DIXIEMES.couleur);
    return std::string(svg ? "set terminal svg size 900,600 font 'sans,11' background '#000000'\n"
                               "set output 'trace.svg'\n"
                           : "set terminal pngcairo size 900,600 font 'sans,10' background '#000000'\n"
                             "set output 'trace.png'\n") +
           allure_gnuplot() +
           "set datafile missing '?'\n"
           "set grid\n"
           "set key top right\n"
           "set offsets 0, graph 0.03, graph 0.05, 0\n"
           "set xrange [0:*]\n"
           "set yrange [0:*]\n"
           "set title '" + titre + "'\n"
           "set xlabel 'number of ants'\n"
           "set ylabel 'cycle'\n"
           "plot 'courses.dat' using 1:2 with points pt 7 ps 0.5 lc " + moitie + " title '" + SERIE_MOITIE.nom +
           ", a run', \\\n"
           "     'medianes.dat' using 1:2 with linespoints lw 2 pt 5 lc " + moitie + " title '" + SERIE_MOITIE.nom +
           ", median', \\\n"
           "     'courses.dat' using 1:3 with points pt 7 ps 0.5 lc " + neuf + " title '" + SERIE_NEUF_DIXIEMES.nom +
           ", a run', \\\n"
           "     'medianes.dat' using 1:3 with linespoints lw 2 pt 5 lc " + neuf + " title '" +
           SERIE_NEUF_DIXIEMES.nom + ", median'\n";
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
    std::map<long long, std::pair<std::vector<long long>, std::vector<long long>>> par_nombre;
    std::size_t jamais = 0;
    std::optional<long long> cycles;
    for (const auto& r : rangees) {
        if (r.size() != entete.size()) continue;
        const auto f = entier(r[c_fourmis]);
        if (!f) continue;
        const auto m = entier(r[c_moitie]), n = entier(r[c_neuf]);
        cycles = entier(r[c_cycles]);
        courses += std::to_string(*f) + ' ' + valeur(m) + ' ' + valeur(n) + '\n';
        auto& p = par_nombre[*f];
        if (m) p.first.push_back(*m);
        else ++jamais;
        if (n) p.second.push_back(*n);
    }
    std::string medianes;
    char ligne[96];
    for (const auto& [f, v] : par_nombre) {
        const auto a = mediane(v.first), b = mediane(v.second);
        std::snprintf(ligne, sizeof ligne, "%lld %s %s\n", f, a ? std::to_string(*a).c_str() : "?",
                      b ? std::to_string(*b).c_str() : "?");
        medianes += ligne;
    }
    const std::string titre = "cycles until the food is gone, by number of ants: " +
                              std::to_string(rangees.size()) + " runs of " + (cycles ? std::to_string(*cycles) : "?") +
                              " cycles, " + std::to_string(jamais) + " never clearing half";
    const bool svg = chemin.size() >= 4 && chemin.compare(chemin.size() - 4, 4, ".svg") == 0;

    return tracer_gnuplot(chemin, {{"courses.dat", courses}, {"medianes.dat", medianes}}, script(svg, titre),
                          svg ? "trace.svg" : "trace.png", erreur);
}

}  // namespace fm
