/*
 * Turns the text of a sweep's options into lists of values, numbers the combinations of those
 * lists, and writes a run out as a file name and as a command line. The option readers return
 * nothing on failure and leave the reason in `erreur`. A Plan keeps just the lists: taille()
 * counts the runs of its part, course() decodes a run number into one value from each list, and
 * indice() encodes a row's key back into that number. These two must walk the lists in mirrored
 * orders, or a row read back would be matched to another run.
 */
#include "program/plan/experience_plan.hpp"

#include <algorithm>
#include <cstdint>

#include "program/ecriture/decimal.hpp"
#include "simulation/cycle.hpp"
#include "program/plan/experience_ligne.hpp"

namespace fm {

namespace {

// The most values one list may hold before sorting: a range of a million
// seeds is already far beyond any sweep.
constexpr std::size_t VALEURS_MAX = 1'000'000;

}  // namespace

// Cuts the text at the commas and handles one item at a time, a lone N being treated as the range
// N-N with a step of 1. A '-' is always the mark of a range, so a negative number cannot be
// written. For example 7,1-9:4 gives 7, then 1, 5, 9, and comes out as 1, 5, 7, 9.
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
            // Read with the widest bounds rather than min and max, so that a number outside them
            // reaches the range check below and gets its own message instead of "is not a number".
            a = b = entier_decimal(e, 0, INT64_MAX);
        } else {
            a = entier_decimal(e.substr(0, tiret), 0, INT64_MAX);
            const std::size_t fin_b = deux_points == std::string_view::npos ? e.size() : deux_points;
            // With the ':' ahead of the '-', as in 5:2-9, fin_b is less than tiret and the length
            // would wrap round as an unsigned number. b then stays empty and the item is refused
            // as malformed.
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
        // The division gives the number of new values less one, hence >= and not >. The range
        // 1-1000000 alone gives 999999 + 0 and passes; one more item after it gives 0 + 1000000
        // and is refused, even if it repeats a value, because duplicates are still counted here.
        // Testing before the loop keeps a huge range from filling the memory.
        if (static_cast<std::size_t>((*b - *a) / *pas) + valeurs.size() >= VALEURS_MAX) {
            erreur = nom + ": too many values (at most " + std::to_string(VALEURS_MAX) + ")";
            return std::nullopt;
        }
        for (std::int64_t v = *a; v <= *b; v += *pas) valeurs.push_back(v);
        // The end is tested after the item is handled, so a trailing comma leads to one more turn
        // with an empty item rather than being ignored.
        if (virgule == texte.size()) break;
        debut = virgule + 1;
    }
    // unique() drops only neighbours that are equal, so the sort must come first.
    std::sort(valeurs.begin(), valeurs.end());
    valeurs.erase(std::unique(valeurs.begin(), valeurs.end()), valeurs.end());
    return valeurs;
}

// Without a '/' both numbers stay empty and fall into the same refusal as bad ones. N >= 1 matters
// beyond this function: Plan divides by it, and uses I - 1 as a remainder modulo N.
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

// The name is looked up before the '=' is checked, so a misspelt name without values is reported
// as unknown, not as lacking values. Without a '=', substr takes the whole text as the name.
std::optional<AxeParametre> lire_axe(std::string_view texte, std::string& erreur) {
    const std::size_t egal = texte.find('=');
    const std::string nom(texte.substr(0, egal));
    AxeParametre a;
    a.parametre = parametre_nomme(nom);
    if (a.parametre == nullptr) {
        erreur = nom.empty() ? "--set takes NAME=LIST, not '" + std::string(texte) + "'"
                             : "unknown parameter '" + nom + "'";
        return std::nullopt;
    }
    if (egal == std::string_view::npos) {
        erreur = nom + " needs values: --set " + nom + "=LIST";
        return std::nullopt;
    }
    const std::string_view liste = texte.substr(egal + 1);
    const DescriptionParametre& d = *a.parametre;
    if (!d.interrupteur) {
        const auto valeurs = lire_liste(liste, d.min, d.max, nom, erreur);
        if (!valeurs) return std::nullopt;
        // The narrowing keeps the value as long as the parameter's own min and max fit in 16 bits,
        // since lire_liste has already held the values to them.
        for (const std::int64_t v : *valeurs) a.valeurs.push_back(static_cast<std::int16_t>(v));
        return a;
    }
    // A switch: on and off, as many times as one likes.
    bool pris[2] = {false, false};
    std::size_t debut = 0;
    for (;;) {
        const std::size_t virgule = std::min(liste.find(',', debut), liste.size());
        std::int16_t v = 0;
        // lire_valeur returns its complaint, empty when the value is good, so this also clears
        // `erreur`. For a switch, v must come back as 0 or 1, as it indexes pris.
        erreur = lire_valeur(d, liste.substr(debut, virgule - debut), v);
        if (!erreur.empty()) return std::nullopt;
        pris[v] = true;
        if (virgule == liste.size()) break;
        debut = virgule + 1;
    }
    // Going through the two flags in order gives increasing values without repeats, whatever was
    // typed: values 1,0,1 come out as 0, 1.
    for (std::int16_t v = 0; v <= 1; ++v)
        if (pris[v]) a.valeurs.push_back(v);
    return a;
}

namespace {

// What names a world's runs' files: its file's name without the extension.
std::string racine_monde(const std::string& chemin) {
    const std::size_t barre = chemin.find_last_of('/');
    std::string nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
    const std::size_t point = nom.find_last_of('.');
    // Only the last extension goes: maps/maze.v2.png gives maze.v2. A name that starts with its
    // only dot, such as .png, is kept whole, as cutting it would leave nothing to name the files
    // with.
    if (point != std::string::npos && point > 0) nom.resize(point);
    return nom;
}

}  // namespace

// Worlds are sorted and compared by their whole path first, so the same path given twice counts
// once. What remains is compared pair by pair on the bare name: a/maze.png and b/maze.png are two
// worlds, but nom_course would give their runs the same files.
std::optional<std::vector<std::string>> lire_mondes(std::string_view texte, std::string& erreur) {
    std::vector<std::string> mondes;
    std::size_t debut = 0;
    for (int element = 1;; ++element) {
        const std::size_t virgule = std::min(texte.find(',', debut), texte.size());
        const std::string m(texte.substr(debut, virgule - debut));
        if (m.empty()) {
            erreur = "--world: item " + std::to_string(element) + " is empty (FILE.png,FILE.png,...)";
            return std::nullopt;
        }
        mondes.push_back(m);
        if (virgule == texte.size()) break;
        debut = virgule + 1;
    }
    std::sort(mondes.begin(), mondes.end());
    mondes.erase(std::unique(mondes.begin(), mondes.end()), mondes.end());
    for (std::size_t i = 0; i < mondes.size(); ++i)
        for (std::size_t j = i + 1; j < mondes.size(); ++j)
            if (racine_monde(mondes[i]) == racine_monde(mondes[j])) {
                erreur = "--world: " + mondes[i] + " and " + mondes[j] +
                         " have the same name, which names their runs' files";
                return std::nullopt;
            }
    return mondes;
}

namespace {

// a * b, or SIZE_MAX when it would not fit.
std::size_t produit(std::size_t a, std::size_t b) {
    // Dividing tests for overflow without causing it. Once SIZE_MAX is reached, later factors of 1
    // or more leave it there, so taille() can multiply on and test just once at the end; a factor
    // of 0 still gives 0.
    if (b != 0 && a > SIZE_MAX / b) return SIZE_MAX;
    return a * b;
}

}  // namespace

// The text up to the first ':' is the cycle and the rest goes to lire_axe: 5000:exchange=on,off
// becomes cycle 5000 with both values of the switch.
std::optional<AxeChangement> lire_axe_changement(std::string_view texte, std::string& erreur) {
    const std::size_t deux_points = texte.find(':');
    const auto c = deux_points == std::string_view::npos ? std::nullopt
                                                         : entier_decimal(texte.substr(0, deux_points), 1, CYCLE_MAX);
    if (!c) {
        erreur = "--change takes C:NAME=LIST, C a cycle from 1, not '" + std::string(texte) + "'";
        return std::nullopt;
    }
    // Checked here although lire_axe would also refuse it, because its message speaks of --set.
    if (texte.find('=', deux_points) == std::string_view::npos) {
        erreur = "--change takes C:NAME=LIST, not '" + std::string(texte) + "'";
        return std::nullopt;
    }
    auto a = lire_axe(texte.substr(deux_points + 1), erreur);
    if (!a) return std::nullopt;
    // An empty answer means that the parameter may change during a run; otherwise the text is the
    // reason for the refusal.
    erreur = refus_changement(*a->parametre);
    if (!erreur.empty()) return std::nullopt;
    return AxeChangement{*c, a->parametre, std::move(a->valeurs)};
}

std::string colonne_changement(std::int64_t cycle, const DescriptionParametre* d) {
    return "change_" + std::to_string(cycle) + "_" + d->nom;
}

// An empty list of ants, seeds or values makes the product 0, while having no worlds counts as one
// choice, the colony's own scene. A design's points take the place of the product of the
// parameters' values.
std::size_t Plan::taille() const {
    std::size_t tout = produit(fourmis.size(), graines.size());
    for (const AxeChangement& a : changements) tout = produit(tout, a.valeurs.size());
    if (!points.empty()) tout = produit(tout, points.size());
    else
        for (const AxeParametre& a : axes_parametres) tout = produit(tout, a.valeurs.size());
    tout = produit(tout, std::max<std::size_t>(mondes.size(), 1));
    // Returned before the division by the number of parts, which would turn "too many" into an
    // ordinary looking count.
    if (tout == SIZE_MAX) return SIZE_MAX;
    const auto n = static_cast<std::size_t>(part.nombre), i = static_cast<std::size_t>(part.numero - 1);
    // The first tout % n parts take one run more. With 10 runs in 3 parts, part 1 has 3 + 1 = 4
    // and parts 2 and 3 have 3 each.
    return tout / n + (i < tout % n ? 1 : 0);
}

// The run of index k of the whole sweep: the ants the slowest to change,
// then each parameter, the world, the seed the fastest.
Course Plan::course(std::size_t j) const {
    // Parts are dealt out in turn: run 2 of part 3/10 is run 2 * 10 + 2 = 22 of the sweep. Each
    // list then takes k modulo its size as its index and passes on the quotient. With 5 seeds, 22
    // picks the seed at index 2 and leaves 4 for the lists that follow.
    std::size_t k = j * static_cast<std::size_t>(part.nombre) + static_cast<std::size_t>(part.numero - 1);
    Course c;
    c.graine = static_cast<unsigned int>(graines[k % graines.size()]);
    k /= graines.size();
    if (!mondes.empty()) {
        c.chemin_monde = mondes[k % mondes.size()];
        k /= mondes.size();
    }
    c.changements.resize(changements.size());
    // Goes from the last change to the first, so the last one varies fastest, while each result
    // keeps the place of its axis. The changes vary faster than the parameters and slower than the
    // worlds.
    for (std::size_t a = changements.size(); a-- > 0;) {
        Modification& m = c.changements[a];
        m.cycle = changements[a].cycle;
        m.parametre = changements[a].parametre;
        m.valeur = changements[a].valeurs[k % changements[a].valeurs.size()];
        k /= changements[a].valeurs.size();
    }
    c.reglages.resize(axes_parametres.size());
    // A design's point is one choice that sets all the parameters together, its values matched to
    // the axes by position. With points, the loop over the grid below does not run.
    if (!points.empty()) {
        const auto& p = points[k % points.size()];
        for (std::size_t a = 0; a < axes_parametres.size(); ++a) c.reglages[a] = {axes_parametres[a].parametre, p[a]};
        k /= points.size();
    }
    for (std::size_t a = axes_parametres.size(); points.empty() && a-- > 0;) {
        c.reglages[a] = {axes_parametres[a].parametre, axes_parametres[a].valeurs[k % axes_parametres[a].valeurs.size()]};
        k /= axes_parametres[a].valeurs.size();
    }
    // What is left of k is the index of the ants, with no modulo to bring it back in range: j must
    // be less than taille().
    c.fourmis = static_cast<int>(fourmis[k]);
    c.cycles = cycles;
    c.touches = touches;
    c.jusqua = jusqua;
    c.seuils = seuils;
    c.plat = plat;
    if (!c.chemin_monde.empty()) c.taches = taches;
    c.mesures = mesures;
    return c;
}

// Rebuilds the run number from the slowest list to the fastest, multiplying by a list's size and
// adding the position found in it. The thresholds, --flat, the measures and the patch columns are
// not part of a key, so a difference there goes unnoticed here.
std::optional<std::size_t> Plan::indice(const Cle& cle) const {
    // The number of values is checked here because the code below indexes cle.valeurs by axis
    // without testing again. The script and the stop condition are compared as text, in the
    // spelling of texte_script and texte_jusqua.
    if (cle.cycles != cycles || cle.touches != texte_script(touches) ||
        cle.valeurs.size() != axes_parametres.size() + changements.size() ||
        cle.jusqua != (jusqua ? texte_jusqua(*jusqua) : std::string()))
        return std::nullopt;
    const auto place = [](const auto& liste, const auto& v) -> std::optional<std::size_t> {
        const auto i = std::find(liste.begin(), liste.end(), v);
        if (i == liste.end()) return std::nullopt;
        return static_cast<std::size_t>(i - liste.begin());
    };
    const auto a = place(fourmis, cle.fourmis);
    if (!a) return std::nullopt;
    std::size_t k = *a;
    if (!points.empty()) {
        std::vector<std::int16_t> v;
        for (std::size_t i = 0; i < axes_parametres.size(); ++i) v.push_back(static_cast<std::int16_t>(cle.valeurs[i]));
        // The binary search relies on the points being sorted. It gives the first point not less
        // than v, so the equality test is what tells whether v is really there.
        const auto i = std::lower_bound(points.begin(), points.end(), v);
        if (i == points.end() || *i != v) return std::nullopt;
        k = k * points.size() + static_cast<std::size_t>(i - points.begin());
    }
    for (std::size_t p = 0; points.empty() && p < axes_parametres.size(); ++p) {
        std::optional<std::size_t> v;
        for (std::size_t i = 0; i < axes_parametres[p].valeurs.size(); ++i)
            if (axes_parametres[p].valeurs[i] == cle.valeurs[p]) v = i;
        if (!v) return std::nullopt;
        k = k * axes_parametres[p].valeurs.size() + *v;
    }
    // The key lists the parameters' values first, then those of the changes, hence the offset.
    for (std::size_t p = 0; p < changements.size(); ++p) {
        const auto& valeurs = changements[p].valeurs;
        const auto v = place(valeurs, static_cast<std::int16_t>(cle.valeurs[axes_parametres.size() + p]));
        if (!v) return std::nullopt;
        k = k * valeurs.size() + *v;
    }
    if (!mondes.empty()) {
        // Each world is passed through cle_de, so that its path is compared in the form a key
        // holds.
        std::optional<std::size_t> m;
        for (std::size_t i = 0; i < mondes.size(); ++i) {
            Course c;
            c.chemin_monde = mondes[i];
            if (cle_de(c).chemin_monde == cle.chemin_monde) m = i;
        }
        if (!m) return std::nullopt;
        k = k * mondes.size() + *m;
    } else if (!cle.chemin_monde.empty()) {
        return std::nullopt;
    }
    const auto g = place(graines, cle.graine);
    if (!g) return std::nullopt;
    k = k * graines.size() + *g;
    const auto n = static_cast<std::size_t>(part.nombre);
    // Undoes the first step of course(): run 22 with 10 parts has remainder 2, so it belongs to
    // part 3, where its index is 22 / 10 = 2. For another part the key is a run of the sweep but
    // not of this plan.
    if (k % n != static_cast<std::size_t>(part.numero - 1)) return std::nullopt;
    return k / n;
}

std::vector<Course> plan(const Plan& p) {
    std::vector<Course> courses;
    for (std::size_t j = 0; j < p.taille(); ++j) courses.push_back(p.course(j));
    return courses;
}

std::vector<Course> plan(const std::vector<std::int64_t>& fourmis, const std::vector<std::int64_t>& graines,
                         std::int64_t cycles, const std::vector<ToucheScript>& touches, Part part) {
    // The two empty lists stand for the parameters and the worlds. Values go to the fields of Plan
    // by position, so this line depends on their order of declaration.
    return plan(Plan{fourmis, {}, {}, graines, cycles, touches, part});
}

// Each key is written as cycle:case_fourmi:touche, joined by commas. No keys gives an empty text,
// and commande_course then leaves out --keys.
std::string texte_script(const std::vector<ToucheScript>& touches) {
    std::string t;
    for (const ToucheScript& k : touches) {
        if (!t.empty()) t += ',';
        t += std::to_string(k.cycle) + ':' + std::to_string(k.case_fourmi) + ':' + k.touche;
    }
    return t;
}

std::string pour_le_shell(const std::string& argument) {
    // An empty argument must be quoted, or the shell would drop it and the next word would take
    // its place. Characters outside the list, accented letters included, lead to quotes.
    const bool sur = !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_-./:=+@%,").find(c) != std::string_view::npos;
    });
    if (sur) return argument;
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : argument) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Each value that differs between the runs of a plan must appear in the name, or two runs would
// write to the same file. Cycles, keys and stop conditions are the same for a whole plan and are
// left out. A change reads as _change5000-exchangeoff.
std::string nom_course(const Course& c, const char* extension) {
    std::string n = "ants" + std::to_string(c.fourmis);
    for (const Reglage& r : c.reglages) n += "_" + std::string(r.parametre->nom) + texte_valeur(*r.parametre, r.valeur);
    for (const Modification& m : c.changements)
        n += "_change" + std::to_string(m.cycle) + "-" + m.parametre->nom + texte_valeur(*m.parametre, m.valeur);
    if (!c.chemin_monde.empty()) n += "_world-" + racine_monde(c.chemin_monde);
    return n + "_seed" + std::to_string(c.graine) + extension;
}

// Each turn of the loop sets one condition or fails, so a result has at least one, and an empty
// text is refused. A condition given twice falls through to the last branch, because its first
// value is already set. The two may come in either order.
std::optional<Jusqua> lire_jusqua(std::string_view texte, std::string& erreur) {
    Jusqua j;
    std::size_t debut = 0;
    for (;;) {
        const std::size_t virgule = std::min(texte.find(',', debut), texte.size());
        const std::string_view e = texte.substr(debut, virgule - debut);
        const std::size_t egal = e.find('=');
        const std::string_view nom = e.substr(0, egal);
        const std::string_view valeur = egal == std::string_view::npos ? std::string_view() : e.substr(egal + 1);
        if (nom == "food" && !j.nourriture) {
            j.nourriture = entier_decimal(valeur, 0, 99);
            if (!j.nourriture) {
                erreur = "--until food=P: P is the percent of the start food left, from 0 to 99, not '" +
                         std::string(valeur) + "'";
                return std::nullopt;
            }
        } else if (nom == "idle" && !j.sans_prise) {
            j.sans_prise = entier_decimal(valeur, 1, CYCLE_MAX);
            if (!j.sans_prise) {
                erreur = "--until idle=K: K is a number of cycles from 1, not '" + std::string(valeur) + "'";
                return std::nullopt;
            }
        } else {
            erreur = "--until takes food=P (percent of the start food left), idle=K (cycles without food "
                     "taken) or both, food=P,idle=K; not '" + std::string(texte) + "'";
            return std::nullopt;
        }
        if (virgule == texte.size()) break;
        debut = virgule + 1;
    }
    return j;
}

// Food comes first whatever the order typed: idle=5000,food=10 is written back as
// food=10,idle=5000. That lets indice() compare conditions as plain text.
std::string texte_jusqua(const Jusqua& j) {
    std::string t;
    if (j.nourriture) t = "food=" + std::to_string(*j.nourriture);
    if (j.sans_prise) t += (t.empty() ? "idle=" : ",idle=") + std::to_string(*j.sans_prise);
    return t;
}

// Options that hold their default are left out, and the names of the output files come from
// nom_course, the same as in the sweep's naming.
std::string commande_course(const std::string& programme, const Course& c, const std::string& instantanes,
                            const std::string& statistiques, std::int64_t periode, const std::string& fourmis,
                            std::int64_t periode_fourmis) {
    std::string l = pour_le_shell(programme) + " --headless --ants " + std::to_string(c.fourmis) +
                    " --seed " + std::to_string(c.graine) + " --cycles " + std::to_string(c.cycles);
    for (const Reglage& r : c.reglages)
        l += " --set " + std::string(r.parametre->nom) + "=" + texte_valeur(*r.parametre, r.valeur);
    for (const Modification& m : c.changements) l += " --change " + texte_modification(m);
    if (!c.chemin_monde.empty()) l += " --world " + pour_le_shell(c.chemin_monde);
    if (!c.touches.empty()) l += " --keys " + pour_le_shell(texte_script(c.touches));
    if (c.jusqua) l += " --until " + texte_jusqua(*c.jusqua);
    if (!c.seuils.empty()) {
        l += " --thresholds ";
        for (std::size_t i = 0; i < c.seuils.size(); ++i) l += (i ? "," : "") + std::to_string(c.seuils[i]);
    }
    // This 1000 must stay equal to PLAT_DEFAUT and to the initial value of Course::plat. If the
    // default moved alone, a run at 1000 would be written without --flat and replayed with another
    // value.
    if (c.plat != 1000) l += " --flat " + std::to_string(c.plat);
    if (c.mesures != MESURES_TOUTES) l += " --measures " + texte_mesures(c.mesures);
    // Gives a run made alone the same number of patch columns as the sweep's table, which follows
    // the world of most patches and not this run's own.
    if (!c.chemin_monde.empty() && c.taches >= 0) l += " --patch-columns " + std::to_string(c.taches);
    if (!instantanes.empty())
        l += " --snapshot " + pour_le_shell(instantanes + "/" + nom_course(c, ".png"));
    if (!statistiques.empty()) {
        l += " --stats " + pour_le_shell(statistiques + "/" + nom_course(c, ".csv"));
        // The period has an effect only along with a statistics folder, and 0 leaves the program's
        // own rhythm.
        if (periode > 0) l += " --stats-every " + std::to_string(periode) + " --stats-start";
    }
    if (!fourmis.empty())
        l += " --ants-every " + std::to_string(periode_fourmis) + " " +
             pour_le_shell(fourmis + "/" + nom_course(c, ".csv"));
    return l + " --result -";
}

}  // namespace fm
