#include "program/experience_trace.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

#include "platform/figures.hpp"
#include "program/decimal.hpp"
#include "program/gnuplot.hpp"
#include "program/resume.hpp"

namespace fm {

namespace {

// A figure of the table, as long long for the plot's files.
std::optional<long long> entier(const std::string& s) {
    const auto v = entier_decimal(s, 0, INT64_MAX);
    return v ? std::optional<long long>(*v) : std::nullopt;
}

std::string valeur(const std::optional<long long>& v) { return v ? std::to_string(*v) : "?"; }

// A statistic of the summary as a number for the plot ("?" for none), a
// bound ">C" taken at C.
std::string point(const std::string& s) {
    if (s.empty()) return "?";
    return s[0] == '>' ? s.substr(1) : s;
}

// The runs of one number of ants, for one threshold: every run counts, one
// that never got there as more than its last cycle.
struct Seuil {
    std::vector<double> valeurs;
    std::vector<bool> censurees;
};

// The files' lines of one number of ants: ants, then for each threshold the
// quartiles, whether the median is a bound, the runs that never got there,
// and the runs.
std::string ligne_resume(long long fourmis, const Seuil& moitie, const Seuil& neuf) {
    std::string l = std::to_string(fourmis);
    for (const Seuil* s : {&moitie, &neuf}) {
        const Statistique st = resumer_valeurs(s->valeurs, s->censurees);
        l += ' ' + point(st.q1) + ' ' + point(st.mediane) + ' ' + point(st.q3) + ' ' +
             (!st.mediane.empty() && st.mediane[0] == '>' ? "1" : "0") + ' ' + std::to_string(st.jamais) + ' ' +
             std::to_string(st.n);
    }
    return l + '\n';
}

std::string terminal(const std::string& chemin) {
    const auto finit = [&](const char* f) {
        const std::string t = f;
        return chemin.size() >= t.size() && chemin.compare(chemin.size() - t.size(), t.size(), t) == 0;
    };
    if (finit(".svg")) return "set terminal svg size 900,700 font 'sans,11' background '#000000'\nset output 'trace.svg'\n";
    if (finit(".pdf")) return "set terminal pdfcairo size 9in,7in font 'sans,10' background '#000000'\nset output 'trace.pdf'\n";
    return "set terminal pngcairo size 900,700 font 'sans,10' background '#000000'\nset output 'trace.png'\n";
}

// The script names only the files of its private folder; the one text it
// shows that comes from the table is made of digits. Columns of resume.dat:
// 1 ants; half: 2 q1, 3 median, 4 q3, 5 median a bound, 6 never, 7 runs;
// nine tenths: 8 q1, 9 median, 10 q3, 11 median a bound, 12 never, 13 runs.
std::string script(const std::string& chemin, const std::string& titre, bool log_x) {
    const std::string m = couleur_gnuplot(SERIE_MOITIE.couleur), n = couleur_gnuplot(SERIE_NEUF_DIXIEMES.couleur);
    const std::string nm = SERIE_MOITIE.nom, nn = SERIE_NEUF_DIXIEMES.nom;
    return terminal(chemin) + allure_gnuplot() +
           "set datafile missing '?'\n"
           "set grid\n"
           "set key below\n"
           "set offsets graph 0.02, graph 0.02, graph 0.12, 0\n" +
           (log_x ? "set logscale x\n" : "set xrange [0:*]\n") +
           "set yrange [0:*]\n"
           "set title '" + titre + "'\n"
           "set xlabel 'number of ants" + (log_x ? " (log scale)" : "") + "'\n"
           "set ylabel 'cycles'\n"
           "plot 'resume.dat' using 1:2:4 with filledcurves lc " + m + " fs transparent solid 0.25 "
           "title '" + nm + ": quartiles', \\\n"
           "     '' using 1:3 with linespoints lw 2 pt 5 lc " + m + " title '" + nm + ": median of all runs', \\\n"
           "     '' using 1:($5 > 0 ? $3 : 1/0) with points pt 9 ps 2 lc " + m + " "
           "title '" + nm + ": median beyond the last cycle (most runs never)', \\\n"
           "     'courses.dat' using 1:2 with points pt 7 ps 0.4 lc " + m + " notitle, \\\n"
           "     'resume.dat' using 1:8:10 with filledcurves lc " + n + " fs transparent solid 0.25 "
           "title '" + nn + ": quartiles', \\\n"
           "     '' using 1:9 with linespoints lw 2 pt 5 lc " + n + " title '" + nn + ": median of all runs', \\\n"
           "     '' using 1:($11 > 0 ? $9 : 1/0) with points pt 9 ps 2 lc " + n + " "
           "title '" + nn + ": median beyond the last cycle', \\\n"
           "     'courses.dat' using 1:3 with points pt 7 ps 0.4 lc " + n + " notitle, \\\n"
           "     'resume.dat' using 1:(0):(sprintf('%d/%d', $12, $13)) with labels offset 0,1 "
           "tc " + n + " title 'k/n at the bottom: k of n runs never cleared nine tenths'\n";
}

}  // namespace

bool tracer_experience(const std::string& chemin, const std::vector<std::string>& entete,
                       const std::vector<std::vector<std::string>>& rangees, std::string& erreur) {
    auto colonne = [&](const char* nom) {
        return static_cast<std::size_t>(std::find(entete.begin(), entete.end(), nom) - entete.begin());
    };
    const std::size_t c_fourmis = colonne("ants"), c_moitie = colonne("half_food_cycle"),
                      c_neuf = colonne("nine_tenths_food_cycle"), c_cycles = colonne("cycles"),
                      c_cycle = colonne("cycle"), c_fin = colonne("end");
    std::string courses;
    std::map<long long, std::pair<Seuil, Seuil>> par_nombre;
    std::size_t jamais_moitie = 0, jamais_neuf = 0, comptees = 0;
    std::optional<long long> cycles;
    for (const auto& r : rangees) {
        if (r.size() != entete.size()) continue;
        const auto f = entier(r[c_fourmis]);
        // A failed run has no figures: it is no point of the picture.
        if (!f || c_fin >= r.size() || r[c_fin] == "error" || r[c_fin] == "crash") continue;
        const auto m = entier(r[c_moitie]), n = entier(r[c_neuf]), dernier = entier(r[c_cycle]);
        cycles = entier(r[c_cycles]);
        ++comptees;
        courses += std::to_string(*f) + ' ' + valeur(m) + ' ' + valeur(n) + '\n';
        auto& p = par_nombre[*f];
        for (auto [v, s, jamais] : {std::tuple{m, &p.first, &jamais_moitie}, std::tuple{n, &p.second, &jamais_neuf}}) {
            s->valeurs.push_back(static_cast<double>(v ? *v : dernier.value_or(0)));
            s->censurees.push_back(!v);
            *jamais += !v;
        }
    }
    std::string resume;
    for (const auto& [f, p] : par_nombre) resume += ligne_resume(f, p.first, p.second);
    const bool log_x = !par_nombre.empty() && par_nombre.begin()->first > 0 &&
                       par_nombre.rbegin()->first > 10 * par_nombre.begin()->first;
    const std::string titre = std::to_string(comptees) + " runs of " + (cycles ? std::to_string(*cycles) : "?") +
                              " cycles: " + std::to_string(jamais_moitie) + " never cleared half the food, " +
                              std::to_string(jamais_neuf) + " never nine tenths";
    const std::string t = terminal(chemin);
    const std::string image = t.find("trace.svg") != std::string::npos   ? "trace.svg"
                              : t.find("trace.pdf") != std::string::npos ? "trace.pdf"
                                                                         : "trace.png";
    return tracer_gnuplot(chemin, {{"courses.dat", courses}, {"resume.dat", resume}}, script(chemin, titre, log_x),
                          image, erreur);
}

}  // namespace fm
