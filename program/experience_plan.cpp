/*
 * Turns the text of a sweep's options into numbers, then into runs found by arithmetic. Refused
 * text leaves its reason in `erreur`. Plan maps a position in its part to a pair of ants and seed,
 * and back, without storing the runs; this rests on both lists being sorted without duplicates, as
 * lire_liste returns them. The remaining functions write a run back as text, down to its shell
 * command.
 */
#include "program/experience_plan.hpp"

#include <algorithm>

#include "program/decimal.hpp"

namespace fm {

namespace {

// The most values one list may hold before sorting: a range of a million
// seeds is already far beyond any sweep.
constexpr std::size_t VALEURS_MAX = 1'000'000;

}  // namespace

std::optional<std::vector<std::int64_t>> lire_liste(std::string_view texte, std::int64_t min,
                                                    std::int64_t max, const std::string& nom,
                                                    std::string& erreur) {
    const std::string bornes = " (from " + std::to_string(min) + " to " + std::to_string(max) + ")";
    if (texte.empty()) {
        erreur = nom + " needs a list of numbers, such as 1,5,10-20 or 10-100:10";
        return std::nullopt;
    }
    std::vector<std::int64_t> valeurs;
    std::size_t debut = 0;
    for (int element = 1;; ++element) {
        // Without a further comma, find gives npos and min turns it into the end of the text,
        // which is what ends the loop below.
        const std::size_t virgule = std::min(texte.find(',', debut), texte.size());
        const std::string_view e = texte.substr(debut, virgule - debut);
        const std::string dit = nom + ": item " + std::to_string(element) + " '" + std::string(e) + "'";
        const std::size_t tiret = e.find('-');
        const std::size_t deux_points = e.find(':');
        std::optional<std::int64_t> a, b, pas = 1;
        if (tiret == std::string_view::npos) {
            if (deux_points != std::string_view::npos) {
                erreur = dit + " has a step but no range (write A-B:S)";
                return std::nullopt;
            }
            a = b = entier_decimal(e, 0, INT64_MAX);
        } else {
            a = entier_decimal(e.substr(0, tiret), 0, INT64_MAX);
            const std::size_t fin_b = deux_points == std::string_view::npos ? e.size() : deux_points;
            // In '5:2-9' the colon comes first, so fin_b is 1 and tiret 3: the length would wrap
            // around. b stays empty instead and the item is refused below.
            if (fin_b > tiret) b = entier_decimal(e.substr(tiret + 1, fin_b - tiret - 1), 0, INT64_MAX);
            if (deux_points != std::string_view::npos)
                pas = entier_decimal(e.substr(deux_points + 1), 0, INT64_MAX);
            if (deux_points != std::string_view::npos && deux_points < tiret) a.reset();
        }
        if (!a || !b || !pas) {
            erreur = dit + " is not a number N, a range A-B or a range with a step A-B:S";
            return std::nullopt;
        }
        if (*a < min || *a > max || *b < min || *b > max) {
            erreur = dit + " is out of range" + bornes;
            return std::nullopt;
        }
        if (*a > *b) {
            erreur = dit + " is a range that goes down";
            return std::nullopt;
        }
        if (*pas < 1) {
            erreur = dit + " has a step of 0";
            return std::nullopt;
        }
        // The quotient is one less than the number of values added, hence the >=: 10-20:5 gives 2
        // and adds 3. Testing before the loop refuses a huge range without filling memory;
        // duplicates still count here.
        if (static_cast<std::size_t>((*b - *a) / *pas) + valeurs.size() >= VALEURS_MAX) {
            erreur = nom + ": too many values (at most " + std::to_string(VALEURS_MAX) + ")";
            return std::nullopt;
        }
        for (std::int64_t v = *a; v <= *b; v += *pas) valeurs.push_back(v);
        if (virgule == texte.size()) break;
        debut = virgule + 1;
    }
    // unique removes only equal neighbours, so the sort must come first; Plan::indice also needs
    // this order for its binary searches.
    std::sort(valeurs.begin(), valeurs.end());
    valeurs.erase(std::unique(valeurs.begin(), valeurs.end()), valeurs.end());
    return valeurs;
}

std::optional<Part> lire_part(std::string_view texte, std::string& erreur) {
    const std::size_t barre = texte.find('/');
    std::optional<std::int64_t> i, n;
    if (barre != std::string_view::npos) {
        i = entier_decimal(texte.substr(0, barre), 0, INT64_MAX);
        n = entier_decimal(texte.substr(barre + 1), 0, INT64_MAX);
    }
    if (!i || !n || *n < 1 || *n > 1'000'000 || *i < 1 || *i > *n) {
        erreur = "--shard must be I/N with 1 <= I <= N (e.g. 3/10), not '" + std::string(texte) + "'";
        return std::nullopt;
    }
    return Part{*i, *n};
}

// Part i, counted from 0, holds runs i, i + n, i + 2n and so on, so the first tout % n parts get
// one more. With 2 numbers of ants, 5 seeds and 3 parts, 10 runs split into 4, 3 and 3.
std::size_t Plan::taille() const {
    const std::size_t tout = fourmis.size() * graines.size();
    const auto n = static_cast<std::size_t>(part.nombre), i = static_cast<std::size_t>(part.numero - 1);
    return tout / n + (i < tout % n ? 1 : 0);
}

// Goes through the rank k in the whole sweep, where the seed changes fastest. With 5 seeds and
// part 2/3, j = 2 gives k = 2 * 3 + 1 = 7: the second number of ants (7 / 5 = 1) and the third
// seed (7 % 5 = 2). j must be below taille(); it is not checked here.
Course Plan::course(std::size_t j) const {
    const std::size_t k = j * static_cast<std::size_t>(part.nombre) + static_cast<std::size_t>(part.numero - 1);
    return {static_cast<int>(fourmis[k / graines.size()]), static_cast<unsigned int>(graines[k % graines.size()]),
            cycles, touches};
}

// The inverse of course: with the same numbers, rank 7 belongs to part 2/3 since 7 % 3 = 1, and
// its place there is 7 / 3 = 2. lower_bound may stop on a larger value, hence the comparisons for
// equality.
std::optional<std::size_t> Plan::indice(std::int64_t f, std::int64_t g) const {
    const auto a = std::lower_bound(fourmis.begin(), fourmis.end(), f);
    const auto b = std::lower_bound(graines.begin(), graines.end(), g);
    if (a == fourmis.end() || *a != f || b == graines.end() || *b != g) return std::nullopt;
    const std::size_t k = static_cast<std::size_t>(a - fourmis.begin()) * graines.size() +
                          static_cast<std::size_t>(b - graines.begin());
    const auto n = static_cast<std::size_t>(part.nombre);
    if (k % n != static_cast<std::size_t>(part.numero - 1)) return std::nullopt;
    return k / n;
}

std::vector<Course> plan(const std::vector<std::int64_t>& fourmis, const std::vector<std::int64_t>& graines,
                         std::int64_t cycles, const std::vector<ToucheScript>& touches, Part part) {
    const Plan p{fourmis, graines, cycles, touches, part};
    std::vector<Course> courses;
    for (std::size_t j = 0; j < p.taille(); ++j) courses.push_back(p.course(j));
    return courses;
}

std::string texte_script(const std::vector<ToucheScript>& touches) {
    std::string t;
    for (const ToucheScript& k : touches) {
        if (!t.empty()) t += ',';
        t += std::to_string(k.cycle) + ':' + std::to_string(k.case_fourmi) + ':' + k.touche;
    }
    return t;
}

// Within single quotes a POSIX shell takes everything literally except the quote itself, so each
// one closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. An empty
// argument is quoted too, or the shell would drop it.
std::string pour_le_shell(const std::string& argument) {
    const bool sur = !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_-./:=+@%,").find(c) != std::string_view::npos;
    });
    if (sur) return argument;
    std::string q = "'";
    for (char c : argument) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Names differ within one plan because its pairs do; cycles and keys are not in them, so sweeps
// differing only there need separate folders.
std::string nom_course(const Course& c, const char* extension) {
    return "ants" + std::to_string(c.fourmis) + "_seed" + std::to_string(c.graine) + extension;
}

std::string commande_course(const std::string& programme, const Course& c, const std::string& instantanes,
                            const std::string& statistiques) {
    std::string l = pour_le_shell(programme) + " --headless --ants " + std::to_string(c.fourmis) +
                    " --seed " + std::to_string(c.graine) + " --cycles " + std::to_string(c.cycles);
    if (!c.touches.empty()) l += " --keys " + pour_le_shell(texte_script(c.touches));
    if (!instantanes.empty())
        l += " --snapshot " + pour_le_shell(instantanes + "/" + nom_course(c, ".png"));
    if (!statistiques.empty()) l += " --stats " + pour_le_shell(statistiques + "/" + nom_course(c, ".csv"));
    return l + " --result -";
}

}  // namespace fm
