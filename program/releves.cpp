/*
 * Turns the rows kept in releves into CSV text for three uses: written whole to an open file,
 * streamed to the standard output during the run, or handed to gnuplot as the data of a picture.
 * All three start with ENTETE_CSV and format rows with ligne_csv, so they share one column layout.
 * The streaming side remembers its place in diffuses_, and fin_cycle sends new rows through finir.
 * The plot's script picks its columns by number, so a change in the order of the CSV columns must
 * be followed there.
 */
#include "program/releves.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "display/commun/calque.hpp"
#include "display/commun/panneau.hpp"
#include "platform/palette.hpp"
#include "program/ecriture.hpp"
#include "program/gnuplot.hpp"
#include "program/signaux.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

bool ecrire_texte(std::FILE* f, const std::string& t) {
    return std::fwrite(t.data(), 1, t.size(), f) == t.size();
}

// A colour code of the palette as gnuplot writes a colour.
std::string rgb(std::uint8_t code) {
    char t[16];
    std::snprintf(t, sizeof t, "'#%02X%02X%02X'", palette_rgb[code][0], palette_rgb[code][1], palette_rgb[code][2]);
    return t;
}

// The plot's script. It names only the files of the private folder it runs
// in: nothing the user typed goes into it. The curves have the names and
// colours the window's panel gives them (the columns' names), on the
// panel's black.
std::string script_de(int fourmis, unsigned int graine) {
    const std::string titre =
        "fourmiliere - " + std::to_string(fourmis) + " ants - seed " + std::to_string(graine);
    // An empty file name makes gnuplot read the previous file again, so these curves must follow
    // one that names releves.csv. Columns count from 1: etat(EtatFourmi::cherche, 6) draws the
    // sixth column against the first.
    auto etat = [](EtatFourmi e, int colonne) {
        return "'' skip 1 using 1:" + std::to_string(colonne) + " with lines lw 2 lc rgb " + rgb(couleur_etat(e)) +
               " title '" + nom_etat(e) + "'";
    };
    // noenhanced keeps the underscore of big_block from being drawn as a subscript, and skip 1
    // passes over the header row.
    return "set terminal pngcairo size 1000,760 font 'sans,10' background '#000000'\n"
           "set output 'trace.png'\n"
           "set termoption noenhanced\n"
           "set datafile separator ','\n"
           "set border lc rgb '#AAAAAA'\n"
           "set grid lc rgb '#555555'\n"
           "set key outside right top textcolor rgb '#AAAAAA'\n"
           "set offsets 0, 0, graph 0.05, 0\n"
           "set xlabel 'cycle' textcolor rgb '#AAAAAA'\n"
           "set multiplot layout 2,1 title '" + titre + "' textcolor rgb '#FFFFFF'\n"
           "set title 'food left (pixels)' textcolor rgb '#AAAAAA'\n"
           "plot 'releves.csv' skip 1 using 1:2 with lines lw 2 lc rgb " + rgb(COULEUR_GRAND_BLOC) + " title 'big_block', \\\n"
           "     '' skip 1 using 1:3 with lines lw 2 lc rgb " + rgb(COULEUR_PETIT_BLOC) + " title 'small_block', \\\n"
           "     '' skip 1 using 1:4 with lines lw 2 lc rgb " + rgb(COULEUR_MIETTES) + " title 'crumbs'\n"
           "set title 'ants by state' textcolor rgb '#AAAAAA'\n"
           "plot 'releves.csv' skip 1 using 1:10 with lines lw 2 dt 2 lc rgb " + rgb(COULEUR_DEHORS) + " title 'out', \\\n"
           "     " + etat(EtatFourmi::cherche, 6) + ", \\\n"
           "     " + etat(EtatFourmi::memoire, 7) + ", \\\n"
           "     " + etat(EtatFourmi::mur, 8) + ", \\\n"
           "     " + etat(EtatFourmi::perdue, 9) + ", \\\n"
           "     " + etat(EtatFourmi::au_nid, 5) + "\n"
           "unset multiplot\n";
}

}  // namespace

bool ecrire_releves(std::FILE* f) {
    if (std::fputs(ENTETE_CSV, f) < 0) return false;
    for (const Figures& r : releves)
        if (!ecrire_texte(f, ligne_csv(r))) return false;
    return true;
}

void DiffusionReleves::fin_cycle(std::int64_t) {
    // Most cycles keep no row.
    if (diffuses_ == releves.size()) return;
    finir();
}

// Sends the rows from diffuses_ onwards, so it can be called repeatedly: with 3 of 5 rows gone, it
// sends rows 3 and 4 and leaves diffuses_ at 5. A failure stays in ok_, and later calls then
// return false without writing.
bool DiffusionReleves::finir() {
    if (!ok_) return false;
    std::string erreur;
    ok_ = ecrire_sur("-", [this](std::FILE* f) {
        bool ok = true;
        // The header goes out on the first call even when no row is waiting.
        if (!entete_) ok = std::fputs(ENTETE_CSV, f) >= 0;
        entete_ = true;
        for (; ok && diffuses_ < releves.size(); ++diffuses_) ok = ecrire_texte(f, ligne_csv(releves[diffuses_]));
        return ok;
    }, erreur);
    if (!ok_ && errno == EPIPE) lecteur_parti();
    return ok_;
}

bool tracer_releves(const std::string& chemin, int fourmis, unsigned int graine,
                    std::string& erreur) {
    std::string lignes = ENTETE_CSV;
    for (const Figures& r : releves) lignes += ligne_csv(r);
    return tracer_gnuplot(chemin, {{"releves.csv", std::move(lignes)}}, script_de(fourmis, graine),
                          "trace.png", erreur);
}

}  // namespace fm
