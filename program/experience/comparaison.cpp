/*
 * Compares paired runs of a sweep's table and writes one CSV row for each setting, pair of values
 * and figure. executer_comparaison reads the files through lire_texte_table, joins their texts and
 * gives the whole to comparer_table. That one finds the columns, groups the rows by their other
 * settings, then by seed and compared value, and calls comparer_paire on each group. The small
 * functions before it format numbers and work out the median and the p-value. The groups hold
 * pointers to the parsed rows, which must therefore stay in place until the last row is written. A
 * failure travels up as an empty optional or false, with its reason in `erreur`.
 */
#include "program/experience/comparaison.hpp"
#include "program/experience/resume.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "colony/parametres.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/ecriture/lecture.hpp"
#include "program/experience/experience_table.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/options/options.hpp"

namespace fm {

namespace {

std::string nombre(double v) {
    char t[48];
    if (v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(t, sizeof t, "%.0f", v);
    else std::snprintf(t, sizeof t, "%.2f", v);
    return t;
}

// With no pair at all the share is 0.0000, which avoids a division by zero.
std::string part(long long n, long long total) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", total > 0 ? static_cast<double>(n) / static_cast<double>(total) : 0.0);
    return t;
}

// A number only when strtod consumes the field to its end: "12x", an empty field, "nan" and an
// overflow to infinity all give nothing. comparer_paire relies on this to tell a missing figure
// from a 0.
std::optional<double> valeur(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* fin = nullptr;
    const double v = std::strtod(s.c_str(), &fin);
    if (fin != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A run's figure: its value, or for a censored time the run's last cycle,
// the true value being more.
struct Mesure {
    double v = 0;
    bool censuree = false;
};

// A paired difference B - A; `borne` -1: at most this (A censored), +1: at
// least this (B censored).
struct Difference {
    double d = 0;
    int borne = 0;
    // At equal d, an upper bound sorts before the exact value and a lower bound after it: <5, 5,
    // >5.
    bool operator<(const Difference& o) const { return d != o.d ? d < o.d : borne < o.borne; }
};

std::string montrer(const Difference& x) { return (x.borne < 0 ? "<" : x.borne > 0 ? ">" : "") + nombre(x.d); }

// Expects `x` already sorted. With an even count the two middle values are averaged and the mean
// is itself a bound as soon as one of them is: 10 and >20 give ">15".
std::string mediane(const std::vector<Difference>& x) {
    if (x.empty()) return {};
    const std::size_t n = x.size();
    if (n % 2 == 1) return montrer(x[n / 2]);
    const Difference& a = x[n / 2 - 1];
    const Difference& b = x[n / 2];
    return montrer({(a.d + b.d) / 2, a.borne != 0 ? a.borne : b.borne});
}

// Wilcoxon's signed-rank test, two-sided, on the differences that are not
// 0: exact (average ranks of ties, counted in half ranks) up to 60 of them,
// the normal approximation with the ties' correction and a continuity
// correction past that.
std::string p_wilcoxon(const std::vector<double>& d) {
    std::vector<double> a;
    for (const double x : d)
        if (x != 0) a.push_back(x);
    const std::size_t n = a.size();
    // No difference left after dropping the zeros: nothing speaks against equality, so p is 1.
    if (n == 0) return "1";
    std::vector<std::size_t> ordre(n);
    for (std::size_t i = 0; i < n; ++i) ordre[i] = i;
    std::sort(ordre.begin(), ordre.end(), [&](std::size_t i, std::size_t j) { return std::fabs(a[i]) < std::fabs(a[j]); });
    // Doubling keeps the ranks whole, so that they can index the array of sums below.
    std::vector<long long> rang2(n);  // twice the average rank
    double liens = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j + 1 < n && std::fabs(a[ordre[j + 1]]) == std::fabs(a[ordre[i]])) ++j;
        // Positions i to j hold equal magnitudes, and the first rank plus the last is twice their
        // average. For magnitudes 3, 5, 5, 8 the two 5s are at i = 1, j = 2: r2 = 2 + 3 = 5, a
        // rank of 2.5 each.
        const long long r2 = static_cast<long long>(i + 1 + j + 1);
        for (std::size_t k = i; k <= j; ++k) rang2[ordre[k]] = r2;
        const double t = static_cast<double>(j - i + 1);
        // A group of one adds 0, a group of two adds 6; only the normal approximation uses this
        // sum.
        liens += t * t * t - t;
        i = j + 1;
    }
    // w2 is twice the rank sum of the positive differences; total2, twice the sum of all ranks, is
    // n(n + 1), hence at most 3660 in the exact branch.
    long long w2 = 0, total2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        total2 += rang2[i];
        if (a[i] > 0) w2 += rang2[i];
    }
    double p;
    if (n <= 60) {
        // The count of sign choices giving each sum of half ranks.
        std::vector<double> f(static_cast<std::size_t>(total2) + 1, 0);
        f[0] = 1;
        // Each rank is either added to the sum (positive sign) or not. Going down in s reads f[s -
        // rank] before this rank has changed it; going up would count the same rank several times.
        for (std::size_t i = 0; i < n; ++i)
            for (long long s = total2; s >= rang2[i]; --s) f[static_cast<std::size_t>(s)] += f[static_cast<std::size_t>(s - rang2[i])];
        const double tout = std::ldexp(1.0, static_cast<int>(n));
        double bas = 0, haut = 0;
        // Both tails include w2 itself, so twice the smaller one can exceed the total, hence the
        // cap at 1. For differences 1, 2, 3 the doubled ranks are 2, 4, 6 and w2 = 12: haut = 1,
        // bas = 8, p = 2 * 1 / 8 = 0.25.
        for (long long s = 0; s <= total2; ++s) {
            if (s <= w2) bas += f[static_cast<std::size_t>(s)];
            if (s >= w2) haut += f[static_cast<std::size_t>(s)];
        }
        p = std::min(1.0, 2 * std::min(bas, haut) / tout);
    } else {
        const double nn = static_cast<double>(n);
        const double moyenne = nn * (nn + 1) / 4;
        const double variance = nn * (nn + 1) * (2 * nn + 1) / 24 - liens / 48;
        const double w = static_cast<double>(w2) / 2;
        // The half taken off can make z negative when w is almost at the mean; it is then raised
        // to 0, which gives p = 1. erfc(z / sqrt 2) is already the area of both tails, so it isn't
        // doubled.
        const double z = (std::fabs(w - moyenne) - 0.5) / std::sqrt(variance);
        p = std::min(1.0, std::erfc(std::max(0.0, z) / std::sqrt(2.0)));
    }
    char t[32];
    std::snprintf(t, sizeof t, "%.4g", p);
    return t;
}

// The name must have something before the suffix: "_cycle" alone is not a time. Only these columns
// can be censored.
bool temps(const std::string& n) { return n.size() > 6 && n.compare(n.size() - 6, 6, "_cycle") == 0; }

// Quotes a field that holds a comma or a quote, doubling its quotes: a"b becomes "a""b".
std::string champ(const std::string& s) {
    if (s.find_first_of(",\"") == std::string::npos) return s;
    std::string t = "\"";
    for (char c : s) t += c == '"' ? std::string("\"\"") : std::string(1, c);
    return t + '"';
}

// Where the comparison reads: the columns of the runs' end, cycle and seed,
// NAME's, the other settings' and the figures'.
struct ColonnesComparees {
    // Indices into a row; `k` is the column of the compared setting.
    std::size_t fin, cycle, graine, k;
    std::vector<std::size_t> reglage, figures;
};

std::optional<ColonnesComparees> colonnes_comparees(const std::vector<std::string>& colonnes, const std::string& par,
                                                    std::string& erreur) {
    // An absent column gives colonnes.size(), which the range tests below catch.
    const auto colonne = [&](const std::string& nom) {
        return static_cast<std::size_t>(std::find(colonnes.begin(), colonnes.end(), nom) - colonnes.begin());
    };
    // A parameter is named as --set names it, whatever its column's name.
    const DescriptionParametre* parametre = parametre_nomme(par);
    ColonnesComparees c{colonne("end"), colonne("cycle"), colonne("seed"),
                        colonne(parametre != nullptr ? colonne_parametre(*parametre) : par), {}, {}};
    if (c.fin >= colonnes.size() || c.cycle >= colonnes.size() || c.graine >= colonnes.size()) {
        erreur = "no seed, end and cycle columns: not a table of fourmiliere experiment";
        return std::nullopt;
    }
    // Settings stand before `end`, so this one test refuses both a figure and a column that
    // doesn't exist. The seed is refused because it is what pairs the runs.
    if (c.k >= c.fin || c.k == c.graine) {
        erreur = "--by " + par + ": no such setting column in the table (one before end, not the seed)";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < c.fin; ++i)
        if (i != c.graine && i != c.k) c.reglage.push_back(i);
    // Figures start after `cycle`; what stands between `end` and `cycle` is neither a setting nor
    // a figure. The message is text, and the seconds are left out of the comparison.
    for (std::size_t i = c.cycle + 1; i < colonnes.size(); ++i)
        if (colonnes[i] != "message" && colonnes[i] != "seconds") c.figures.push_back(i);
    return c;
}

// The runs of one setting of the other columns, by seed and then by NAME's value.
using ParGraine = std::map<std::string, std::map<std::string, const std::vector<std::string>*>>;

// The comparison of NAME's values A and B on one figure over the pairs of
// runs of one setting, as the row's fields after the setting's (line end included).
std::string comparer_paire(const ParGraine& par_graine, const std::string& va, const std::string& vb, std::size_t c,
                           std::size_t cycle, const std::vector<std::string>& colonnes) {
    std::vector<Difference> diffs;
    std::vector<double> pour_test;
    long long a_bas = 0, b_bas = 0, egales = 0, censurees = 0;
    for (const auto& [g, runs] : par_graine) {
        const auto ra = runs.find(va), rb = runs.find(vb);
        // A seed run with only one of the two values makes no pair.
        if (ra == runs.end() || rb == runs.end()) continue;
        // An empty time becomes the run's last cycle, marked as censored. Any other figure that
        // isn't a number gives nothing, and the pair is then left out of this figure's counts.
        const auto mesure = [&](const std::vector<std::string>& l) -> std::optional<Mesure> {
            if (const auto v = valeur(l[c])) return Mesure{*v, false};
            if (const auto d = valeur(l[cycle]); temps(colonnes[c]) && d) return Mesure{*d, true};
            return std::nullopt;
        };
        const auto a = mesure(*ra->second), b = mesure(*rb->second);
        if (!a || !b) continue;
        // A censored at 5000 and B at 3000 give -2000 with borne -1, shown as "<-2000": the true A
        // is larger, so the true difference is lower still.
        Difference d{b->v - a->v, a->censuree ? -1 : b->censuree ? 1 : 0};
        if (a->censuree || b->censuree) ++censurees;
        if (a->censuree && b->censuree) {
            // The gap between two last cycles says nothing of the figure, so it is replaced by 0,
            // which p_wilcoxon then drops.
            d = {0, 0};
            ++egales;
        } else if (a->censuree) {
            // A is more than its C: B is lower when B <= C.
            if (b->v <= a->v) ++b_bas;
            else ++egales, d.borne = 0, d.d = 0;
        } else if (b->censuree) {
            if (a->v <= b->v) ++a_bas;
            else ++egales, d.borne = 0, d.d = 0;
        } else {
            (d.d < 0 ? b_bas : d.d > 0 ? a_bas : egales) += 1;
        }
        diffs.push_back(d);
        pour_test.push_back(d.d);
    }
    // Both mediane and the interval's ends below read by rank and need this order; the test does
    // its own sorting.
    std::sort(diffs.begin(), diffs.end());
    const long long n = static_cast<long long>(diffs.size());
    std::string sortie = champ(va) + ',' + champ(vb) + ',' + colonnes[c] + ',' + std::to_string(n) + ',' +
                         std::to_string(censurees) + ',' + mediane(diffs) + ',';
    // l counts from 1: the interval runs from the l-th smallest to the l-th largest difference, so
    // l = 2 among 9 pairs takes indices 1 and 7. At l = 0 there is no interval and both fields
    // stay empty, keeping the later columns in place.
    if (const std::size_t l = rang_intervalle(diffs.size()); l > 0)
        sortie += montrer(diffs[l - 1]) + ',' + montrer(diffs[diffs.size() - l]) + ',';
    else sortie += ",,";
    // Each pair went into just one of the three counts, so the shares add up to 1 but for
    // rounding. Without pairs the p-value is empty, unlike the "1" of pairs that are all ties.
    return sortie + part(a_bas, n) + ',' + part(b_bas, n) + ',' + part(egales, n) + ',' +
           (n > 0 ? p_wilcoxon(pour_test) : std::string()) + '\n';
}

}  // namespace

std::optional<std::string> comparer_table(const std::string& texte, const std::string& par, std::string& erreur) {
    std::vector<std::string> colonnes;
    std::vector<std::vector<std::string>> lignes;
    if (!lire_rangees_union(texte, colonnes, lignes, erreur)) return std::nullopt;
    const auto cc = colonnes_comparees(colonnes, par, erreur);
    if (!cc) return std::nullopt;
    // The runs by their other settings, then by seed and value of NAME.
    std::vector<std::string> valeurs;
    // The map sorts its keys; this list keeps the settings in the order the table first shows
    // them. `valeurs` does the same for the compared values, and so decides which of two is A.
    std::vector<std::vector<std::string>> ordre;
    std::map<std::vector<std::string>, ParGraine> groupes;
    for (const auto& l : lignes) {
        if (l[cc->fin] == "error" || l[cc->fin] == "crash") continue;
        std::vector<std::string> cle;
        for (std::size_t c : cc->reglage) cle.push_back(l[c]);
        if (groupes.find(cle) == groupes.end()) ordre.push_back(cle);
        // Stores the address of a row in `lignes`, which must not grow or move from here on. If
        // two rows share settings, seed and value, the later one replaces the earlier.
        groupes[cle][l[cc->graine]][l[cc->k]] = &l;
        if (std::find(valeurs.begin(), valeurs.end(), l[cc->k]) == valeurs.end()) valeurs.push_back(l[cc->k]);
    }
    // A header alone would pass for a comparison that found no difference.
    if (valeurs.size() < 2) {
        erreur = valeurs.empty() ? "the tables hold no run that did not fail: nothing to compare"
                                 : par + " is " + valeurs[0] + " in every run of the tables: nothing to compare";
        return std::nullopt;
    }
    std::string sortie;
    for (std::size_t c : cc->reglage) sortie += champ(colonnes[c]) + ',';
    sortie += par + "_A," + par + "_B,figure,pairs,censored_pairs,median_diff,median_diff_ci_low,median_diff_ci_high,"
              "A_lower,B_lower,ties,p_value\n";
    // Each pair of values is taken once, the earlier seen as A: three values give (0,1), (0,2) and
    // (1,2). A setting that lacks one of the values still gets its rows, with 0 pairs.
    for (const auto& cle : ordre)
        for (std::size_t ia = 0; ia < valeurs.size(); ++ia)
            for (std::size_t ib = ia + 1; ib < valeurs.size(); ++ib)
                for (std::size_t c : cc->figures) {
                    for (const std::string& v : cle) sortie += champ(v) + ',';
                    sortie += comparer_paire(groupes[cle], valeurs[ia], valeurs[ib], c, cc->cycle, colonnes);
                }
    return sortie;
}

// Returns 0 when done, 2 for a command that can't be accepted, 1 for a table that can't be read or
// compared or an output that can't be written.
int executer_comparaison(int argc, const char* const* argv) {
    std::string erreur;
    const std::optional<OptionsComparaison> o = lire_options_comparaison(argc, argv, erreur);
    if (!o) {
        std::fprintf(stderr, "fourmiliere compare: %s\nsee fourmiliere compare --help\n", texte_affichable(erreur).c_str());
        return 2;
    }
    if (o->aide) {
        std::fputs(usage_comparaison().c_str(), stdout);
        return 0;
    }
    const std::vector<std::string>& fichiers = o->tables;
    const std::string sortie = o->sortie.value_or("-"), par = o->par;
    std::vector<SortieDemandee> entrees;
    for (const std::string& f : fichiers) entrees.push_back({"the table", f});
    // Checked before anything is read or written, so that --out can't replace one of the tables
    // being compared.
    if (const std::string e = sortie_sur_entree({{"--out", sortie}}, entrees); !e.empty()) {
        std::fprintf(stderr, "fourmiliere compare: %s\nsee fourmiliere compare --help\n", e.c_str());
        return 2;
    }
    // Each table read alone first, so that a fault is said with its file's
    // name and its own line numbers.
    std::string tout;
    for (const std::string& f : fichiers) {
        std::string texte;
        if (!lire_texte_table(f, texte, erreur)) {
            std::fprintf(stderr, "fourmiliere compare: %s\n", erreur.c_str());
            return 1;
        }
        std::vector<std::string> colonnes;
        std::vector<std::vector<std::string>> lignes;
        // Looks at `colonnes` when called, so it has a meaning only once lire_rangees_union has
        // filled it.
        const auto sans = [&](const char* nom) { return std::find(colonnes.begin(), colonnes.end(), nom) == colonnes.end(); };
        bool lue = lire_rangees_union(texte, colonnes, lignes, erreur);
        if (lue && (sans("seed") || sans("end") || sans("cycle"))) {
            erreur = "no seed, end and cycle columns: not a table of fourmiliere experiment";
            lue = false;
        }
        if (!lue) {
            std::fprintf(stderr, "fourmiliere compare: %s: %s\n", nom_entree(f, true).c_str(), erreur.c_str());
            return 1;
        }
        // Without this, a file that doesn't end with a newline would have its last row run into
        // the next file's header.
        if (!tout.empty() && tout.back() != '\n') tout += '\n';
        tout += texte;
    }
    const auto r = comparer_table(tout, par, erreur);
    // The output is touched only if the comparison succeeded; either failure leaves its reason in
    // `erreur`.
    if (!r || !ecrire_texte_sur(sortie, *r, erreur)) {
        std::fprintf(stderr, "fourmiliere compare: %s\n", erreur.c_str());
        return 1;
    }
    return 0;
}

// Here, with the comparison, so that every build that summarises or
// compares has it (the rest of a table's reading is the sweep's alone).
bool lire_texte_table(const std::string& nom, std::string& texte, std::string& erreur) {
    const int fd = ouvrir_entree(nom, erreur, true);
    if (fd < 0) return false;
    FluxEntree flux(fd, TABLE_OCTETS_MAX);
    char morceau[1 << 16];
    // `lignes` is the number of the line being read and `depuis` the place where it starts.
    // Starting at texte.size() leaves out of the count whatever the caller's string already held,
    // since the file is appended to it.
    std::size_t lignes = 1, depuis = texte.size();
    bool ok = true;
    // The limits are tested after each piece of 64 KiB, so an oversized input is dropped early
    // instead of being held whole.
    for (std::streamsize n; ok && (n = flux.sgetn(morceau, sizeof morceau)) > 0;) {
        texte.append(morceau, static_cast<std::size_t>(n));
        for (std::size_t fin; (fin = texte.find('\n', depuis)) != std::string::npos; depuis = fin + 1) ++lignes;
        if (texte.size() - depuis > LIGNE_TABLE_MAX) {
            erreur = nom_entree(nom, true) + " line " + std::to_string(lignes) + ": longer than any row of a table";
            ok = false;
        } else if (lignes > TABLE_LIGNES_MAX) {
            erreur = nom_entree(nom, true) + ": more lines than any table of a sweep";
            ok = false;
        }
    }
    ::close(fd);
    // The loop ends in the same way at the end of the file, on a read error and at the size limit,
    // so the stream is asked which it was. A fault already found in the loop keeps its own
    // message.
    if (ok && flux.erreur() != 0) {
        erreur = "cannot read " + nom_entree(nom, true) + ": " + std::strerror(flux.erreur());
        ok = false;
    } else if (ok && flux.trop_long()) {
        erreur = nom_entree(nom, true) + ": far too large to be a table";
        ok = false;
    }
    return ok;
}

}  // namespace fm
