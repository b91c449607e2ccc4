/*
 * Writes a run's result as one CSV line and splits such lines back into fields. ligne_csv lays the
 * fields out in the order of entete_csv's columns, champs_csv undoes the quoting, and the two
 * forms of cle_de build a key from a row or from a run, so that the two can be matched.
 */
#include "program/experience_ligne.hpp"

#include <cstdint>
#include <cstdio>

#include "program/decimal.hpp"

namespace fm {

namespace {

// ligne_csv writes its fields in this order and cle_de reads the first four by position, so a
// change here has to be made there too.
const char* const COLONNES =
    "ants,seed,cycles,keys,end,status,cycle,big_block,small_block,crumbs,"
    "at_nest,searching,remembering,wall,lost,half_food_cycle,nine_tenths_food_cycle,ant_steps,message";

// With no default in the switch a compiler can warn of an enumerator left out; the last return
// serves a value outside them.
const char* nom_fin(Fin f) {
    switch (f) {
        case Fin::cycles: return "cycles";
        case Fin::touche: return "key";
        case Fin::erreur: return "error";
        case Fin::plantage: return "crash";
    }
    return "crash";
}

// A field as CSV wants it: in quotes, its quotes doubled, when it holds a
// comma or a quote. Line ends and other control characters become blanks,
// so that a row is always one line.
std::string champ(const std::string& s) {
    std::string t;
    bool citer = false;
    for (char c : s) {
        // Without the cast, where char is signed, bytes from 0x80 up would be negative and turn
        // into blanks, and accented UTF-8 text would be lost.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        if (c == ',' || c == '"') citer = true;
        if (c == '"') t += '"';
        t += c;
    }
    return citer ? '"' + t + '"' : t;
}

// Empty rather than 0, as 0 would read as a cycle.
std::string facultatif(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : ""; }

}  // namespace

// secondes must agree with whether ligne_csv is given a time, or rows and header differ by one
// field.
std::string entete_csv(bool secondes) {
    std::string e = COLONNES;
    e.append(secondes ? ",seconds\n" : "\n");
    return e;
}

std::string ligne_csv(const ResultatCourse& r, std::optional<double> secondes) {
    const Course& c = r.course;
    std::string l = std::to_string(c.fourmis) + ',' + std::to_string(c.graine) + ',' +
                    std::to_string(c.cycles) + ',' + champ(texte_script(c.touches)) + ',' +
                    nom_fin(r.fin) + ',' + std::to_string(r.statut) + ',';
    if (r.fin != Fin::plantage) l += std::to_string(r.cycle);
    l += ',';
    if (r.complet) {
        const FiguresFin& f = r.figures;
        for (const int v : {f.grand_bloc, f.petit_bloc, f.miettes, f.au_nid, f.cherche, f.memoire, f.mur,
                            f.perdue})
            l += std::to_string(v) + ',';
        l += facultatif(r.moitie) + ',' + facultatif(r.neuf_dixiemes) + ',' + std::to_string(r.pas) + ',';
    } else {
        // The figures stay empty but keep their commas, so that the message still falls under its
        // column.
        l += ",,,,,,,,,,,";
    }
    l += champ(r.message);
    if (secondes) {
        char s[32];
        std::snprintf(s, sizeof s, ",%.3f", *secondes);
        l += s;
    }
    return l + '\n';
}

// Nothing is returned for an unclosed quote, a quote inside a bare field or a line end outside
// quotes. a,"b,""c""", gives three fields: a, then b,"c", then an empty one for the last comma; an
// empty line gives one empty field.
std::optional<std::vector<std::string>> champs_csv(std::string_view ligne) {
    std::vector<std::string> champs(1);
    std::size_t i = 0;
    bool debut = true;
    while (i < ligne.size()) {
        const char c = ligne[i];
        if (debut && c == '"') {
            // A quoted field: up to the lone quote, which a comma or the end follows.
            for (++i;; ++i) {
                if (i >= ligne.size()) return std::nullopt;
                if (ligne[i] == '"') {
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
            if (i < ligne.size() && ligne[i] != ',') return std::nullopt;
            debut = false;
            // i is on the comma or at the end, so the next turn handles the comma and opens the
            // next field.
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

// A header line gives nothing, since "ants" is no number; fields past the fourth are ignored.
std::optional<Cle> cle_de(const std::vector<std::string>& champs) {
    if (champs.size() < 4) return std::nullopt;
    const auto f = entier_decimal(champs[0], 0, INT64_MAX), g = entier_decimal(champs[1], 0, INT64_MAX),
               c = entier_decimal(champs[2], 0, INT64_MAX);
    if (!f || !g || !c) return std::nullopt;
    return Cle{*f, *g, *c, champs[3]};
}

// The script goes through texte_script as in ligne_csv, so that it compares with the keys field
// read back from a row.
Cle cle_de(const Course& c) { return Cle{c.fourmis, c.graine, c.cycles, texte_script(c.touches)}; }

}  // namespace fm
