#include "program/experience/experience_trace.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "colony/parametres.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/sorties/gnuplot.hpp"
#include "program/experience/resume.hpp"

namespace fm {

namespace {

// The lines' colours, one a setting, in order: Okabe and Ito's palette,
// which readers who see colours otherwise tell apart; past its eight, the
// same colours again with another dash (style), so that no two lines look alike.
const char* const COULEURS[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#000000", "#F0E442"};

const char* couleur(std::size_t i) { return COULEURS[i % std::size(COULEURS)]; }
std::string style(std::size_t i) {
    static const int POINTS[] = {7, 5, 9, 13, 11, 15};
    return "dt " + std::to_string(1 + (i / std::size(COULEURS)) % 5) + " pt " + std::to_string(POINTS[i % 6]);
}
// Bands of more settings than this would hide each other: only the lines then.
constexpr std::size_t BANDES_MAX = 4;

// A title folded at blanks into lines of at most `largeur` characters, as
// one gnuplot string in double quotes (the texts have been through `sur`,
// which leaves no quote or backslash).
std::string titre_replie(const std::string& t, std::size_t largeur = 100) {
    std::string s, ligne;
    std::size_t debut = 0;
    while (debut < t.size()) {
        std::size_t fin = t.find(' ', debut);
        if (fin == std::string::npos) fin = t.size();
        const std::string mot = t.substr(debut, fin - debut);
        if (!ligne.empty() && ligne.size() + 1 + mot.size() > largeur) {
            s += ligne + "\\n";
            ligne.clear();
        }
        ligne += (ligne.empty() ? "" : " ") + mot;
        debut = fin + 1;
    }
    return "\"" + s + ligne + "\"";
}

bool finit_par(const std::string& t, const char* fin) {
    const std::string f = fin;
    return t.size() >= f.size() && t.compare(t.size() - f.size(), f.size(), f) == 0;
}

// The terminal of the picture the file's extension names, and the picture's
// name in the private folder; the texts taken as they are (an underscore is
// no subscript).
std::string terminal_seul(const std::string& chemin, int largeur, int hauteur, std::string& image) {
    const std::string l = std::to_string(largeur), h = std::to_string(hauteur);
    if (finit_par(chemin, ".svg")) {
        image = "trace.svg";
        return "set terminal svg size " + l + "," + h + " font 'sans,11' background '#ffffff'\n"
               "set output 'trace.svg'\n";
    }
    if (finit_par(chemin, ".pdf")) {
        image = "trace.pdf";
        return "set terminal pdfcairo size " + std::to_string(largeur / 100) + "in," +
               std::to_string(hauteur / 100) + "in font 'sans,9'\nset output 'trace.pdf'\n";
    }
    image = "trace.png";
    return "set terminal pngcairo size " + l + "," + h + " font 'sans,10'\nset output 'trace.png'\n";
}

std::string terminal(const std::string& chemin, int largeur, int hauteur, std::string& image) {
    return terminal_seul(chemin, largeur, hauteur, image) + "set termoption noenhanced\n";
}

// A text of the table in the script: its letters, digits and a few signs,
// any other character a '_', so that nothing the table holds is read as
// gnuplot's.
std::string sur(const std::string& t) {
    std::string s;
    for (const char c : t)
        s += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view(" _.,=/+-:%()").find(c) != std::string_view::npos
                 ? c
                 : '_';
    return s;
}

// What a column counts, for an axis: the unit of the parameter it holds
// (that of a change's parameter for its column, change_C_NAME), as the
// parameters' table gives it; a column without one is shown bare.
std::string unite(const std::string& colonne) {
    if (colonne == "ants") return "number of ants";
    const DescriptionParametre* d = parametre_de_colonne(colonne);
    if (d == nullptr && colonne.rfind("change_", 0) == 0) {
        const std::size_t fin = colonne.find_first_not_of("0123456789", 7);
        if (fin != std::string::npos && fin > 7 && colonne[fin] == '_') d = parametre_nomme(colonne.substr(fin + 1));
    }
    return d == nullptr || *d->unite == '\0' ? colonne : colonne + " (" + d->unite + ")";
}

// The percent of the food a threshold column stands for.
std::string pourcent(const std::string& colonne) {
    if (colonne == "half_food_cycle") return "50";
    if (colonne == "nine_tenths_food_cycle") return "90";
    return colonne.substr(5, colonne.size() - 11);  // food_P_cycle
}

// A value of a column on an axis: a number, or a switch's off and on as 0 and 1.
std::optional<double> nombre(const std::string& s) {
    if (s == "off") return 0;
    if (s == "on") return 1;
    if (s.empty()) return std::nullopt;
    char* fin = nullptr;
    const double v = std::strtod(s.c_str(), &fin);
    if (fin != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A statistic as the summary writes it: its value, and whether it is only
// a lower bound (">C": it falls on a run that never got there).
std::pair<double, bool> borne(const std::string& s) {
    const bool plus = !s.empty() && s[0] == '>';
    return {std::strtod(s.c_str() + (plus ? 1 : 0), nullptr), plus};
}

std::string chiffres(double v) {
    char t[48];
    std::snprintf(t, sizeof t, "%.6g", v);
    return t;
}

struct Colonnes {
    std::size_t fin, cycle;
    std::vector<std::size_t> reglage;  // before end, but the seed
    std::vector<std::size_t> seuils;   // the *_cycle figures
};

std::optional<Colonnes> colonnes_de(const std::vector<std::string>& entete, std::string& erreur) {
    auto colonne = [&](const char* nom) {
        return static_cast<std::size_t>(std::find(entete.begin(), entete.end(), nom) - entete.begin());
    };
    Colonnes c{colonne("end"), colonne("cycle"), {}, {}};
    if (c.fin == entete.size() || c.cycle == entete.size()) {
        erreur = "not a table of fourmiliere experiment";
        return std::nullopt;
    }
    for (std::size_t k = 0; k < c.fin; ++k)
        if (entete[k] != "seed") c.reglage.push_back(k);
    for (std::size_t k = c.cycle + 1; k < entete.size(); ++k)
        // The times to a threshold of food (not the last food's, nor the flat curve's).
        if (finit_par(entete[k], "_cycle") && (entete[k] == "half_food_cycle" || entete[k] == "nine_tenths_food_cycle" ||
                                               entete[k].rfind("food_", 0) == 0))
            c.seuils.push_back(k);
    return c;
}

// The settings' lines: the values of the varied columns but x, in the order
// the rows first give them.
struct Lignes {
    std::vector<std::vector<std::string>> cles;
    std::vector<std::string> titres;
};

Lignes lignes_de(const std::vector<std::string>& entete, const std::vector<std::vector<std::string>>& rangees,
                 const std::vector<std::size_t>& autres) {
    Lignes l;
    for (const auto& r : rangees) {
        std::vector<std::string> cle;
        for (const std::size_t k : autres) cle.push_back(r[k]);
        if (std::find(l.cles.begin(), l.cles.end(), cle) != l.cles.end()) continue;
        std::string titre;
        for (std::size_t i = 0; i < autres.size(); ++i) {
            // A world by its file's name, not its path.
            const std::string v = entete[autres[i]] == "world" ? cle[i].substr(cle[i].find_last_of('/') + 1) : cle[i];
            titre += (i ? ", " : "") + entete[autres[i]] + "=" + v;
        }
        l.cles.push_back(cle);
        l.titres.push_back(titre.empty() ? "median" : titre);
    }
    return l;
}

// One threshold's data: a block per line, a row per x value: x, median,
// first and third quartiles, whether the median is a lower bound, the runs
// that never got there and the runs.
std::string donnees_seuil(const std::vector<std::vector<std::string>>& rangees, const Colonnes& c,
                          std::size_t x, std::size_t seuil, const std::vector<std::size_t>& autres,
                          const Lignes& l) {
    std::string d;
    for (const auto& cle : l.cles) {
        std::map<double, std::pair<std::vector<double>, std::vector<bool>>> par_x;
        for (const auto& r : rangees) {
            std::vector<std::string> k;
            for (const std::size_t a : autres) k.push_back(r[a]);
            if (k != cle || r[c.fin] == "error" || r[c.fin] == "crash") continue;
            const auto vx = nombre(r[x]);
            if (!vx) continue;
            auto& [valeurs, censurees] = par_x[*vx];
            if (const auto v = nombre(r[seuil])) {
                valeurs.push_back(*v);
                censurees.push_back(false);
            } else if (const auto dernier = nombre(r[c.cycle])) {
                valeurs.push_back(*dernier);
                censurees.push_back(true);
            }
        }
        for (const auto& [vx, v] : par_x) {
            if (v.first.empty()) continue;
            const Statistique s = resumer_valeurs(v.first, v.second);
            const auto [m, m_borne] = borne(s.mediane);
            d += chiffres(vx) + ' ' + chiffres(m) + ' ' + chiffres(borne(s.q1).first) + ' ' +
                 chiffres(borne(s.q3).first) + ' ' + (m_borne ? "1 " : "0 ") + std::to_string(s.jamais) + ' ' +
                 std::to_string(s.n) + '\n';
        }
        d += "\n\n";
    }
    return d;
}

}  // namespace

bool tracer_experience(const std::string& chemin, const std::vector<std::string>& entete,
                       const std::vector<std::vector<std::string>>& toutes, const ReglagesTrace& reglages,
                       std::string& erreur) {
    const auto c = colonnes_de(entete, erreur);
    if (!c) {
        erreur = "cannot draw " + chemin + ": " + erreur;
        return false;
    }
    std::vector<std::vector<std::string>> rangees;
    for (const auto& r : toutes)
        if (r.size() == entete.size()) rangees.push_back(r);
    // The varied columns of the setting, and the one on the x axis.
    std::vector<std::size_t> variees;
    for (const std::size_t k : c->reglage) {
        for (const auto& r : rangees)
            if (r[k] != rangees.front()[k]) {
                variees.push_back(k);
                break;
            }
    }
    // --plot-x names a parameter as --set does, whatever its column's name.
    const DescriptionParametre* px = reglages.x ? parametre_nomme(*reglages.x) : nullptr;
    const std::string nom_x = px != nullptr ? colonne_parametre(*px) : reglages.x.value_or(
        std::find(variees.begin(), variees.end(), 0) != variees.end() || variees.empty() ? "ants" : entete[variees[0]]);
    const auto ix = std::find(c->reglage.begin(), c->reglage.end(),
                              static_cast<std::size_t>(std::find(entete.begin(), entete.end(), nom_x) - entete.begin()));
    if (ix == c->reglage.end()) {
        erreur = "cannot draw " + chemin + ": the table has no column " + nom_x + " of the runs' settings";
        return false;
    }
    const std::size_t x = *ix;
    std::vector<std::size_t> autres;
    for (const std::size_t k : variees)
        if (k != x) autres.push_back(k);
    const Lignes l = lignes_de(entete, rangees, autres);
    // The axes: log x by default when x spans more than a factor of 10.
    double xmin = INFINITY, xmax = -INFINITY;
    for (const auto& r : rangees)
        if (const auto v = nombre(r[x])) xmin = std::min(xmin, *v), xmax = std::max(xmax, *v);
    if (!(xmin <= xmax)) {
        erreur = "cannot draw " + chemin + ": the column " + nom_x + " holds no number";
        return false;
    }
    const std::string log = reglages.log.value_or(xmin > 0 && xmax > 10 * xmin ? "x" : "none");
    const bool interrupteur = parametre_de_colonne(nom_x) != nullptr && parametre_de_colonne(nom_x)->interrupteur;

    std::vector<std::pair<std::string, std::string>> fichiers;
    std::string image;
    const int hauteur = 120 + 330 * static_cast<int>(std::max<std::size_t>(1, c->seuils.size()));
    std::string s = terminal(chemin, 1000, hauteur, image);
    // Room above the highest point for the labels, none past the x values:
    // the x axis stays within what the column can hold.
    s += "set grid\nset key outside right top\nset offsets 0, 0, graph 0.2, 0\n";
    if (!interrupteur) {
        const double marge = log.find('x') != std::string::npos ? 0 : 0.03 * (xmax - xmin);
        double bas = xmin - marge, haut = xmax + marge;
        if (const DescriptionParametre* d = parametre_de_colonne(nom_x)) {
            bas = std::max(bas, static_cast<double>(d->min));
            haut = std::min(haut, static_cast<double>(d->max));
        } else if (nom_x == "ants") {
            bas = std::max(bas, 1.0);
            haut = std::min(haut, 999.0);
        }
        if (log.find('x') != std::string::npos) bas /= 1.05, haut *= 1.05;
        if (!(bas < haut)) bas -= 0.5, haut += 0.5;
        s += "set xrange [" + chiffres(bas) + ":" + chiffres(haut) + "]\n";
    }
    if (log.find('x') != std::string::npos) s += "set logscale x\n";
    if (log.find('y') != std::string::npos) s += "set logscale y\n";
    else s += "set yrange [0:*]\n";
    if (interrupteur) s += "set xtics ('off' 0, 'on' 1)\nset xrange [-0.5:1.5]\n";
    s += "set xlabel '" + sur(unite(nom_x)) + "'\nset ylabel 'cycles'\n";
    const std::size_t runs = rangees.size();
    const bool bandes = l.cles.size() <= BANDES_MAX;
    s += "set multiplot layout " + std::to_string(std::max<std::size_t>(1, c->seuils.size())) + ",1 title " +
         titre_replie(std::to_string(runs) + " runs: median (line)" +
                      (bandes ? ", quartiles (band)" : " (quartiles left out: more than 4 settings)") +
                      ", k/n never: of n runs, k never got there (their last cycle counted; an open triangle: the "
                      "median is more than that)") + "\n";
    for (std::size_t t = 0; t < c->seuils.size(); ++t) {
        const std::string dat = "seuil" + std::to_string(t) + ".dat";
        fichiers.push_back({dat, donnees_seuil(rangees, *c, x, c->seuils[t], autres, l)});
        s += "set title 'cycles until " + pourcent(entete[c->seuils[t]]) + " % of the start food is gone'\n";
        std::string p = "plot ";
        for (std::size_t i = 0; i < l.cles.size(); ++i) {
            const std::string ci = "lc rgb '" + std::string(couleur(i)) + "'";
            const std::string idx = "'" + dat + "' index " + std::to_string(i);
            if (i) p += ", \\\n     ";
            // Each setting's labels on a row of their own above its points, so
            // that those of lines that meet never lie on one another.
            const std::string decalage = chiffres(1.2 + 1.1 * static_cast<double>(i % 4));
            if (bandes)
                p += idx + " using 1:3:4 with filledcurves " + ci + " fs transparent solid 0.15 noborder notitle, \\\n     ";
            p += idx + " using 1:2 with linespoints lw 2 " + style(i) + " " + ci + " title '" + sur(l.titres[i]) +
                 "', \\\n     " +
                 idx + " using 1:($5 > 0 ? $2 : NaN) with points pt 8 ps 2 " + ci + " notitle, \\\n     " + idx +
                 " using 1:2:($6 > 0 ? sprintf('%d/%d never', $6, $7) : '') with labels offset 0," + decalage +
                 " font ',8' tc rgb '" + couleur(i) + "' notitle";
        }
        s += p + "\n";
    }
    if (c->seuils.empty()) s += "set title 'no threshold column'\nplot NaN notitle\n";
    s += "unset multiplot\n";
    return tracer_gnuplot(chemin, fichiers, s, image, erreur);
}

bool tracer_nourriture(const std::string& chemin, const std::vector<SerieNourriture>& series, std::string& erreur) {
    std::vector<std::string> reglages;
    for (const SerieNourriture& s : series)
        if (std::find(reglages.begin(), reglages.end(), s.reglage) == reglages.end()) reglages.push_back(s.reglage);
    std::string d;
    for (const std::string& r : reglages) {
        std::map<std::int64_t, std::vector<double>> par_cycle;
        for (const SerieNourriture& s : series)
            if (s.reglage == r)
                for (const auto& [cycle, reste] : s.points) par_cycle[cycle].push_back(static_cast<double>(reste));
        for (const auto& [cycle, v] : par_cycle) {
            const Statistique st = resumer_valeurs(v, {});
            d += std::to_string(cycle) + ' ' + chiffres(borne(st.mediane).first) + ' ' +
                 chiffres(borne(st.q1).first) + ' ' + chiffres(borne(st.q3).first) + ' ' + std::to_string(st.n) + '\n';
        }
        d += "\n\n";
    }
    std::string image;
    std::string s = terminal(chemin, 1000, 600, image);
    // A little room above the start food, so that a line that never falls stays off the frame.
    const bool bandes = reglages.size() <= BANDES_MAX;
    s += "set grid\nset key outside right top\nset yrange [0:*]\nset xrange [0:*]\nset offsets 0, 0, graph 0.06, 0\n"
         "set xlabel 'cycle'\nset ylabel 'food left (pixels)'\n"
         "set title " + titre_replie(std::string("food left over the cycles: the median of the runs of each setting (line)") +
                                     (bandes ? " and its quartiles (band)" : "") + ", over the runs still going", 90) + "\n";
    std::string p = "plot ";
    for (std::size_t i = 0; i < reglages.size(); ++i) {
        const std::string ci = "lc rgb '" + std::string(couleur(i)) + "'";
        const std::string idx = "'nourriture.dat' index " + std::to_string(i);
        if (i) p += ", \\\n     ";
        if (bandes)
            p += idx + " using 1:3:4 with filledcurves " + ci + " fs transparent solid 0.15 noborder notitle, \\\n     ";
        p += idx + " using 1:2 with lines lw 2 dt " + std::to_string(1 + i % 5) + " " + ci + " title '" +
             sur(reglages[i].empty() ? "median" : reglages[i]) + "'";
    }
    s += (reglages.empty() ? std::string("plot NaN notitle") : p) + "\n";
    return tracer_gnuplot(chemin, {{"nourriture.dat", d}}, s, image, erreur);
}

// --plot-food: each run's food left over the cycles, from its statistics
// file, named by the columns of its setting that vary in the sweep.
std::vector<SerieNourriture> series_nourriture(const std::vector<Course>& courses, const std::string& dossier) {
    const auto reglage = [](const Course& c) {
        std::vector<std::string> r{"ants=" + std::to_string(c.fourmis)};
        for (const Reglage& g : c.reglages)
            r.push_back(std::string(g.parametre->nom) + "=" + texte_valeur(*g.parametre, g.valeur));
        if (!c.monde.empty()) r.push_back("world=" + c.monde.substr(c.monde.find_last_of('/') + 1));
        return r;
    };
    std::vector<bool> varie;
    for (const Course& c : courses) {
        const auto r = reglage(c), premier = reglage(courses.front());
        varie.resize(r.size());
        for (std::size_t i = 0; i < r.size(); ++i) varie[i] = varie[i] || r[i] != premier[i];
    }
    std::vector<SerieNourriture> series;
    for (const Course& c : courses) {
        SerieNourriture s;
        const auto r = reglage(c);
        for (std::size_t i = 0; i < r.size(); ++i)
            if (varie[i]) s.reglage += (s.reglage.empty() ? "" : ", ") + r[i];
        std::ifstream f(dossier + "/" + nom_course(c, ".csv"));
        std::string ligne;
        std::getline(f, ligne);  // the header: in a drawn world, the food left is a column of its own
        const auto entete = champs_csv(ligne);
        std::size_t reste = 0;
        if (entete)
            reste = static_cast<std::size_t>(std::find(entete->begin(), entete->end(), "food_left") - entete->begin());
        if (entete && reste == entete->size()) reste = 0;
        while (std::getline(f, ligne)) {
            const auto champs = champs_csv(ligne);
            if (!champs || champs->size() < std::max<std::size_t>(4, reste + 1)) continue;
            const auto v = [&](std::size_t k) { return std::atoll((*champs)[k].c_str()); };
            s.points.push_back({v(0), reste > 0 ? v(reste) : v(1) + v(2) + v(3)});
        }
        if (!s.points.empty()) series.push_back(std::move(s));
    }
    return series;
}

}  // namespace fm
