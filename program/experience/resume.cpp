/*
 * Turns the text of an experiment's table into a summary, one CSV row per setting. The text is cut
 * into lines and checked, and parts under different headers are joined into one table. The rows
 * are then grouped by their fields before `end`, the seed aside, and each figure of a group is
 * reduced to counts and order statistics. A time that a run never reached enters as its last cycle
 * marked censored, and the mark follows it through sorting and interpolation to the ">" in the
 * output. No state is kept between calls.
 */
#include "program/experience/resume.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "colony/parametres.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/rejeu/modele.hpp"

namespace fm {

namespace {

// Whole values as integers, others to the hundredth: quartiles fall on
// quarters, and the same table always gives the same bytes.
std::string nombre(double v) {
    char t[48];
    // Below 1e15 a double still holds whole numbers exactly, so "%.0f" loses nothing: 12 gives
    // "12" and 12.5 gives "12.50".
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(t, sizeof t, "%.0f", v);
    else
        std::snprintf(t, sizeof t, "%.2f", v);
    return t;
}

// Two decimals even for a whole value, unlike nombre: the mean and the deviation go through here,
// so 12 gives "12.00".
std::string fixe(double v) {
    char t[48];
    std::snprintf(t, sizeof t, "%.2f", v);
    return t;
}

// A value of a figure, or the bound that a censored run gives for it. At equal v the censored one
// sorts after, since it stands for something greater: 300, >300, 301.
struct Valeur {
    double v;
    bool censuree;  // more than v
    bool operator<(const Valeur& o) const { return v != o.v ? v < o.v : !censuree && o.censuree; }
};

std::string montrer(const Valeur& x) { return (x.censuree ? ">" : "") + nombre(x.v); }

// The quantile p of the sorted values, interpolated; a lower bound when it
// leans on a censored value.
std::string quantile(const std::vector<Valeur>& x, double p) {
    // x must be sorted and not empty: with no value, size() - 1 would wrap around. For 10, 20, 30,
    // 40 and p = 0.25, h is 0.75, so bas is 0, part is 0.75 and the result 17.50.
    const double h = static_cast<double>(x.size() - 1) * p;
    const std::size_t bas = static_cast<std::size_t>(std::floor(h));
    const double part = h - static_cast<double>(bas);
    // A whole position is an order statistic itself. This also keeps bas + 1 inside the vector, as
    // h reaches the last index only with part at 0.
    if (part == 0) return montrer(x[bas]);
    const Valeur& a = x[bas];
    const Valeur& b = x[bas + 1];
    // One censored end is enough to make the result a bound: 30 and >40 with part at 0.25 give
    // >32.50.
    return montrer({a.v + part * (b.v - a.v), a.censuree || b.censuree});
}

// A field as CSV wants it.
std::string champ(const std::string& s) {
    // No test for a line feed: the fields read come from lines already cut at it.
    if (s.find_first_of(",\"") == std::string::npos) return s;
    std::string t = "\"";
    for (char c : s) t += c == '"' ? std::string("\"\"") : std::string(1, c);
    return t + '"';
}

// The runs counted by how they ended: the summary's name, the table's.
const std::pair<const char*, const char*> FINS[] = {{"cycles", "cycles"}, {"food", "food"}, {"idle", "idle"},
                                                    {"stop", "key"},      {"error", "error"}, {"crash", "crash"}};

// In the order of the pointers that resumer_table walks when it writes a row; the two lists must
// change together.
const char* const STATISTIQUES[] = {"mean", "sd", "min", "q1", "median", "q3", "max", "median_ci_low",
                                    "median_ci_high"};

// A row holds exactly one field per column: lire_table refuses a row of another length and unir
// builds its rows from the columns. The code below relies on it to index a row by a column's rank
// without a check.
struct Table {
    std::vector<std::string> colonnes;
    std::vector<std::vector<std::string>> lignes;
};

// A field a table had no column for (not a parameter's: that one takes the
// parameter's default).
const std::string ABSENT = std::string(1, '\x01');

// Where a column goes among the union's: the run's own, `until`, the
// parameters in the table's order, `world`, other settings; then what the
// runs gave as they first come, the message and the seconds last.
int place_colonne(const std::string& nom, bool reglage) {
    // The numbers returned are bands, not positions: below 1000 the run's own columns and the
    // parameters, 1000 and 1001 the other settings, from 2000 what the runs gave. unir tests
    // against 1000 and 1001, so a parameter's rank plus 10 has to stay below 1000.
    static const char* const COURSE[] = {"ants", "seed", "cycles", "keys", "until"};
    for (int i = 0; i < 5; ++i)
        if (nom == COURSE[i]) return i;
    if (const DescriptionParametre* d = parametre_de_colonne(nom); d != nullptr && reglage)
        return 10 + static_cast<int>(rang_parametre(d));
    if (nom == "world") return 1000;
    if (reglage) return 1001;
    if (nom == "message") return 3000;
    if (nom == "seconds") return 3001;
    return 2000;
}

// The tables one after another, each under its header: one table whose
// columns are the union of theirs, each row's fields where its columns went.
Table unir(const std::vector<Table>& parts) {
    // With the headers ants,seed,cycles,end,cycle and ants,seed,cycles,world,end,cycle,message the
    // places are 0, 1, 2, 2000, 2000, 1000, 3000, so world moves before `end`. A row of the first
    // table then gets an empty world and ABSENT for its message.
    Table t;
    std::vector<std::pair<int, std::string>> places;
    for (const Table& p : parts) {
        const auto fin = std::find(p.colonnes.begin(), p.colonnes.end(), "end");
        for (auto c = p.colonnes.begin(); c != p.colonnes.end(); ++c) {
            const int place = place_colonne(*c, c < fin);
            // The first table to have a column decides its place; later ones add only names not
            // yet seen.
            if (std::none_of(places.begin(), places.end(), [&](const auto& q) { return q.second == *c; }))
                places.emplace_back(place, *c);
        }
    }
    // Stable, so that columns sharing a place stay in the order they first came. `end`, the first
    // result of the first table, thus still comes right after the settings, which the grouping in
    // resumer_table relies on.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& q : places) t.colonnes.push_back(q.second);
    for (const Table& p : parts) {
        if (p.colonnes == t.colonnes) {
            t.lignes.insert(t.lignes.end(), p.lignes.begin(), p.lignes.end());
            continue;
        }
        // For each column of the union, its rank in this part, or the part's column count when it
        // has none. That count is also the length of a row, which is how the comparison with
        // l.size() finds a missing column.
        std::vector<std::size_t> ou;
        for (const std::string& c : t.colonnes)
            ou.push_back(static_cast<std::size_t>(std::find(p.colonnes.begin(), p.colonnes.end(), c) - p.colonnes.begin()));
        for (const auto& l : p.lignes) {
            std::vector<std::string> r;
            for (std::size_t k = 0; k < ou.size(); ++k) {
                // A missing parameter takes its default, so a run from a table without that column
                // can fall in the same setting as one that writes the default out. Other missing
                // settings become empty, and missing results ABSENT.
                if (ou[k] < l.size()) r.push_back(l[ou[k]]);
                else if (const DescriptionParametre* d = parametre_de_colonne(t.colonnes[k]);
                         d != nullptr && places[k].first < 1000)
                    r.push_back(texte_valeur(*d, d->defaut));
                else r.push_back(places[k].first <= 1001 ? std::string() : ABSENT);
            }
            t.lignes.push_back(std::move(r));
        }
    }
    return t;
}

// Reads in one pass: the first line that is not empty is a header, and a later one is a row, a
// repeated header to skip or the header of a new part. Empty lines count in the line numbers of
// the messages but are otherwise passed over. The first fault ends the reading.
std::optional<Table> lire_table(const std::string& texte, std::string& erreur) {
    std::vector<Table> parts(1);
    std::size_t debut = 0, numero = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        // A last line without a line feed is read too; debut then passes the end and the loop
        // stops.
        if (fin == std::string::npos) fin = texte.size();
        std::string ligne = texte.substr(debut, fin - debut);
        debut = fin + 1;
        ++numero;
        if (numero > TABLE_LIGNES_MAX) {
            erreur = "line " + std::to_string(numero) + ": more lines than any table of a sweep";
            return std::nullopt;
        }
        // For a table with CR LF line ends: champs_csv would refuse the bare carriage return.
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (ligne.empty()) continue;
        // A line with n commas has at most n + 1 fields, fewer when some are inside quotes, so
        // this bounds the work before anything is split.
        if (static_cast<std::size_t>(std::count(ligne.begin(), ligne.end(), ',')) >= TABLE_CHAMPS_MAX) {
            erreur = "line " + std::to_string(numero) + ": more fields than any table has";
            return std::nullopt;
        }
        auto champs = champs_csv(ligne);
        if (!champs) {
            erreur = "line " + std::to_string(numero) + ": broken quotes";
            return std::nullopt;
        }
        Table& t = parts.back();
        if (t.colonnes.empty()) {
            t.colonnes = std::move(*champs);
            continue;
        }
        // The parts of a sweep put one after another repeat the header;
        // another table's header (its first column's name where a row has
        // a number) begins a part of other columns.
        if (*champs == t.colonnes) continue;
        if (!champs->empty() && (*champs)[0] == parts.front().colonnes[0]) {
            // The push may move the parts and leave t dangling, so the loop goes on at once and
            // takes parts.back() afresh for the next line.
            parts.push_back({std::move(*champs), {}});
            continue;
        }
        if (champs->size() != t.colonnes.size()) {
            erreur = "line " + std::to_string(numero) + ": " + std::to_string(champs->size()) + " fields where the header has " +
                     std::to_string(t.colonnes.size());
            return std::nullopt;
        }
        t.lignes.push_back(std::move(*champs));
    }
    if (parts.front().colonnes.empty()) {
        erreur = "no header line: not a table of fourmiliere experiment";
        return std::nullopt;
    }
    // unir tells a setting from a result by the place of `end`, so each part must have one.
    for (const Table& p : parts)
        if (std::find(p.colonnes.begin(), p.colonnes.end(), "end") == p.colonnes.end()) {
            erreur = "no end and cycle columns: not a table of fourmiliere experiment";
            return std::nullopt;
        }
    return parts.size() == 1 ? parts.front() : unir(parts);
}

// The whole field must be a finite number: "12x", "nan" and the empty field give nothing. A NaN
// let through would break the order that sorting needs.
std::optional<double> valeur(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* fin = nullptr;
    const double v = std::strtod(s.c_str(), &fin);
    if (fin != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// On failure colonnes and lignes keep what they held. A result column that a part lacks comes out
// as the one character of ABSENT, which differs from an empty field.
bool lire_rangees_union(const std::string& texte, std::vector<std::string>& colonnes,
                        std::vector<std::vector<std::string>>& lignes, std::string& erreur) {
    std::optional<Table> t = lire_table(texte, erreur);
    if (!t) return false;
    colonnes = std::move(t->colonnes);
    lignes = std::move(t->lignes);
    return true;
}

// For n = 6 the first term is 1/64 = 0.0156, within 0.025, so l becomes 1; the next brings the sum
// to 7/64 = 0.109 and ends the loop, which leaves ranks 1 and 6. For n = 5 the first term is
// already 1/32 = 0.031 and l stays 0.
std::size_t rang_intervalle(std::size_t n) {
    // P(B <= k) for B binomial of n and 1/2, term by term in logarithms.
    double terme = -static_cast<double>(n) * std::log(2.0), cumul = 0;
    std::size_t l = 0;
    for (std::size_t k = 0; k < n; ++k) {
        cumul += std::exp(terme);
        if (cumul > 0.025) break;
        l = k + 1;
        // From P(B = k) to P(B = k + 1) the factor is (n - k) / (k + 1). As a plain double the
        // starting 2^-n would underflow to 0 for n much over a thousand, and the sum would never
        // grow.
        terme += std::log(static_cast<double>(n - k) / static_cast<double>(k + 1));
    }
    return l;
}

// censurees may be shorter than valeurs: the values past its end count as exact. With no value at
// all, the counts are 0 and the texts stay empty.
Statistique resumer_valeurs(const std::vector<double>& valeurs, const std::vector<bool>& censurees) {
    Statistique s;
    std::vector<Valeur> x;
    for (std::size_t i = 0; i < valeurs.size(); ++i) x.push_back({valeurs[i], i < censurees.size() && censurees[i]});
    std::sort(x.begin(), x.end());
    s.n = static_cast<long long>(x.size());
    s.jamais = std::count_if(x.begin(), x.end(), [](const Valeur& v) { return v.censuree; });
    if (x.empty()) return s;
    // A censored value is only a lower bound and a mean would take it as exact, so a single one
    // leaves the mean and the deviation empty.
    if (s.jamais == 0) {
        double somme = 0;
        for (const Valeur& v : x) somme += v.v;
        const double moyenne = somme / static_cast<double>(x.size());
        s.moyenne = fixe(moyenne);
        // The deviation divides by n - 1, so a lone value has none.
        if (x.size() > 1) {
            double carres = 0;
            for (const Valeur& v : x) carres += (v.v - moyenne) * (v.v - moyenne);
            s.ecart_type = fixe(std::sqrt(carres / static_cast<double>(x.size() - 1)));
        }
    }
    s.minimum = montrer(x.front());
    s.maximum = montrer(x.back());
    s.q1 = quantile(x, 0.25);
    s.mediane = quantile(x, 0.5);
    s.q3 = quantile(x, 0.75);
    // Ranks count from 1, indices from 0: for 9 values l is 2, which takes x[1] and x[7], the
    // second from each end.
    if (const std::size_t l = rang_intervalle(x.size()); l > 0) {
        s.ic_bas = montrer(x[l - 1]);
        s.ic_haut = montrer(x[x.size() - l]);
    }
    return s;
}

std::optional<std::string> resumer_table(const std::string& texte, std::string& erreur) {
    const std::optional<Table> t = lire_table(texte, erreur);
    if (!t) return std::nullopt;
    const auto colonne = [&](const std::string& nom) {
        return static_cast<std::size_t>(std::find(t->colonnes.begin(), t->colonnes.end(), nom) - t->colonnes.begin());
    };
    const std::size_t fin = colonne("end"), cycle = colonne("cycle");
    if (fin == t->colonnes.size() || cycle == t->colonnes.size()) {
        erreur = "no end and cycle columns: not a table of fourmiliere experiment";
        return std::nullopt;
    }
    // The setting: the run's parameters before `end`, but the seed.
    std::vector<std::size_t> reglage, figures;
    // Without the seed, runs that differ only by it share a setting and are summarised together.
    for (std::size_t c = 0; c < fin; ++c)
        if (t->colonnes[c] != "seed") reglage.push_back(c);
    // The end cycle first, then what the runs gave.
    for (std::size_t c = cycle; c < t->colonnes.size(); ++c)
        if (t->colonnes[c] != "message" && t->colonnes[c] != "seconds") figures.push_back(c);
    // Tells the time-to-threshold columns, such as half_food_cycle; `cycle` itself has no such
    // suffix and is an ordinary figure.
    const auto temps = [&](std::size_t c) {
        const std::string& n = t->colonnes[c];
        return n.size() > 6 && n.compare(n.size() - 6, 6, "_cycle") == 0;
    };
    // The settings in the order they first come.
    std::vector<std::vector<std::string>> ordre;
    // The groups and courses hold pointers into t->lignes, valid to the end because t is const and
    // outlives them.
    std::map<std::vector<std::string>, std::vector<const std::vector<std::string>*>> lignes;
    // A run is its parameters, the seed included: given twice (the same
    // table twice, parts that overlap) it counts once, and twice with other
    // figures it is no table of runs, as --merge says.
    std::map<std::vector<std::string>, const std::vector<std::string>*> courses;
    for (const auto& l : t->lignes) {
        const std::vector<std::string> course(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(fin));
        // emplace keeps the first row of a run, and a repeat is compared with that one.
        const auto [deja, nouvelle] = courses.emplace(course, &l);
        if (!nouvelle) {
            if (*deja->second == l) continue;
            std::string dite;
            for (std::size_t c = 0; c < fin; ++c)
                if (t->colonnes[c] == "ants" || t->colonnes[c] == "seed")
                    dite += (dite.empty() ? "" : ", ") + t->colonnes[c] + " " + l[c];
            erreur = "the run of " + (dite.empty() ? std::string("these parameters") : dite) +
                     " is there twice, with other figures";
            return std::nullopt;
        }
        std::vector<std::string> cle;
        for (std::size_t c : reglage) cle.push_back(l[c]);
        auto& groupe = lignes[cle];
        // An empty group was just made by the lookup above: the setting is new and takes the next
        // place in the output.
        if (groupe.empty()) ordre.push_back(cle);
        groupe.push_back(&l);
    }
    std::string sortie;
    for (std::size_t c : reglage) sortie += champ(t->colonnes[c]) + ',';
    sortie += "runs,failed";
    for (const auto& fin_nommee : FINS) sortie += std::string(",end_") + fin_nommee.first;
    // The names here and the values written below go in the same order: n, never for a time, then
    // the statistics.
    for (std::size_t c : figures) {
        sortie += ',' + champ(t->colonnes[c] + "_n");
        if (temps(c)) sortie += ',' + champ(t->colonnes[c] + "_never");
        for (const char* s : STATISTIQUES) sortie += ',' + champ(t->colonnes[c] + '_' + s);
    }
    sortie += '\n';
    for (const auto& cle : ordre) {
        const auto& groupe = lignes[cle];
        long long echouees = 0;
        for (const auto* l : groupe) echouees += (*l)[fin] == "error" || (*l)[fin] == "crash";
        for (const std::string& v : cle) sortie += champ(v) + ',';
        sortie += std::to_string(groupe.size()) + ',' + std::to_string(echouees);
        for (const auto& fin_nommee : FINS)
            sortie += ',' + std::to_string(std::count_if(groupe.begin(), groupe.end(), [&](const auto* l) {
                          return (*l)[fin] == fin_nommee.second;
                      }));
        for (std::size_t c : figures) {
            std::vector<double> v;
            std::vector<bool> cens;
            for (const auto* l : groupe) {
                // Failed runs stay in the count of runs but give no figures, so a figure's n can
                // be below it.
                if ((*l)[fin] == "error" || (*l)[fin] == "crash" || (*l)[c] == ABSENT) continue;
                // A time that is no number falls back to the row's last cycle as a bound; any
                // other figure without a number is left out. With half_food_cycle at 100, 300 and
                // empty, the last run ending at cycle 5000, n is 3, never is 1, the median 300 and
                // q3 >2650.
                if (const auto x = valeur((*l)[c])) {
                    v.push_back(*x);
                    cens.push_back(false);
                } else if (const auto dernier = valeur((*l)[cycle]); temps(c) && dernier) {
                    v.push_back(*dernier);
                    cens.push_back(true);
                }
            }
            const Statistique s = resumer_valeurs(v, cens);
            sortie += ',' + std::to_string(s.n);
            if (temps(c)) sortie += ',' + std::to_string(s.jamais);
            for (const std::string* x : {&s.moyenne, &s.ecart_type, &s.minimum, &s.q1, &s.mediane, &s.q3,
                                         &s.maximum, &s.ic_bas, &s.ic_haut})
                sortie += ',' + *x;
        }
        sortie += '\n';
    }
    return sortie;
}

}  // namespace fm
