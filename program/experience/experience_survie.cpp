/*
 * Draws the survival curves of a sweep, one for each setting. Rows are grouped by the values of
 * the columns that vary, and each run becomes a pair: a cycle, and whether the threshold was
 * reached there. Each group goes through the estimator, whose steps and censored points become two
 * small data files; the gnuplot script that names them is handed over with them at the end.
 * Nothing is kept between calls, and a missing threshold column is reported by false with the
 * reason in erreur.
 */
#include "program/experience/experience_survie.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "program/sorties/gnuplot.hpp"

namespace fm {

namespace {

// Okabe and Ito's palette, told apart by people who see colours otherwise,
// each with a dash of its own so that it reads in grey too.
const char* const COULEURS[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#000000", "#F0E442"};

std::string chiffres(double v) {
    char t[48];
    std::snprintf(t, sizeof t, "%.6g", v);
    return t;
}

// A text for gnuplot between single quotes.
std::string cite(const std::string& s) {
    std::string t;
    // Inside single quotes gnuplot reads a doubled quote as one quote, so d'or becomes 'd''or'.
    for (char c : s) t += c == '\'' ? std::string("''") : std::string(1, c);
    return "'" + t + "'";
}

}  // namespace

// Runs at 10 (got there), 20 (censored) and 30 (got there) start with 3 at risk: the value falls
// to 2/3 at 10, stays there at 20 while the risk set shrinks to 1, and falls to 0 at 30.
CourbeSurvie kaplan_meier(std::vector<std::pair<double, bool>> runs) {
    // Events before censorings at the same cycle, as the estimator takes them.
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second && !b.second;
    });
    CourbeSurvie c;
    c.marches.push_back({0, 1});
    double s = 1;
    std::size_t risque = runs.size();
    for (std::size_t i = 0; i < runs.size();) {
        const double t = runs[i].first;
        std::size_t evenements = 0, censures = 0;
        std::size_t j = i;
        for (; j < runs.size() && runs[j].first == t; ++j) (runs[j].second ? evenements : censures) += 1;
        if (evenements > 0) {
            // The runs at risk still include those censored at this same cycle. They number at
            // least the events counted here, so the divisor is not zero and s stays between 0 and
            // 1.
            s *= 1 - static_cast<double>(evenements) / static_cast<double>(risque);
            c.marches.push_back({t, s});
        }
        // Done after the step, so a run censored at a cycle where others got there is marked on
        // the lowered value.
        for (std::size_t k = 0; k < censures; ++k) c.censures.push_back({t, s});
        risque -= j - i;
        i = j;
    }
    return c;
}

std::size_t colonne_survie(const std::vector<std::string>& entete, long long p) {
    // The general name is looked for first, so food_50_cycle wins over half_food_cycle where a
    // header has both.
    std::vector<std::string> noms{"food_" + std::to_string(p) + "_cycle"};
    if (p == 50) noms.push_back("half_food_cycle");
    if (p == 90) noms.push_back("nine_tenths_food_cycle");
    for (const std::string& n : noms)
        if (const auto i = std::find(entete.begin(), entete.end(), n); i != entete.end())
            return static_cast<std::size_t>(i - entete.begin());
    return std::string::npos;
}

// Each row must be as wide as the header, since its fields are taken by column index without a
// check.
bool tracer_survie(const std::string& chemin, long long p, const std::vector<std::string>& entete,
                   const std::vector<std::vector<std::string>>& rangees, std::string& erreur) {
    const std::size_t k = colonne_survie(entete, p);
    const auto colonne = [&](const char* nom) {
        return static_cast<std::size_t>(std::find(entete.begin(), entete.end(), nom) - entete.begin());
    };
    const std::size_t fin = colonne("end"), cycle = colonne("cycle");
    if (k == std::string::npos || fin >= entete.size()) {
        erreur = "cannot draw " + chemin + ": the table has no column of the cycle when " + std::to_string(p) +
                 " % of the food was gone (--thresholds " + std::to_string(p) + ")";
        return false;
    }
    // The settings: the columns before end but the seed, named by those that vary.
    std::vector<std::size_t> reglage;
    for (std::size_t c = 0; c < fin; ++c)
        if (entete[c] != "seed") reglage.push_back(c);
    std::vector<std::size_t> variees;
    for (const std::size_t c : reglage)
        for (const auto& r : rangees)
            if (r[c] != rangees.front()[c]) {
                variees.push_back(c);
                break;
            }
    // The map sorts its groups by name; this list keeps the order of the rows, which sets colours,
    // dashes and file numbers.
    std::vector<std::string> ordre;
    std::map<std::string, std::vector<std::pair<double, bool>>> groupes;
    double dernier = 0;
    for (const auto& r : rangees) {
        // These runs are left out altogether, not censored, so they do not count in the number at
        // risk.
        if (r[fin] == "error" || r[fin] == "crash") continue;
        std::string nom;
        for (const std::size_t c : variees) {
            std::string v = r[c];
            // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name
            // is kept.
            if (entete[c] == "world") v = v.substr(v.find_last_of('/') + 1);  // its name, not its path
            nom += (nom.empty() ? "" : ", ") + entete[c] + " " + v;
        }
        if (nom.empty()) nom = "all runs";
        if (!groupes.count(nom)) ordre.push_back(nom);
        char* bout = nullptr;
        const double atteint = std::strtod(r[k].c_str(), &bout);
        // The whole field must be read as a number. The empty field needs its own test: strtod
        // stops at its start, which is also its end.
        const bool vu = !r[k].empty() && bout == r[k].c_str() + r[k].size();
        const double t = vu ? atteint : std::strtod(r[cycle].c_str(), nullptr);
        dernier = std::max(dernier, t);
        groupes[nom].push_back({t, vu});
    }
    std::vector<std::pair<std::string, std::string>> fichiers;
    std::string trace;
    for (std::size_t i = 0; i < ordre.size(); ++i) {
        const CourbeSurvie c = kaplan_meier(groupes[ordre[i]]);
        std::string marches, censures;
        for (const auto& [t, s] : c.marches) marches += chiffres(t) + " " + chiffres(s) + "\n";
        // The curve runs on to the last cycle seen, where no run is left to step it.
        double fin_courbe = 0;
        for (const auto& [t, vu] : groupes[ordre[i]]) fin_courbe = std::max(fin_courbe, t);
        marches += chiffres(fin_courbe) + " " + chiffres(c.marches.back().second) + "\n";
        for (const auto& [t, s] : c.censures) censures += chiffres(t) + " " + chiffres(s) + "\n";
        const std::string m = "s" + std::to_string(i) + ".dat", x = "c" + std::to_string(i) + ".dat";
        fichiers.push_back({m, marches});
        // A group with no censored run still gets a file, with one undefined point, as the plot
        // command names both files for each group.
        fichiers.push_back({x, censures.empty() ? "NaN NaN\n" : censures});
        // Eight colours against five dashes: the pair comes round again only after 40 settings.
        // Setting 8 has the colour of setting 0 but dash 4 instead of 1.
        const std::string couleur = COULEURS[i % std::size(COULEURS)];
        const std::string dash = std::to_string(1 + static_cast<int>(i % 5));
        trace += std::string(trace.empty() ? "plot " : ", \\\n     ") + "'" + m + "' using 1:2 with steps lw 2 dt " +
                 dash + " lc rgb '" + couleur + "' title " + cite(ordre[i] + " (" + std::to_string(groupes[ordre[i]].size()) + ")") +
                 ", '" + x + "' using 1:2 with points pt 1 ps 1.5 lw 2 lc rgb '" + couleur + "' notitle";
    }
    if (trace.empty()) trace = "plot NaN notitle";
    // The match is on lower case and needs a name before the extension; anything else is drawn as
    // PNG.
    const bool svg = chemin.size() > 4 && chemin.compare(chemin.size() - 4, 4, ".svg") == 0;
    const bool pdf = chemin.size() > 4 && chemin.compare(chemin.size() - 4, 4, ".pdf") == 0;
    // The output name set here must be the one given to tracer_gnuplot below. With no run drawn,
    // dernier is 0 and the floor of 1 keeps the x range from being empty.
    const std::string s =
        std::string("set terminal ") + (svg ? "svg size 900,560" : pdf ? "pdfcairo size 9in,5.6in" : "pngcairo size 900,560") +
        " font 'sans,11' background '#ffffff'\nset termoption noenhanced\nset output 'survie.out'\n"
        "set title \"Runs that have not yet seen " + std::to_string(p) + " % of the start food gone\\n"
        "(Kaplan-Meier; + a run that never got there, at its last cycle; in brackets the runs)\"\n"
        "set xlabel 'cycle'\nset ylabel 'share of the runs'\nset grid lc rgb '#dddddd'\n"
        "set key outside right top box\nset yrange [0:1.05]\n"
        // A little past the last cycle, so that the marks of runs censored there stay off the frame.
        "set xrange [0:" + chiffres(std::max(1.0, dernier) * 1.03) + "]\n" +
        trace + "\n";
    return tracer_gnuplot(chemin, fichiers, s, "survie.out", erreur);
}

}  // namespace fm
