#include "program/experience/experience_trace.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "colony/parametres.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/sorties/etiquettes.hpp"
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

// One point of a setting's line: x, the median (a lower bound when `borne`),
// the quartiles, the runs that never got there, and the runs.
struct PointSeuil {
    double x, mediane, q1, q3;
    bool borne;
    long long jamais, n;
};

// One threshold's points: a list per line, a point per x value.
std::vector<std::vector<PointSeuil>> points_seuil(const std::vector<std::vector<std::string>>& rangees,
                                                  const Colonnes& c, std::size_t x, std::size_t seuil,
                                                  const std::vector<std::size_t>& autres, const Lignes& l) {
    std::vector<std::vector<PointSeuil>> lignes;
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
        auto& points = lignes.emplace_back();
        for (const auto& [vx, v] : par_x) {
            if (v.first.empty()) continue;
            const Statistique st = resumer_valeurs(v.first, v.second);
            const auto [m, m_borne] = borne(st.mediane);
            points.push_back({vx, m, borne(st.q1).first, borne(st.q3).first, m_borne, st.jamais, st.n});
        }
    }
    return lignes;
}

// Their data file: a block per line, a row per point: x, median, first and
// third quartiles, whether the median is a lower bound, the runs that never
// got there and the runs.
std::string donnees_seuil(const std::vector<std::vector<PointSeuil>>& lignes) {
    std::string d;
    for (const auto& points : lignes) {
        for (const PointSeuil& p : points)
            d += chiffres(p.x) + ' ' + chiffres(p.mediane) + ' ' + chiffres(p.q1) + ' ' + chiffres(p.q3) + ' ' +
                 (p.borne ? "1 " : "0 ") + std::to_string(p.jamais) + ' ' + std::to_string(p.n) + '\n';
        d += "\n\n";
    }
    return d;
}

// The figure's page: 1000 wide, a title, then a panel per threshold, each
// a plot within fixed margins so that a value's place on the canvas is known
// (the labels are set there).
constexpr int LARGEUR_PAGE = 1000, TITRE_PAGE = 80, PANNEAU = 330;
constexpr double MARGE_GAUCHE = 80, MARGE_HAUT = 40, MARGE_BAS = 55;
constexpr double POINTS_ETIQUETTE = 8;  // the labels' font

// The x axis of the figure: the column, the columns of the other lines,
// the range and its scale.
struct AxeX {
    std::size_t x = 0;
    std::string nom;
    std::vector<std::size_t> autres;
    double bas = 0, haut = 1;
    bool log_x = false, log_y = false, interrupteur = false;
};

// The rows of as many fields as the header.
std::vector<std::vector<std::string>> rangees_entieres(const std::vector<std::string>& entete,
                                                       const std::vector<std::vector<std::string>>& toutes) {
    std::vector<std::vector<std::string>> rangees;
    for (const auto& r : toutes)
        if (r.size() == entete.size()) rangees.push_back(r);
    return rangees;
}

// The varied columns of the setting, the one on the x axis (--plot-x, or
// ants, or the first varied) and its range: within what the column can hold,
// log by default when x spans more than a factor of 10.
std::optional<AxeX> axe_x(const std::vector<std::string>& entete, const std::vector<std::vector<std::string>>& rangees,
                          const Colonnes& c, const ReglagesTrace& reglages, std::string& erreur) {
    std::vector<std::size_t> variees;
    for (const std::size_t k : c.reglage) {
        for (const auto& r : rangees)
            if (r[k] != rangees.front()[k]) {
                variees.push_back(k);
                break;
            }
    }
    AxeX a;
    // --plot-x names a parameter as --set does, whatever its column's name.
    const DescriptionParametre* px = reglages.x ? parametre_nomme(*reglages.x) : nullptr;
    a.nom = px != nullptr ? colonne_parametre(*px) : reglages.x.value_or(
        std::find(variees.begin(), variees.end(), 0) != variees.end() || variees.empty() ? "ants" : entete[variees[0]]);
    const auto ix = std::find(c.reglage.begin(), c.reglage.end(),
                              static_cast<std::size_t>(std::find(entete.begin(), entete.end(), a.nom) - entete.begin()));
    if (ix == c.reglage.end()) {
        erreur = "the table has no column " + a.nom + " of the runs' settings";
        return std::nullopt;
    }
    a.x = *ix;
    for (const std::size_t k : variees)
        if (k != a.x) a.autres.push_back(k);
    double xmin = INFINITY, xmax = -INFINITY;
    for (const auto& r : rangees)
        if (const auto v = nombre(r[a.x])) xmin = std::min(xmin, *v), xmax = std::max(xmax, *v);
    if (!(xmin <= xmax)) {
        erreur = "the column " + a.nom + " holds no number";
        return std::nullopt;
    }
    const std::string log = reglages.log.value_or(xmin > 0 && xmax > 10 * xmin ? "x" : "none");
    a.log_x = log.find('x') != std::string::npos;
    a.log_y = log.find('y') != std::string::npos;
    const DescriptionParametre* d = parametre_de_colonne(a.nom);
    a.interrupteur = d != nullptr && d->interrupteur;
    if (a.interrupteur) {
        a.bas = -0.5, a.haut = 1.5;
        return a;
    }
    // None past the x values: the axis stays within what the column can hold.
    const double marge = a.log_x ? 0 : 0.03 * (xmax - xmin);
    a.bas = xmin - marge, a.haut = xmax + marge;
    if (d != nullptr) {
        a.bas = std::max(a.bas, static_cast<double>(d->min));
        a.haut = std::min(a.haut, static_cast<double>(d->max));
    } else if (a.nom == "ants") {
        a.bas = std::max(a.bas, 1.0);
        a.haut = std::min(a.haut, 999.0);
    }
    if (a.log_x) a.bas /= 1.05, a.haut *= 1.05;
    if (!(a.bas < a.haut)) a.bas -= 0.5, a.haut += 0.5;
    return a;
}

// Where a panel's plot lies on the canvas (y going up), the panels from the top.
Boite cadre_panneau(std::size_t t, int hauteur, double droite) {
    const double haut = hauteur - TITRE_PAGE - PANNEAU * static_cast<double>(t) - MARGE_HAUT;
    return {MARGE_GAUCHE, haut - (PANNEAU - MARGE_HAUT - MARGE_BAS), droite, haut};
}

// A value's place along an axis running from `bas` to `haut` over [de, a].
double place(double v, double bas, double haut, bool log, double de, double a) {
    const double f = log ? (std::log(v) - std::log(bas)) / (std::log(haut) - std::log(bas)) : (v - bas) / (haut - bas);
    return de + f * (a - de);
}

// The y range of a panel: from 0 (or below the least value on a log axis)
// to a fifth more than the highest point, room for the labels above it.
std::pair<double, double> plage_y(const std::vector<std::vector<PointSeuil>>& lignes, bool log) {
    double bas = INFINITY, haut = 0;
    for (const auto& points : lignes)
        for (const PointSeuil& p : points)
            for (const double v : {p.mediane, p.q1, p.q3})
                if (v > 0) bas = std::min(bas, v), haut = std::max(haut, v);
    if (!(haut > 0)) return {log ? 1 : 0, log ? 10 : 1};
    if (log) return {bas / 1.5, haut * std::pow(haut / bas * 1.5, 0.25) * 1.2};
    return {0, haut * 1.25};
}

// The panel of one threshold: its range, its `k/n never` labels set where
// none lies on another (those that find no room said in its title), and the plot.
std::string panneau_seuil(const std::string& dat, const std::string& titre, const std::vector<std::vector<PointSeuil>>& lignes,
                          const Lignes& l, const AxeX& a, const Boite& cadre, int hauteur, bool bandes) {
    const auto [ybas, yhaut] = plage_y(lignes, a.log_y);
    const auto ecran = [&](double v, double total) { return chiffres(v / total); };
    std::string s = "set lmargin at screen " + ecran(cadre.gauche, LARGEUR_PAGE) + "\nset rmargin at screen " +
                    ecran(cadre.droite, LARGEUR_PAGE) + "\nset tmargin at screen " + ecran(cadre.haut, hauteur) +
                    "\nset bmargin at screen " + ecran(cadre.bas, hauteur) + "\nset yrange [" + chiffres(ybas) + ":" +
                    chiffres(yhaut) + "]\nunset label\n";
    std::vector<Boite> prises;
    std::size_t sans_place = 0, n = 0;
    for (std::size_t i = 0; i < lignes.size(); ++i)
        for (const PointSeuil& p : lignes[i]) {
            if (p.jamais == 0) continue;
            // Where gnuplot puts the point, from the values it reads.
            const double x = std::strtod(chiffres(p.x).c_str(), nullptr), y = std::strtod(chiffres(p.mediane).c_str(), nullptr);
            const std::string texte = std::to_string(p.jamais) + "/" + std::to_string(p.n) + " never";
            const auto b = placer_etiquette(place(x, a.bas, a.haut, a.log_x, cadre.gauche, cadre.droite),
                                            place(y, ybas, yhaut, a.log_y, cadre.bas, cadre.haut), texte.size(),
                                            POINTS_ETIQUETTE, cadre, prises);
            if (!b) {
                ++sans_place;
                continue;
            }
            s += "set label " + std::to_string(++n) + " '" + texte + "' at screen " +
                 ecran((b->gauche + b->droite) / 2, LARGEUR_PAGE) + "," + ecran((b->bas + b->haut) / 2, hauteur) +
                 " center front font '," + chiffres(POINTS_ETIQUETTE) + "' tc rgb '" + couleur(i) + "'\n";
        }
    s += "set title '" + titre + (sans_place ? " (" + std::to_string(sans_place) + " k/n never labels left out for room: "
                                               "the summary has them)" : std::string()) + "'\n";
    std::string p = "plot ";
    for (std::size_t i = 0; i < l.cles.size(); ++i) {
        const std::string ci = "lc rgb '" + std::string(couleur(i)) + "'";
        const std::string idx = "'" + dat + "' index " + std::to_string(i);
        if (i) p += ", \\\n     ";
        if (bandes)
            p += idx + " using 1:3:4 with filledcurves " + ci + " fs transparent solid 0.15 noborder notitle, \\\n     ";
        p += idx + " using 1:2 with linespoints lw 2 " + style(i) + " " + ci + " title '" + sur(l.titres[i]) +
             "', \\\n     " + idx + " using 1:($5 > 0 ? $2 : NaN) with points pt 8 ps 2 " + ci + " notitle";
    }
    return s + p + "\n";
}

// The room the key takes at the right of the panels: its longest title.
double droite_des_panneaux(const Lignes& l) {
    std::size_t plus_long = 0;
    for (const std::string& t : l.titres) plus_long = std::max(plus_long, t.size());
    const Boite b = boite_texte(0, 0, plus_long, 10);
    return LARGEUR_PAGE - std::min(400.0, 90 + (b.droite - b.gauche));
}

}  // namespace

std::optional<ScriptTrace> script_experience(const std::string& chemin, const std::vector<std::string>& entete,
                                             const std::vector<std::vector<std::string>>& toutes,
                                             const ReglagesTrace& reglages, std::string& erreur) {
    const auto c = colonnes_de(entete, erreur);
    if (!c) return std::nullopt;
    const auto rangees = rangees_entieres(entete, toutes);
    const auto a = axe_x(entete, rangees, *c, reglages, erreur);
    if (!a) return std::nullopt;
    const Lignes l = lignes_de(entete, rangees, a->autres);
    ScriptTrace t;
    const std::size_t panneaux = std::max<std::size_t>(1, c->seuils.size());
    const int hauteur = TITRE_PAGE + PANNEAU * static_cast<int>(panneaux);
    std::string s = terminal(chemin, LARGEUR_PAGE, hauteur, t.image);
    s += "set grid\nset key outside right top\n";
    s += "set xrange [" + chiffres(a->bas) + ":" + chiffres(a->haut) + "]\n";
    if (a->log_x) s += "set logscale x\n";
    if (a->log_y) s += "set logscale y\n";
    if (a->interrupteur) s += "set xtics ('off' 0, 'on' 1)\n";
    s += "set xlabel '" + sur(unite(a->nom)) + "'\nset ylabel 'cycles'\n";
    const bool bandes = l.cles.size() <= BANDES_MAX;
    s += "set multiplot title " +
         titre_replie(std::to_string(rangees.size()) + " runs: median (line)" +
                      (bandes ? ", quartiles (band)" : " (quartiles left out: more than 4 settings)") +
                      ", k/n never: of n runs, k never got there (their last cycle counted; an open triangle: the "
                      "median is more than that)") + "\n";
    const double droite = droite_des_panneaux(l);
    for (std::size_t k = 0; k < c->seuils.size(); ++k) {
        const std::string dat = "seuil" + std::to_string(k) + ".dat";
        const auto lignes = points_seuil(rangees, *c, a->x, c->seuils[k], a->autres, l);
        t.fichiers.push_back({dat, donnees_seuil(lignes)});
        s += panneau_seuil(dat, "cycles until " + pourcent(entete[c->seuils[k]]) + " % of the start food is gone",
                           lignes, l, *a, cadre_panneau(k, hauteur, droite), hauteur, bandes);
    }
    if (c->seuils.empty()) s += "set title 'no threshold column'\nplot NaN notitle\n";
    t.script = s + "unset multiplot\n";
    return t;
}

bool tracer_experience(const std::string& chemin, const std::vector<std::string>& entete,
                       const std::vector<std::vector<std::string>>& toutes, const ReglagesTrace& reglages,
                       std::string& erreur) {
    const auto t = script_experience(chemin, entete, toutes, reglages, erreur);
    if (!t) {
        erreur = "cannot draw " + chemin + ": " + erreur;
        return false;
    }
    return tracer_gnuplot(chemin, t->fichiers, t->script, t->image, erreur);
}

ScriptTrace script_nourriture(const std::string& chemin, const std::vector<SerieNourriture>& series, bool part) {
    // A run whose start food is not known has no share of it.
    const auto gardee = [part](const SerieNourriture& s) { return !part || s.depart > 0; };
    std::vector<std::string> reglages;
    for (const SerieNourriture& s : series)
        if (gardee(s) && std::find(reglages.begin(), reglages.end(), s.reglage) == reglages.end())
            reglages.push_back(s.reglage);
    std::string d;
    for (const std::string& r : reglages) {
        std::map<std::int64_t, std::vector<double>> par_cycle;
        for (const SerieNourriture& s : series)
            if (s.reglage == r && gardee(s))
                for (const auto& [cycle, reste] : s.points)
                    par_cycle[cycle].push_back(part ? 100.0 * static_cast<double>(reste) / static_cast<double>(s.depart)
                                                    : static_cast<double>(reste));
        for (const auto& [cycle, v] : par_cycle) {
            const Statistique st = resumer_valeurs(v, {});
            d += std::to_string(cycle) + ' ' + chiffres(borne(st.mediane).first) + ' ' +
                 chiffres(borne(st.q1).first) + ' ' + chiffres(borne(st.q3).first) + ' ' + std::to_string(st.n) + '\n';
        }
        d += "\n\n";
    }
    ScriptTrace t;
    t.fichiers = {{"nourriture.dat", d}};
    std::string s = terminal(chemin, 1000, 600, t.image);
    // A little room above the start food, so that a line that never falls stays off the frame.
    const bool bandes = reglages.size() <= BANDES_MAX;
    s += std::string("set grid\nset key outside right top\nset yrange [0:*]\nset xrange [0:*]\nset offsets 0, 0, graph 0.06, 0\n"
                     "set xlabel 'cycle'\nset ylabel ") + (part ? "'food left (% of the start food)'\n" : "'food left (pixels)'\n") +
         "set title " + titre_replie(std::string(part ? "food left over the cycles, as a percent of each run's start food: the median "
                                                        "of the runs of each setting (line)"
                                                      : "food left over the cycles: the median of the runs of each setting (line)") +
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
    // No run to draw: an empty frame, which gnuplot cannot scale by itself.
    t.script = s + (reglages.empty() ? std::string("set xrange [0:1]\nset yrange [0:1]\nplot NaN notitle") : p) + "\n";
    return t;
}

bool tracer_nourriture(const std::string& chemin, const std::vector<SerieNourriture>& series, bool part,
                       std::string& erreur) {
    const ScriptTrace t = script_nourriture(chemin, series, part);
    return tracer_gnuplot(chemin, t.fichiers, t.script, t.image, erreur);
}

std::vector<std::int64_t> nourriture_depart(const std::string& entete, const std::vector<std::string>& lignes) {
    const auto colonnes = champs_csv(std::string_view(entete).substr(0, entete.empty() ? 0 : entete.size() - 1));
    std::vector<std::int64_t> departs(lignes.size(), 0);
    if (!colonnes) return departs;
    const auto colonne = [&](const char* nom) {
        return static_cast<std::size_t>(std::find(colonnes->begin(), colonnes->end(), nom) - colonnes->begin());
    };
    const std::size_t depart = colonne("start_food"), mangee = colonne("food_eaten"), reste = colonne("food_left");
    const std::size_t sources[] = {colonne("big_block"), colonne("small_block"), colonne("crumbs")};
    for (std::size_t j = 0; j < lignes.size(); ++j) {
        const std::string& l = lignes[j];
        const auto champs = champs_csv(std::string_view(l).substr(0, l.empty() ? 0 : l.size() - 1));
        if (!champs || champs->size() != colonnes->size()) continue;
        const auto v = [&](std::size_t k) { return k < champs->size() ? nombre((*champs)[k]) : std::nullopt; };
        if (const auto d = v(depart)) {
            departs[j] = static_cast<std::int64_t>(*d);
            continue;
        }
        // Without the start food's column: what was left at the end and what
        // went (the food of a sweep's run only goes).
        std::optional<double> fin = v(reste);
        if (reste == colonnes->size()) {
            const auto a = v(sources[0]), b = v(sources[1]), c = v(sources[2]);
            if (a && b && c) fin = *a + *b + *c;
        }
        if (const auto m = v(mangee); fin && m) departs[j] = static_cast<std::int64_t>(*fin + *m);
    }
    return departs;
}

// --plot-food: each run's food left over the cycles, from its statistics
// file, named by the columns of its setting that vary in the sweep.
std::vector<SerieNourriture> series_nourriture(const std::vector<Course>& courses, const std::string& dossier,
                                               const std::vector<std::int64_t>& departs) {
    const auto reglage = [](const Course& c) {
        std::vector<std::string> r{"ants=" + std::to_string(c.fourmis)};
        for (const Reglage& g : c.reglages)
            r.push_back(std::string(g.parametre->nom) + "=" + texte_valeur(*g.parametre, g.valeur));
        for (const Modification& m : c.changements)
            r.push_back(colonne_changement(m.cycle, m.parametre) + "=" + texte_valeur(*m.parametre, m.valeur));
        if (!c.chemin_monde.empty()) r.push_back("world=" + c.chemin_monde.substr(c.chemin_monde.find_last_of('/') + 1));
        return r;
    };
    std::vector<bool> varie;
    for (const Course& c : courses) {
        const auto r = reglage(c), premier = reglage(courses.front());
        varie.resize(r.size());
        for (std::size_t i = 0; i < r.size(); ++i) varie[i] = varie[i] || r[i] != premier[i];
    }
    std::vector<SerieNourriture> series;
    for (std::size_t j = 0; j < courses.size(); ++j) {
        const Course& c = courses[j];
        SerieNourriture s;
        s.depart = j < departs.size() ? departs[j] : 0;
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
