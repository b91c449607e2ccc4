/*
 * Turns the runs of a sweep into CSV rows and reads such rows back. An Axes says which optional
 * columns a table has: entete_csv writes the header from it, axes_entete recovers it from a
 * header, and cle_de uses it to find a run's settings in a row's fields. ligne_csv takes the same
 * choices from the run itself. Header, rows and both readers rely on one column order, so a column
 * added or moved in one must be added or moved in the others. The lists of names below are shared
 * by the writers and the readers, and champs_csv splits those lists as well as the rows.
 */
#include "program/plan/experience_ligne.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/figures.hpp"
#include "program/ecriture/decimal.hpp"
#include "simulation/cycle.hpp"

namespace fm {

namespace {

// The run's own columns, then those of its axes, then what it gave.
const char* const COLONNES_COURSE = "ants,seed,cycles,keys";
// The order matters beyond the header: colonnes_fin cuts this text at ",at_nest", and axes_entete
// expects the first patch column three places after "end".
const char* const COLONNES_FIGURES =
    "end,status,cycle,big_block,small_block,crumbs,at_nest,searching,remembering,wall,lost";
const char* const COLONNES_CLASSIQUES = "half_food_cycle,nine_tenths_food_cycle";
const char* const COLONNES_PAS = "ant_steps";
// The place of a name here is its bit in a mask of measures, and ligne_csv lists its values in
// this same order. The five shares must stay last, because lire_mesures sets them as the top bits.
// The eleven names fit the 16 bits of the mask.
const char* const COLONNES_MESURES =
    "contacts_total,exchanges_total,distance,food_eaten,last_food_cycle,flat_cycle,share_at_nest,"
    "share_searching,share_remembering,share_wall,share_lost";
// The states in the order of their share columns.
constexpr EtatFourmi ORDRE_PARTS[] = {EtatFourmi::au_nid, EtatFourmi::cherche, EtatFourmi::memoire,
                                      EtatFourmi::mur, EtatFourmi::perdue};

std::string colonne_seuil(std::int64_t p) { return "food_" + std::to_string(p) + "_cycle"; }

// The columns after the run's and its axes': the figures, the thresholds, the steps.
std::string colonnes_fin(const Axes& a) {
    // The trailing comma lets the next group be appended directly, and it survives the cut made
    // for patches below.
    std::string c = std::string(COLONNES_FIGURES) + ",";
    // A negative count means no patch columns and keeps the three sources; zero still replaces
    // them, by food_left alone.
    if (a.taches >= 0) {
        // In a drawn world, the patches in place of the scene's three sources.
        std::string t = "end,status,cycle,";
        for (int k = 1; k <= a.taches; ++k) t += "patch_" + std::to_string(k) + ",";
        // With 2 patches this gives end,status,cycle,patch_1,patch_2,food_left,at_nest and so on:
        // the part kept from c starts at its comma.
        c = t + "food_left" + c.substr(c.find(",at_nest"));
    }
    if (a.seuils.empty()) {
        c += COLONNES_CLASSIQUES;
    } else {
        c += "start_food";
        for (const std::int64_t p : a.seuils) c += "," + colonne_seuil(p);
    }
    c += std::string(",") + COLONNES_PAS;
    // Dereferenced without a test, as in the other uses on these constant lists: they hold no
    // quote and no line end, which are what champs_csv refuses.
    const auto mesures = champs_csv(COLONNES_MESURES);
    for (std::size_t k = 0; k < mesures->size(); ++k)
        if (a.mesures & (1u << k)) c += "," + (*mesures)[k];
    return c + ",message";
}

// The number of the measures chosen.
std::size_t nombre_mesures(std::uint16_t m) {
    std::size_t n = 0;
    // Each pass clears the lowest bit set, so 10110 in binary takes three passes and gives 3.
    for (; m != 0; m &= static_cast<std::uint16_t>(m - 1)) ++n;
    return n;
}

// A share of the ant-cycles, to the ten-thousandth.
std::string part(std::int64_t n, std::int64_t total) {
    // A total of zero gives 0.0000 instead of a division by zero; 1 of 3 gives 0.3333.
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", total > 0 ? static_cast<double>(n) / static_cast<double>(total) : 0.0);
    return t;
}

const char* nom_fin(Fin f) {
    switch (f) {
        case Fin::cycles: return "cycles";
        case Fin::touche: return "key";
        case Fin::erreur: return "error";
        case Fin::plantage: return "crash";
        case Fin::peu_de_nourriture: return "food";
        case Fin::sans_prise: return "idle";
    }
    // Reached by a value that none of the cases names, which is then written as a crash.
    return "crash";
}

// A field as CSV wants it: in quotes, its quotes doubled, when it holds a
// comma or a quote. Line ends and other control characters become blanks,
// so that a row is always one line.
std::string champ(const std::string& s) {
    // For example a,"b becomes "a,""b", which champs_csv reads back as a,"b.
    std::string t;
    bool citer = false;
    for (char c : s) {
        // The cast matters where char is signed: the bytes of an accented letter in UTF-8 would be
        // negative there, and so taken for control characters and blanked.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        if (c == ',' || c == '"') citer = true;
        if (c == '"') t += '"';
        t += c;
    }
    return citer ? '"' + t + '"' : t;
}

// An absent value leaves the field empty, which keeps it distinct from a written 0.
std::string facultatif(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : ""; }

// Whether a figure's column (those a row may have after its settings) has this name.
bool nom_de_figure(std::string_view nom) {
    // Asked by colonne_parametre, so that a parameter sharing a figure's name does not give the
    // table two columns of that name.
    for (const char* liste : {COLONNES_FIGURES, COLONNES_CLASSIQUES, COLONNES_PAS, COLONNES_MESURES}) {
        const auto noms = champs_csv(liste);  // held here: the loop outlives no temporary
        for (const std::string& n : *noms)
            if (n == nom) return true;
    }
    return nom == "start_food" || nom == "message" || nom == "seconds";
}

}  // namespace

// Reads the names from left to right, each adding its bits to the mask. An empty text is refused,
// since its single empty name is no measure.
std::optional<std::uint16_t> lire_mesures(std::string_view texte, std::string& erreur) {
    const auto noms = champs_csv(COLONNES_MESURES);
    std::uint16_t m = 0;
    // The test is <= so that the empty name after a trailing comma is looked at too, and refused.
    // After the last name debut is size + 1, which ends the loop.
    for (std::size_t debut = 0; debut <= texte.size();) {
        const std::size_t virgule = std::min(texte.find(',', debut), texte.size());
        const std::string_view nom = texte.substr(debut, virgule - debut);
        debut = virgule + 1;
        // For a name not in the list, k is the size of the list; the last test of the chain below
        // relies on it.
        const auto k = std::find(noms->begin(), noms->end(), nom) - noms->begin();
        // The word "none" counts only as the whole text. For "shares", five ones are shifted by 11
        // - 5 = 6, which sets bits 6 to 10, the last five names.
        if (nom == "all") m = MESURES_TOUTES;
        else if (nom == "none" && texte == "none") m = 0;
        else if (nom == "shares") m = static_cast<std::uint16_t>(m | (((1u << std::size(ORDRE_PARTS)) - 1) << (noms->size() - std::size(ORDRE_PARTS))));
        else if (static_cast<std::size_t>(k) < noms->size()) m = static_cast<std::uint16_t>(m | (1u << k));
        else {
            erreur = "--measures: '" + std::string(nom) + "' is not a measure (" + COLONNES_MESURES +
                     ", shares, all, or none alone)";
            return std::nullopt;
        }
    }
    return m;
}

// The reverse of lire_mesures, which accepts this text, "none" included, and gives the same mask
// back. Bits beyond the list of names are ignored.
std::string texte_mesures(std::uint16_t mesures) {
    const auto noms = champs_csv(COLONNES_MESURES);
    std::string t;
    for (std::size_t k = 0; k < noms->size(); ++k)
        if (mesures & (1u << k)) t += (t.empty() ? "" : ",") + (*noms)[k];
    return t.empty() ? "none" : t;
}

std::string colonne_parametre(const DescriptionParametre& d) {
    return nom_de_figure(d.nom) ? std::string("set_") + d.nom : std::string(d.nom);
}

// The name is looked up without its "set_", then the column is rebuilt and compared. A bare figure
// name is thus not taken for a parameter, nor is "set_" accepted before a parameter that does not
// need it.
const DescriptionParametre* parametre_de_colonne(std::string_view nom) {
    const DescriptionParametre* d = parametre_nomme(nom.substr(0, 4) == "set_" ? nom.substr(4) : nom);
    return d != nullptr && colonne_parametre(*d) == nom ? d : nullptr;
}

Axes axes_de(const Course& c) {
    Axes a;
    a.jusqua = c.jusqua.has_value();
    for (const Reglage& r : c.reglages) a.axes_parametres.push_back(r.parametre);
    for (const Modification& m : c.changements) a.changements.push_back({m.cycle, m.parametre});
    a.axe_monde = !c.chemin_monde.empty();
    a.seuils = c.seuils;
    // Without a world column the count is forced to -1, whatever the run carries, so that the
    // scene's three sources are kept.
    a.taches = a.axe_monde ? c.taches : -1;
    a.mesures = c.mesures;
    return a;
}

// Walks the header with i, group by group in the order entete_csv writes them, and gives nothing
// when a group is malformed. The guesses made on the way are settled at the end, by rebuilding the
// last columns and comparing.
std::optional<Axes> axes_entete(const std::vector<std::string>& entete) {
    const auto course = champs_csv(COLONNES_COURSE);
    if (entete.size() < course->size() || !std::equal(course->begin(), course->end(), entete.begin()))
        return std::nullopt;
    Axes a;
    std::size_t i = course->size();
    if (i < entete.size() && entete[i] == "until") {
        a.jusqua = true;
        ++i;
    }
    std::size_t suivant = 0;  // the place in the table a parameter may take
    for (; i < entete.size(); ++i) {
        const DescriptionParametre* d = parametre_de_colonne(entete[i]);
        // Ranks must strictly grow, so a repeated or misplaced parameter ends the loop. It is then
        // left where another column is expected, and the final comparison refuses the header.
        if (d == nullptr || rang_parametre(d) < suivant) break;
        suivant = rang_parametre(d) + 1;
        a.axes_parametres.push_back(d);
    }
    // change_C_NAME, by cycle then in the table's order, each once.
    for (; i < entete.size() && entete[i].rfind("change_", 0) == 0; ++i) {
        // Skips the 7 characters of "change_". In change_500_NAME the cycle is 500 and the name is
        // all that follows the first underscore, so it may hold underscores itself.
        const std::string_view n = std::string_view(entete[i]).substr(7);
        const std::size_t barre = n.find('_');
        const auto c = barre == std::string_view::npos ? std::nullopt
                                                       : entier_decimal_ecrit(n.substr(0, barre), 1, CYCLE_MAX);
        const DescriptionParametre* d = c ? parametre_nomme(n.substr(barre + 1)) : nullptr;
        if (d == nullptr || !refus_changement(*d).empty()) return std::nullopt;
        const ColonneChangement k{*c, d};
        if (!a.changements.empty()) {
            const ColonneChangement& avant = a.changements.back();
            if (avant.cycle > k.cycle || (avant.cycle == k.cycle && rang_parametre(avant.parametre) >= rang_parametre(d)))
                return std::nullopt;
        }
        a.changements.push_back(k);
    }
    if (i < entete.size() && entete[i] == "world") {
        a.axe_monde = true;
        ++i;
    }
    // A drawn world's patches, counted from their columns.
    if (a.axe_monde && i + 3 < entete.size() && (entete[i + 3] == "food_left" || entete[i + 3] == "patch_1")) {
        // The 3 skips end, status and cycle. With patch_1, patch_2, food_left the count stops at
        // 2; with food_left at once it stays 0.
        a.taches = 0;
        while (i + 3 + static_cast<std::size_t>(a.taches) < entete.size() &&
               entete[i + 3 + static_cast<std::size_t>(a.taches)] == "patch_" + std::to_string(a.taches + 1))
            ++a.taches;
    }
    // The thresholds, read from their columns' names, then checked whole
    // against the columns they make.
    const std::size_t figures =
        champs_csv(COLONNES_FIGURES)->size() + (a.taches >= 0 ? static_cast<std::size_t>(a.taches) + 1 - 3 : 0);
    // The 11 figures lose the three sources and gain the patches and food_left: 4 patches give 11
    // + 4 + 1 - 3 = 13. With none, the unsigned difference wraps, but the sum wraps back to 9.
    if (i + figures < entete.size() && entete[i + figures] == "start_food")
        for (std::size_t k = i + figures + 1; k < entete.size(); ++k) {
            const std::string& n = entete[k];
            // 11 is the length of "food_" and "_cycle" together, so in food_50_cycle the number is
            // the 2 characters from place 5. The first column of another shape ends the
            // thresholds.
            if (n.size() < 11 || n.compare(0, 5, "food_") != 0 || n.compare(n.size() - 6, 6, "_cycle") != 0) break;
            const auto p = entier_decimal_ecrit(std::string_view(n).substr(5, n.size() - 11), 1, 100);
            // Thresholds must strictly grow, hence no duplicates.
            if (!p || (!a.seuils.empty() && *p <= a.seuils.back())) return std::nullopt;
            a.seuils.push_back(*p);
        }
    // The measures chosen, after the steps: those of their columns that
    // follow it (none in a table made before them), checked whole below.
    a.mesures = 0;
    const auto pas = std::find(entete.begin() + static_cast<std::ptrdiff_t>(i), entete.end(), COLONNES_PAS);
    const auto mesures = champs_csv(COLONNES_MESURES);
    std::size_t k = 0;
    // Does not step past the end when ant_steps is missing. k only moves forward, so the measures
    // must follow the list's order: distance,flat_cycle,message sets bits 2 and 5, then "message"
    // runs k to the end and stops the loop.
    for (auto c = pas == entete.end() ? pas : pas + 1; c != entete.end(); ++c) {
        while (k < mesures->size() && (*mesures)[k] != *c) ++k;
        if (k == mesures->size()) break;
        a.mesures = static_cast<std::uint16_t>(a.mesures | (1u << k));
    }
    // The comparison that decides: the columns these axes would give must stand at i, exactly.
    // Columns after them, such as "seconds", are allowed. The subtraction cannot wrap, as i stays
    // within the header.
    const auto fin = champs_csv(colonnes_fin(a));
    if (entete.size() - i < fin->size() || !std::equal(fin->begin(), fin->end(), entete.begin() + static_cast<std::ptrdiff_t>(i)))
        return std::nullopt;
    if (!a.seuils.empty() && entete[i + figures] != "start_food") return std::nullopt;
    return a;
}

// The argument secondes must agree with whether ligne_csv is given a time, or the rows and the
// header differ by one column.
std::string entete_csv(bool secondes, const Axes& axes) {
    std::string e = COLONNES_COURSE;
    if (axes.jusqua) e.append(",until");
    for (const DescriptionParametre* d : axes.axes_parametres) e.append(",").append(colonne_parametre(*d));
    for (const ColonneChangement& k : axes.changements) e.append(",").append(colonne_changement(k.cycle, k.parametre));
    if (axes.axe_monde) e.append(",world");
    e.append(",").append(colonnes_fin(axes));
    e.append(secondes ? ",seconds\n" : "\n");
    return e;
}

// Writes each field with its comma after it, up to the message, which has none. The optional
// fields depend on the run's own content, so the runs of one table must share the same axes for
// its rows to line up.
std::string ligne_csv(const ResultatCourse& r, std::optional<double> secondes) {
    const Course& c = r.course;
    std::string l = std::to_string(c.fourmis) + ',' + std::to_string(c.graine) + ',' +
                    std::to_string(c.cycles) + ',' + champ(texte_script(c.touches)) + ',';
    if (c.jusqua) l += champ(texte_jusqua(*c.jusqua)) + ',';
    for (const Reglage& g : c.reglages) l += texte_valeur(*g.parametre, g.valeur) + ',';
    for (const Modification& m : c.changements) l += texte_valeur(*m.parametre, m.valeur) + ',';
    if (!c.chemin_monde.empty()) l += champ(c.chemin_monde) + ',';
    l += std::string(nom_fin(r.fin)) + ',' + std::to_string(r.statut) + ',';
    // A crashed run leaves its cycle empty; the comma below is still written to hold the place.
    if (r.fin != Fin::plantage) l += std::to_string(r.cycle);
    l += ',';
    if (r.complet) {
        const FiguresFin& f = r.figures;
        const Axes a = axes_de(c);
        if (a.taches >= 0) {
            // The run's own patches; those of the sweep's other worlds, empty.
            for (int k = 0; k < a.taches; ++k)
                l += (static_cast<std::size_t>(k) < f.taches.size() ? std::to_string(f.taches[static_cast<std::size_t>(k)])
                                                                    : std::string()) + ',';
            l += std::to_string(f.nourriture) + ',';
        } else {
            for (const int v : {f.grand_bloc, f.petit_bloc, f.miettes}) l += std::to_string(v) + ',';
        }
        for (const int v : {f.au_nid, f.cherche, f.memoire, f.mur, f.perdue}) l += std::to_string(v) + ',';
        if (c.seuils.empty()) {
            l += facultatif(r.moitie) + ',' + facultatif(r.neuf_dixiemes) + ',';
        } else {
            l += std::to_string(r.nourriture_depart) + ',';
            for (std::size_t i = 0; i < c.seuils.size(); ++i)
                l += facultatif(i < r.seuils.size() ? r.seuils[i] : std::nullopt) + ',';
        }
        // From here the fields are the same with or without patches and thresholds.
        l += std::to_string(r.pas) + ',';
        const Mesures& m = r.mesures;
        // All eleven values are prepared in the order of COLONNES_MESURES, then filtered by the
        // mask; a value put elsewhere would land under another column's name.
        std::vector<std::string> v;
        for (const std::int64_t n : {m.contacts, m.echanges, m.distance, m.mangee, m.derniere_prise})
            v.push_back(std::to_string(n));
        v.push_back(facultatif(m.plat));
        for (const EtatFourmi e : ORDRE_PARTS) v.push_back(part(m.etats[static_cast<int>(e)], m.fourmis_cycles));
        for (std::size_t k = 0; k < v.size(); ++k)
            if (c.mesures & (1u << k)) l += v[k] + ',';
    } else {
        // The figures, the thresholds (and the start food), the steps and the measures, empty.
        const int taches = axes_de(c).taches;
        // One comma for each empty field, since the row already ends with the comma after the
        // cycle. With no patches, thresholds or measures that is 8 + 2 + 1 + 0 = 11, and the
        // message then falls in its own column.
        const std::size_t vides = (taches >= 0 ? static_cast<std::size_t>(taches) + 1 + 5 : 8) + (c.seuils.empty() ? 2 : 1 + c.seuils.size()) + 1 + nombre_mesures(c.mesures);
        l += std::string(vides, ',');
    }
    l += champ(r.message);
    if (secondes) {
        char s[32];
        std::snprintf(s, sizeof s, ",%.3f", *secondes);
        l += s;
    }
    return l + '\n';
}

// The reverse of champs_csv for fields already split. Quotes are put back only where champ needs
// them, so a field that was quoted without need comes out bare.
std::string ligne_de_champs(const std::vector<std::string>& champs) {
    std::string l;
    for (std::size_t i = 0; i < champs.size(); ++i) {
        if (i > 0) l += ',';
        l += champ(champs[i]);
    }
    return l + '\n';
}

// Splits one line, given without its line end, which is refused outside quotes. An empty line
// gives one empty field and a trailing comma gives an empty last one. Nothing is returned when the
// quoting is malformed.
std::optional<std::vector<std::string>> champs_csv(std::string_view ligne) {
    std::vector<std::string> champs(1);
    std::size_t i = 0;
    bool debut = true;
    while (i < ligne.size()) {
        const char c = ligne[i];
        if (debut && c == '"') {
            // A quoted field: up to the lone quote, which a comma or the end follows.
            for (++i;; ++i) {
                // The line ended inside the quotes.
                if (i >= ligne.size()) return std::nullopt;
                if (ligne[i] == '"') {
                    // A doubled quote stands for one: "a""b",c gives a"b and c.
                    if (i + 1 < ligne.size() && ligne[i + 1] == '"') {
                        champs.back() += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                champs.back() += ligne[i];
            }
            // Text right after the closing quote is refused. Otherwise i is on the comma or at the
            // end, and the continue leaves that comma to the next pass, which opens the new field.
            if (i < ligne.size() && ligne[i] != ',') return std::nullopt;
            debut = false;
            continue;
        }
        if (c == ',') {
            champs.emplace_back();
            debut = true;
        } else if (c == '"' || c == '\n' || c == '\r') {
            return std::nullopt;
        } else {
            champs.back() += c;
            debut = false;
        }
        ++i;
    }
    return champs;
}

// Reads a run's key from a row's fields, consuming them with i in the order of the header. The
// size is tested first, because the indexing below is not checked.
std::optional<Cle> cle_de(const std::vector<std::string>& champs, const Axes& axes) {
    if (champs.size() < colonne_fin(axes)) return std::nullopt;
    const auto f = entier_decimal(champs[0], 0, INT64_MAX), g = entier_decimal(champs[1], 0, INT64_MAX),
               c = entier_decimal(champs[2], 0, INT64_MAX);
    if (!f || !g || !c) return std::nullopt;
    Cle cle{*f, {}, {}, *g, *c, champs[3], {}};
    std::size_t i = 4;
    if (axes.jusqua) cle.jusqua = champs[i++];
    for (const DescriptionParametre* d : axes.axes_parametres) {
        std::int16_t v = 0;
        // lire_valeur answers with an empty text when it succeeds; anything else rejects the row.
        if (!lire_valeur(*d, champs[i++], v).empty()) return std::nullopt;
        cle.valeurs.push_back(v);
    }
    for (const ColonneChangement& k : axes.changements) {
        std::int16_t v = 0;
        if (!lire_valeur(*k.parametre, champs[i++], v).empty()) return std::nullopt;
        // The changes follow the settings in the same list, as in the key made from a Course
        // below.
        cle.valeurs.push_back(v);
    }
    if (axes.axe_monde) {
        cle.chemin_monde = champs[i];
        // ligne_csv writes a world only when its path is not empty, so an empty field here cannot
        // belong to such a row.
        if (cle.chemin_monde.empty()) return std::nullopt;
    }
    return cle;
}

// The key of a run from its own data. Its script and until condition go through the same
// texte_script and texte_jusqua as in ligne_csv, so a change to their format reaches the rows and
// the keys together.
Cle cle_de(const Course& c) {
    Cle cle{c.fourmis, {}, c.chemin_monde, c.graine, c.cycles, texte_script(c.touches),
            c.jusqua ? texte_jusqua(*c.jusqua) : std::string()};
    for (const Reglage& r : c.reglages) cle.valeurs.push_back(r.valeur);
    for (const Modification& m : c.changements) cle.valeurs.push_back(m.valeur);
    return cle;
}

}  // namespace fm
