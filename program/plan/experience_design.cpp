/*
 * Chooses the parameter settings an experiment runs, then, for Morris's screening, turns the table
 * of results into effects and a figure. The texts of a range and of a design are parsed first;
 * points_design then draws the settings from one seeded generator and returns them sorted and
 * without repeats. Its Morris trajectories must be kept by the caller: effets_morris finds the
 * rows of the table again by the settings they hold. The summary it returns is CSV text, which
 * script_morris reads back by column position to write the gnuplot script and data that
 * tracer_morris hands on. Throughout, coordinate j of a setting belongs to axis j and to range j.
 */
#include "program/plan/experience_design.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "colony/parametres.hpp"
#include "program/ecriture/decimal.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/sorties/etiquettes.hpp"
#include "program/sorties/gnuplot.hpp"

namespace fm {

namespace {

// The samples' own generator (splitmix64): the same numbers on every
// machine, and none drawn from the colony's.
struct Tirage {
    std::uint64_t etat;
    // The state moves by a fixed step and the result is mixed from a copy, so a draw depends on
    // the seed and on how many draws came before: adding or reordering draws changes the samples
    // that follow.
    std::uint64_t suivant() {
        std::uint64_t z = (etat += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), n >= 1, without the bias of a plain modulo.
    std::uint64_t sous(std::uint64_t n) {
        // The largest multiple of n that fits; draws from it up are thrown away so that each
        // remainder is equally likely. For n = 10 it ends in 610 where UINT64_MAX ends in 615, and
        // the last six values are redrawn. A zero n would divide by zero.
        const std::uint64_t limite = UINT64_MAX - UINT64_MAX % n;
        for (;;)
            if (const std::uint64_t v = suivant(); v < limite) return v % n;
    }
};

// Both bounds count: 0..10 holds 11 values.
std::int64_t largeur(const Plage& p) { return static_cast<std::int64_t>(p.haut) - p.bas + 1; }

// Level i of p levels over the range, rounded to the nearest whole value.
std::int16_t niveau(const Plage& p, std::int64_t i, std::int64_t niveaux) {
    // Adding half the divisor before the whole division rounds to the nearest, halves upward. Over
    // 0..100 with 4 levels, level 1 is 203 / 6 = 33, level 2 is 403 / 6 = 67 and level 3 is 100.
    // At least 2 levels are needed, or the divisor is zero.
    const std::int64_t w = p.haut - p.bas;
    return static_cast<std::int16_t>(p.bas + (2 * i * w + (niveaux - 1)) / (2 * (niveaux - 1)));
}

// The number that fills a whole cell. An empty cell, text after the number, nan and infinity give
// nothing, which keeps them out of the sums.
std::optional<double> valeur(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* fin = nullptr;
    const double v = std::strtod(s.c_str(), &fin);
    if (fin != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string fixe(double v) {
    char t[48];
    std::snprintf(t, sizeof t, "%.2f", v);
    return t;
}

}  // namespace

std::optional<Plage> lire_plage(std::string_view texte, std::string& erreur) {
    // In x=1..5 the sign is at 1 and the dots at 3, so LOW is the one character between them and
    // HIGH what follows the dots. With no sign the name looked up is the whole text; the positions
    // are checked before the bounds are cut out.
    const std::size_t egal = texte.find('='), points = texte.find("..");
    Plage p;
    p.parametre = parametre_nomme(texte.substr(0, egal));
    if (p.parametre == nullptr || egal == std::string_view::npos || points == std::string_view::npos || points < egal) {
        // The name is blamed when there is an equals sign to end it; otherwise the form of the
        // whole text is.
        erreur = p.parametre == nullptr && egal != std::string_view::npos
                     ? "unknown parameter '" + std::string(texte.substr(0, egal)) + "'"
                     : "--range takes NAME=LOW..HIGH, not '" + std::string(texte) + "'";
        return std::nullopt;
    }
    const DescriptionParametre& d = *p.parametre;
    for (auto [morceau, cible] : {std::pair{texte.substr(egal + 1, points - egal - 1), &p.bas},
                                  std::pair{texte.substr(points + 2), &p.haut}}) {
        // lire_valeur writes the bound through the pointer and returns its complaint, empty when
        // the value is good. The loop stops at the first bad bound, with that message left in
        // erreur.
        erreur = lire_valeur(d, morceau, *cible);
        if (!erreur.empty()) return std::nullopt;
    }
    // Equal bounds are refused too, so a range that is returned holds at least two values.
    if (p.bas >= p.haut) {
        erreur = std::string("--range ") + d.nom + ": LOW must be below HIGH";
        return std::nullopt;
    }
    return p;
}

// echantillon tells which option is being read, --sample or --design: it decides the words
// accepted and the option named in the errors.
std::optional<Design> lire_design(std::string_view texte, bool echantillon, std::string& erreur) {
    Design d;
    const std::size_t deux = texte.find(':');
    const std::string_view sorte = texte.substr(0, deux);
    // grid and oat are compared with the whole text: "oat:3" matches neither and ends as an error.
    // For grid the Design goes back with its defaults.
    if (!echantillon && texte == "grid") return d;
    if (!echantillon && texte == "oat") {
        d.sorte = SorteDesign::oat;
        return d;
    }
    if (echantillon && (sorte == "random" || sorte == "lhs")) d.sorte = sorte == "lhs" ? SorteDesign::hypercube : SorteDesign::hasard;
    else if (!echantillon && sorte == "morris") d.sorte = SorteDesign::morris;
    else {
        erreur = echantillon ? "--sample takes lhs:N or random:N, not '" + std::string(texte) + "'"
                             : "--design takes grid, oat or morris:R, not '" + std::string(texte) + "'";
        return std::nullopt;
    }
    // The missing colon is tested first because npos + 1 wraps round to 0, and the whole text
    // would be read as the number. No number and a number out of range then share one error.
    const auto n = deux == std::string_view::npos ? std::nullopt : entier_decimal(texte.substr(deux + 1), 1, 100000);
    if (!n) {
        erreur = std::string(echantillon ? "--sample " : "--design ") + std::string(sorte) +
                 ":N needs N, a whole number from 1 to 100000";
        return std::nullopt;
    }
    d.nombre = *n;
    return d;
}

namespace {

using Points = std::set<std::vector<std::int16_t>>;

// The default setting, and each value of each axis with the others at their defaults.
void points_oat(const std::vector<AxeParametre>& axes, Points& points) {
    // An axis value equal to the default gives the default setting again, which the set merges.
    // Two axes of three values, each list holding its default, make 1 + 2 + 2 = 5 settings.
    std::vector<std::int16_t> defaut;
    for (const AxeParametre& a : axes) defaut.push_back(a.parametre->defaut);
    points.insert(defaut);
    for (std::size_t j = 0; j < axes.size(); ++j)
        for (const std::int16_t v : axes[j].valeurs) {
            auto p = defaut;
            p[j] = v;
            points.insert(p);
        }
}

// Each range cut in N strata of whole values, each stratum once per
// parameter, in an order of its own; a value drawn within it.
bool points_hypercube(std::int64_t nombre, std::size_t k, const std::vector<Plage>& plages, Tirage& t, Points& points,
                      std::string& erreur) {
    const auto n = static_cast<std::size_t>(nombre);
    // With fewer values than strata some stratum would be empty, and the draw within it would be
    // asked for a number below zero values.
    for (const Plage& p : plages)
        if (largeur(p) < nombre) {
            erreur = "--sample lhs:" + std::to_string(nombre) + ": the range of " + p.parametre->nom + " holds only " +
                     std::to_string(largeur(p)) + " values, fewer than the strata";
            return false;
        }
    std::vector<std::vector<std::int16_t>> colonnes(k);
    for (std::size_t j = 0; j < k; ++j) {
        const Plage& p = plages[j];
        const auto w = static_cast<std::uint64_t>(largeur(p));
        for (std::size_t s = 0; s < n; ++s) {
            // Whole divisions share the values out with sizes that differ by at most one: 10
            // values in 3 strata give [0,3), [3,6) and [6,10).
            const std::uint64_t debut = s * w / n, fin = (s + 1) * w / n;  // [debut, fin) of the values
            colonnes[j].push_back(static_cast<std::int16_t>(p.bas + static_cast<std::int64_t>(debut + t.sous(fin - debut))));
        }
        // Fisher-Yates shuffle, from the last place down to the second. Each column is shuffled
        // apart, otherwise low values of one parameter would always meet low values of the others.
        for (std::size_t s = n; s-- > 1;) std::swap(colonnes[j][s], colonnes[j][t.sous(s + 1)]);
    }
    // Setting s takes place s of each column. The strata do not overlap, so a column never repeats
    // a value and the set keeps N distinct settings.
    for (std::size_t s = 0; s < n; ++s) {
        std::vector<std::int16_t> p(k);
        for (std::size_t j = 0; j < k; ++j) p[j] = colonnes[j][s];
        points.insert(p);
    }
    return true;
}

// N settings, each once: a setting drawn again is drawn anew.
bool points_hasard(std::int64_t nombre, std::size_t k, const std::vector<Plage>& plages, Tirage& t, Points& points,
                   std::string& erreur) {
    // Counted in floating point, as the product of several ranges can pass 64 bits: four ranges of
    // 65536 values already make 2^64.
    double espace = 1;
    for (const Plage& p : plages) espace *= static_cast<double>(largeur(p));
    // Without this test the loop below would never end, since it waits for N distinct settings.
    if (espace < static_cast<double>(nombre)) {
        erreur = "--sample random:" + std::to_string(nombre) + ": the ranges hold fewer settings";
        return false;
    }
    // The size of the set is what counts, so a repeated draw leaves it unchanged and the loop goes
    // on.
    while (points.size() < static_cast<std::size_t>(nombre)) {
        std::vector<std::int16_t> p(k);
        for (std::size_t j = 0; j < k; ++j)
            p[j] = static_cast<std::int16_t>(plages[j].bas + static_cast<std::int64_t>(t.sous(static_cast<std::uint64_t>(largeur(plages[j])))));
        points.insert(p);
    }
    return true;
}

// One of Morris's trajectories: a start drawn on the levels, then each
// parameter in an order drawn moved by half the levels, up or down.
Trajectoire trajectoire_morris(std::size_t k, const std::vector<Plage>& plages, std::int64_t niveaux, Tirage& t) {
    const std::int64_t saut = niveaux / 2;
    Trajectoire tr;
    // The order in which the parameters move, shuffled the same way as a hypercube column.
    std::vector<std::size_t> ordre(k);
    for (std::size_t j = 0; j < k; ++j) ordre[j] = j;
    for (std::size_t j = k; j-- > 1;) std::swap(ordre[j], ordre[t.sous(j + 1)]);
    std::vector<std::int64_t> depart(k), arrivee(k);
    for (std::size_t j = 0; j < k; ++j) {
        // Drawing b below niveaux - saut keeps both ends on the levels. With 4 levels the jump is
        // 2 and b is 0 or 1, so a parameter goes between 0 and 2 or between 1 and 3, in the
        // direction drawn next.
        const auto b = static_cast<std::int64_t>(t.sous(static_cast<std::uint64_t>(niveaux - saut)));
        const bool monte = t.sous(2) == 0;
        depart[j] = monte ? b : b + saut;
        arrivee[j] = monte ? b + saut : b;
    }
    std::vector<std::int16_t> p(k);
    for (std::size_t j = 0; j < k; ++j) p[j] = niveau(plages[j], depart[j], niveaux);
    tr.points.push_back(p);
    // p carries over from one step to the next, so neighbouring points differ in one parameter.
    // The result has k + 1 points and k moves: move m goes from points[m] to points[m + 1], which
    // effets_morris counts on.
    for (const std::size_t j : ordre) {
        p[j] = niveau(plages[j], arrivee[j], niveaux);
        tr.points.push_back(p);
        tr.bouge.push_back(j);
        tr.sens.push_back(arrivee[j] > depart[j] ? 1 : -1);
    }
    return tr;
}

// Checks the levels and the ranges before anything is drawn, so a failure adds neither a point nor
// a trajectory.
bool points_morris(std::int64_t nombre, std::size_t k, const std::vector<Plage>& plages, std::int64_t niveaux, Tirage& t,
                   std::vector<Trajectoire>* trajectoires, Points& points, std::string& erreur) {
    // An even count lets the jump be exactly half the levels; from 2 up, the divisor in niveau is
    // not zero either.
    if (niveaux < 2 || niveaux % 2 != 0) {
        erreur = "--levels must be even, from 2";
        return false;
    }
    // With at least as many values as levels, the rounded levels stay distinct and a move really
    // changes the setting: 0..3 is the narrowest span for 4 levels.
    for (const Plage& p : plages)
        if (p.haut - p.bas < niveaux - 1) {
            erreur = std::string("--range ") + p.parametre->nom + ": fewer values than --levels";
            return false;
        }
    for (std::int64_t r = 0; r < nombre; ++r) {
        Trajectoire tr = trajectoire_morris(k, plages, niveaux, t);
        // Trajectories may cross: a shared setting is kept once in the set, while each trajectory
        // keeps its full path. A null trajectoires means the paths are not wanted.
        for (const auto& q : tr.points) points.insert(q);
        if (trajectoires != nullptr) trajectoires->push_back(std::move(tr));
    }
    return true;
}

}  // namespace

// plages must have an entry for each axis, in the same order, for the three designs that draw. The
// same arguments give the same settings, as the generator starts afresh from graine. The grid
// returns an empty list, which is not an error; an error is nullopt.
std::optional<std::vector<std::vector<std::int16_t>>> points_design(
    const Design& d, const std::vector<AxeParametre>& axes, const std::vector<Plage>& plages, std::uint64_t graine,
    std::int64_t niveaux, std::vector<Trajectoire>* trajectoires, std::string& erreur) {
    Points points;
    Tirage t{graine};
    bool ok = true;
    switch (d.sorte) {
        case SorteDesign::grille: break;
        case SorteDesign::oat: points_oat(axes, points); break;
        case SorteDesign::hypercube: ok = points_hypercube(d.nombre, axes.size(), plages, t, points, erreur); break;
        case SorteDesign::hasard: ok = points_hasard(d.nombre, axes.size(), plages, t, points, erreur); break;
        case SorteDesign::morris: ok = points_morris(d.nombre, axes.size(), plages, niveaux, t, trajectoires, points, erreur); break;
    }
    if (!ok) return std::nullopt;
    return std::vector<std::vector<std::int16_t>>(points.begin(), points.end());
}

std::string effets_morris(const std::string& table, const std::vector<AxeParametre>& axes,
                          const std::vector<Trajectoire>& trajectoires, std::int64_t niveaux) {
    std::istringstream flux(table);
    std::string ligne;
    std::getline(flux, ligne);
    const auto colonnes = *champs_csv(ligne);
    // Finds a column by its name in the header. A name that is not there gives the index past the
    // last column, so the table must have "end", "cycle" and a column for each axis.
    const auto colonne = [&](const std::string& nom) {
        return static_cast<std::size_t>(std::find(colonnes.begin(), colonnes.end(), nom) - colonnes.begin());
    };
    const std::size_t fin = colonne("end"), cycle = colonne("cycle");
    std::vector<std::size_t> places;
    for (const AxeParametre& a : axes) places.push_back(colonne(colonne_parametre(*a.parametre)));
    std::vector<std::size_t> figures;
    // The figures are the columns to the right of "cycle", whatever their names, but for the two
    // that are no measure.
    for (std::size_t c = cycle + 1; c < colonnes.size(); ++c)
        if (colonnes[c] != "message" && colonnes[c] != "seconds") figures.push_back(c);
    const auto temps = [&](std::size_t c) {
        const std::string& n = colonnes[c];
        return n.size() > 6 && n.compare(n.size() - 6, 6, "_cycle") == 0;
    };
    // The figure's sum and count over the seeds, by setting.
    std::map<std::vector<std::int16_t>, std::vector<std::pair<double, int>>> moyennes;
    while (std::getline(flux, ligne)) {
        // Rows that cannot be split, are short or long, or ended in an error or a crash count for
        // nothing; a setting left with no row at all loses the effects that touch it.
        const auto champs = champs_csv(ligne);
        if (!champs || champs->size() != colonnes.size() || (*champs)[fin] == "error" || (*champs)[fin] == "crash")
            continue;
        std::vector<std::int16_t> p;
        bool lu = true;
        for (std::size_t j = 0; j < axes.size(); ++j) {
            std::int16_t v = 0;
            // Values are read back as the same int16 numbers the trajectories hold, so that the
            // vector serves as an exact key. After a first failure the rest is not read, and the
            // row is dropped.
            lu = lu && lire_valeur(*axes[j].parametre, (*champs)[places[j]], v).empty();
            p.push_back(v);
        }
        if (!lu) continue;
        auto& m = moyennes[p];
        // Makes the sums at the setting's first row and changes nothing at the later ones.
        m.resize(figures.size());
        for (std::size_t f = 0; f < figures.size(); ++f) {
            auto v = valeur((*champs)[figures[f]]);
            // A figure ending in "_cycle" with no number in its cell takes its row's cycle: a run
            // that stopped at 5000 counts as 5000 instead of dropping out of the mean. Other
            // figures are left out of the count.
            if (!v && temps(figures[f])) v = valeur((*champs)[cycle]);
            if (v) m[f].first += *v, m[f].second += 1;
        }
    }
    // The jump as a share of the range: 2 / 3 with 4 levels. Effects are thus changes per full
    // range, comparable between parameters of different widths.
    const double delta = static_cast<double>(niveaux / 2) / static_cast<double>(niveaux - 1);
    std::string sortie = "parameter,figure,effects,mu_star,mu,sigma\n";
    for (std::size_t j = 0; j < axes.size(); ++j)
        for (std::size_t f = 0; f < figures.size(); ++f) {
            std::vector<double> effets;
            for (const Trajectoire& tr : trajectoires)
                for (std::size_t m = 0; m < tr.bouge.size(); ++m) {
                    if (tr.bouge[m] != j) continue;
                    const auto a = moyennes.find(tr.points[m]), b = moyennes.find(tr.points[m + 1]);
                    // Both ends of the move need a mean for this figure; otherwise the effect is
                    // left out, and the count in the summary tells how many remain.
                    if (a == moyennes.end() || b == moyennes.end() || a->second[f].second == 0 || b->second[f].second == 0)
                        continue;
                    const double ya = a->second[f].first / a->second[f].second;
                    const double yb = b->second[f].first / b->second[f].second;
                    // The sign of the move is divided out: going down from a mean of 120 to one of
                    // 100 with 4 levels gives -20 / (-2/3) = 30, a figure that grows with the
                    // parameter.
                    effets.push_back((yb - ya) / (tr.sens[m] * delta));
                }
            // Effects of 30 and -30 give mu 0 but mu* 30, as the signs cancel in the first alone.
            // Sigma is the sample deviation, divided by n - 1: here the root of 1800, 42.43.
            double mu = 0, etoile = 0, sigma = 0;
            for (const double e : effets) mu += e, etoile += std::fabs(e);
            const double n = static_cast<double>(effets.size());
            if (!effets.empty()) mu /= n, etoile /= n;
            for (const double e : effets) sigma += (e - mu) * (e - mu);
            // What cannot be computed is an empty cell, not a zero: the means without an effect,
            // sigma with fewer than two. script_morris skips such rows.
            sortie += std::string(axes[j].parametre->nom) + ',' + colonnes[figures[f]] + ',' +
                      std::to_string(effets.size()) + ',' + (effets.empty() ? "" : fixe(etoile)) + ',' +
                      (effets.empty() ? "" : fixe(mu)) + ',' + (effets.size() > 1 ? fixe(std::sqrt(sigma / (n - 1))) : "") +
                      '\n';
        }
    return sortie;
}

namespace {

// Morris's figure: 900 wide, a panel of 420 per figure, each plot within
// fixed margins so that a value's place on the canvas is known; the names
// set there. The PDF's panel is 4 in (288 points for 420), a little taller
// for its font than its 9 in width: the names' font is reckoned that much larger.
constexpr double LARGEUR_MORRIS = 900, PANNEAU_MORRIS = 420;
// Margins in canvas units; MORRIS_TITRE is taken from the top panel alone, for the title over the
// whole figure.
constexpr double MORRIS_GAUCHE = 80, MORRIS_DROITE = 30, MORRIS_HAUT = 45, MORRIS_BAS = 55, MORRIS_TITRE = 30;
// 420 units for 288 points is 1.458 a point upward, 900 for 648 is 1.389 across; their ratio,
// 1.05, makes the 9-point font 9.45.
constexpr double POINTS_NOM = 9 * (PANNEAU_MORRIS / 288) / (LARGEUR_MORRIS / 648);

struct EffetParametre {
    double etoile, sigma;
    std::string nom;
};

std::string chiffres_morris(double v) {
    char t[48];
    std::snprintf(t, sizeof t, "%.6g", v);
    return t;
}

// A panel: its margins and range, its parameters' names where none lies on
// another (those left out for room said in its title), the points.
std::string panneau_morris(const std::string& dat, const std::string& titre, const std::vector<EffetParametre>& effets,
                           std::size_t i, double hauteur) {
    // The axes go 30% past the largest value, which leaves room for names: a largest mu* of 50
    // gives an axis to 65. When the values are all zero the axis ends at 1, as a range of no width
    // cannot be drawn.
    double xmax = 0, ymax = 0;
    for (const EffetParametre& e : effets) xmax = std::max(xmax, e.etoile), ymax = std::max(ymax, e.sigma);
    xmax = xmax > 0 ? xmax * 1.3 : 1;
    ymax = ymax > 0 ? ymax * 1.3 : 1;
    // Heights are measured from the bottom, so panel 0 is the top one. With two panels, 840 high,
    // it goes from 475 to 765 and the second from 55 to 375.
    const double haut = hauteur - PANNEAU_MORRIS * static_cast<double>(i) - MORRIS_HAUT - (i == 0 ? MORRIS_TITRE : 0);
    const Boite cadre{MORRIS_GAUCHE, hauteur - PANNEAU_MORRIS * static_cast<double>(i + 1) + MORRIS_BAS,
                      LARGEUR_MORRIS - MORRIS_DROITE, haut};
    // Screen positions are fractions of the canvas, hence the divisions. The labels of the panel
    // before are cleared, as they would otherwise be drawn again on this one.
    std::string s = "set lmargin at screen " + chiffres_morris(cadre.gauche / LARGEUR_MORRIS) +
                    "\nset rmargin at screen " + chiffres_morris(cadre.droite / LARGEUR_MORRIS) +
                    "\nset tmargin at screen " + chiffres_morris(cadre.haut / hauteur) + "\nset bmargin at screen " +
                    chiffres_morris(cadre.bas / hauteur) + "\nset xrange [0:" + chiffres_morris(xmax) +
                    "]\nset yrange [0:" + chiffres_morris(ymax) + "]\nunset label\n";
    std::vector<Boite> prises;
    std::size_t sans_place = 0, n = 0;
    for (const EffetParametre& e : effets) {
        // Where gnuplot will put the point, reckoned from the fixed margins and the range set
        // above; a value of 0 falls on the frame's left edge.
        const double x = cadre.gauche + std::strtod(chiffres_morris(e.etoile).c_str(), nullptr) / xmax * (cadre.droite - cadre.gauche);
        const double y = cadre.bas + std::strtod(chiffres_morris(e.sigma).c_str(), nullptr) / ymax * (cadre.haut - cadre.bas);
        const auto b = placer_etiquette(x, y, e.nom.size(), POINTS_NOM, cadre, prises);
        if (!b) {
            ++sans_place;
            continue;
        }
        // The label is centred on its box, so the middle of the box is given. Labels are numbered
        // without gaps, the names left out not counting.
        s += "set label " + std::to_string(++n) + " '" + e.nom + "' at screen " +
             chiffres_morris((b->gauche + b->droite) / 2 / LARGEUR_MORRIS) + "," +
             chiffres_morris((b->bas + b->haut) / 2 / hauteur) + " center front font ',9' tc rgb '#000000'\n";
    }
    return s + "set title '" + titre +
           (sans_place ? " (" + std::to_string(sans_place) + " names left out for room: the summary has them)" : std::string()) +
           "'\nplot '" + dat + "' using 1:2 with points pt 7 ps 1.2 lc rgb '#0072B2'\n";
}

}  // namespace

// Builds the script and its data files as text and runs nothing. effets must have the columns
// effets_morris writes: 0 is the parameter, 1 the figure, 3 mu* and 5 sigma.
ScriptMorris script_morris(const std::string& chemin, const std::string& effets) {
    // One panel per time-to-threshold figure: each parameter a point, named.
    std::istringstream flux(effets);
    std::string ligne;
    std::getline(flux, ligne);
    std::map<std::string, std::string> donnees;
    std::map<std::string, std::vector<EffetParametre>> par_figure;
    // Figures in the order they first appear, which sets the order of the panels; the maps alone
    // would give them sorted by name.
    std::vector<std::string> ordre;
    while (std::getline(flux, ligne)) {
        const auto c = *champs_csv(ligne);
        if (c.size() < 6 || c[1].size() < 7 || c[1].compare(c[1].size() - 6, 6, "_cycle") != 0 || c[3].empty() ||
            c[5].empty())
            continue;
        if (!donnees.count(c[1])) ordre.push_back(c[1]);
        donnees[c[1]] += c[3] + " " + c[5] + " " + c[0] + "\n";
        par_figure[c[1]].push_back({std::strtod(c[3].c_str(), nullptr), std::strtod(c[5].c_str(), nullptr), c[0]});
    }
    // The end of the path picks the format, in lower case as written here; other endings give a
    // PNG.
    const std::string terminal = chemin.size() > 4 && chemin.compare(chemin.size() - 4, 4, ".svg") == 0
                                     ? "svg size 900,"
                                 : chemin.size() > 4 && chemin.compare(chemin.size() - 4, 4, ".pdf") == 0
                                     ? "pdfcairo size 9in,"
                                     : "pngcairo size 900,";
    const bool pdf = terminal.rfind("pdf", 0) == 0;
    // At least one panel, so that the canvas has a height even with no figure to draw.
    const int panneaux = std::max<int>(1, static_cast<int>(ordre.size()));
    ScriptMorris m;
    // Three panels are 12 inches high in PDF, 1260 units otherwise. The output name must stay the
    // one tracer_morris passes to tracer_gnuplot.
    std::string s = "set terminal " + terminal + (pdf ? std::to_string(4 * panneaux) + "in" : std::to_string(420 * panneaux)) +
                    " font 'sans,10' background '#ffffff'\nset termoption noenhanced\nset output 'morris.out'\n"
                    "set multiplot title \"Morris screening: mean size of the elementary effects against their spread\"\n"
                    "set xlabel 'mu* (mean |effect|, cycles per range)'\nset ylabel 'sigma (spread of the effects)'\n"
                    "set grid\nset key off\n";
    for (std::size_t i = 0; i < ordre.size(); ++i) {
        // The name in the plot command must be the one the data is filed under: m0.dat, m1.dat and
        // so on.
        const std::string dat = "m" + std::to_string(i) + ".dat";
        m.fichiers.push_back({dat, donnees[ordre[i]]});
        s += panneau_morris(dat, ordre[i], par_figure[ordre[i]], i, PANNEAU_MORRIS * panneaux);
    }
    // With nothing to plot, the ranges are set by hand because gnuplot cannot find them from NaN;
    // the picture then says why it is empty.
    if (ordre.empty()) s += "set xrange [0:1]\nset yrange [0:1]\nset title 'no time-to-threshold figure'\nplot NaN notitle\n";
    m.script = s + "unset multiplot\n";
    return m;
}

// chemin serves twice: its ending chooses the terminal in the script, and tracer_gnuplot receives
// it with the files. The result and erreur are those of tracer_gnuplot.
bool tracer_morris(const std::string& chemin, const std::string& effets, std::string& erreur) {
    const ScriptMorris m = script_morris(chemin, effets);
    return tracer_gnuplot(chemin, m.fichiers, m.script, "morris.out", erreur);
}

}  // namespace fm
