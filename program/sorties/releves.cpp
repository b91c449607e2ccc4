#include "program/sorties/releves.hpp"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdio>
#include <cstdlib>

#include "display/commun/calque.hpp"
#include "display/commun/panneau.hpp"
#include "platform/palette.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/sorties/gnuplot.hpp"
#include "program/sorties/signaux.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

bool ecrire_texte(std::FILE* f, const std::string& t) {
    return std::fwrite(t.data(), 1, t.size(), f) == t.size();
}

// The plot's script. It names only the files of the private folder it runs
// in: nothing the user typed goes into it. The curves have the names and
// colours the window's panel gives them (the columns' names), on the
// panel's black.
// The food's curves: the colony's three sources, or in a drawn world the
// food left in all and that of its first patches (SERIES_TACHES). With
// `depart`, each as a percent of its food then (none for a source that had
// none).
std::string courbes_nourriture(int taches, bool papier, const Figures* depart) {
    const auto serie = [papier](const SerieTrace& s, const char* style) {
        return papier ? serie_papier(s, style) : serie_gnuplot(s, style);
    };
    const auto colonne = [depart](int c, int au_depart) {
        if (depart == nullptr) return std::to_string(c);
        return au_depart > 0 ? "(100.0 * $" + std::to_string(c) + " / " + std::to_string(au_depart) + ")"
                             : std::string("(1/0)");
    };
    const auto tache = [depart](int k) {
        return depart != nullptr && k < static_cast<int>(depart->taches.size()) ? depart->taches[static_cast<std::size_t>(k)]
                                                                               : 0;
    };
    if (taches < 0)
        return "plot 'releves.csv' skip 1 using 1:" + colonne(2, depart ? depart->grand_bloc : 0) + " " +
               serie(SERIE_GRAND_BLOC, "lines lw 2") + ", \\\n"
               "     '' skip 1 using 1:" + colonne(3, depart ? depart->petit_bloc : 0) + " " +
               serie(SERIE_PETIT_BLOC, papier ? "lines lw 2 dt 2" : "lines lw 2") + ", \\\n"
               "     '' skip 1 using 1:" + colonne(4, depart ? depart->miettes : 0) + " " +
               serie(SERIE_MIETTES, papier ? "lines lw 2 dt 3" : "lines lw 2") + "\n";
    std::string p = "plot 'releves.csv' skip 1 using 1:" + colonne(taches + 2, depart ? depart->nourriture : 0) + " " +
                    serie(SERIE_NOURRITURE, "lines lw 2");
    for (int k = 0; k < taches && k < static_cast<int>(std::size(SERIES_TACHES)); ++k)
        p += ", \\\n     '' skip 1 using 1:" + colonne(k + 2, tache(k)) + " " +
             serie({SERIES_TACHES[k].nom, SERIES_TACHES[k].couleur}, papier ? "lines lw 1 dt 2" : "lines lw 2");
    return p + "\n";
}

}  // namespace

std::string script_releves(int fourmis, unsigned int graine, const std::string& lignes, bool papier,
                           const std::string& chemin, const Figures* depart) {
    const std::string titre =
        "fourmiliere - " + std::to_string(fourmis) + " ants - seed " + std::to_string(graine);
    // The patches' columns, from the header: the states' columns follow them.
    const std::string entete = lignes.substr(0, lignes.find('\n'));
    int taches = entete.find(",food_left") == std::string::npos ? -1 : 0;
    for (std::size_t p = entete.find(",patch_"); taches >= 0 && p != std::string::npos; p = entete.find(",patch_", p + 1))
        ++taches;
    const int decalage = taches < 0 ? 0 : taches + 1 - 3;
    const auto col = [decalage](int c) { return std::to_string(c + decalage); };
    // On paper, each state a dash of its own besides its colour.
    const auto etat = [papier](EtatFourmi e) {
        static const char* const DASHES[] = {"lines lw 2", "lines lw 2 dt 2", "lines lw 2 dt 3", "lines lw 2 dt 4",
                                             "lines lw 2 dt 5"};
        const SerieTrace& s = SERIES_ETATS[static_cast<int>(e)];
        return papier ? serie_papier(s, DASHES[static_cast<int>(e)]) : serie_gnuplot(s);
    };
    const auto fin = [&](const char* f) { return chemin.size() > 4 && chemin.compare(chemin.size() - 4, 4, f) == 0; };
    // A vector file when its name asks for one; on the screen's black unless on paper.
    const std::string terminal = fin(".svg")   ? "svg size 1000,760 font 'sans,11'"
                                 : fin(".pdf") ? "pdfcairo size 10in,7.6in font 'sans,10'"
                                               : "pngcairo size 1000,760 font 'sans,10'";
    const std::string fond = papier ? "#ffffff" : "#000000";
    return "set terminal " + terminal + " background '" + fond + "'\n"
           "set output 'trace.png'\n"
           "set datafile separator ','\n" + (papier ? allure_gnuplot_papier() : allure_gnuplot()) +
           "set grid\n"
           "set offsets 0, 0, graph 0.05, 0\n"
           "set key outside right top\n"
           "set xlabel 'cycle'\n"
           "set multiplot layout 2,1 title '" + titre + "' textcolor " + (papier ? "rgb '#000000'" : couleur_gnuplot(15)) + "\n"
           "set title 'food left (" + (depart ? "% of the start food" : "pixels") + ")'\n"
           + courbes_nourriture(taches, papier, depart) +
           "set title 'ants by state'\n"
           "plot 'releves.csv' skip 1 using 1:" + col(10) + " " + (papier ? serie_papier(SERIE_DEHORS, "lines lw 3 dt 2") : serie_gnuplot(SERIE_DEHORS, "lines lw 2 dt 2")) + ", \\\n"
           "     '' skip 1 using 1:" + col(6) + " " + etat(EtatFourmi::cherche) + ", \\\n"
           "     '' skip 1 using 1:" + col(7) + " " + etat(EtatFourmi::memoire) + ", \\\n"
           "     '' skip 1 using 1:" + col(8) + " " + etat(EtatFourmi::mur) + ", \\\n"
           "     '' skip 1 using 1:" + col(9) + " " + etat(EtatFourmi::perdue) + ", \\\n"
           "     '' skip 1 using 1:" + col(5) + " " + etat(EtatFourmi::au_nid) + "\n"
           "unset multiplot\n";
}


bool ecrire_releves(std::FILE* f) {
    if (std::fputs(entete_releves_course().c_str(), f) < 0) return false;
    for (const Figures& r : releves)
        if (!ecrire_texte(f, ligne_csv(r))) return false;
    return true;
}

void DiffusionReleves::fin_cycle(std::int64_t) {
    // Most cycles keep no row.
    if (diffuses_ == releves.size()) return;
    finir();
}

bool DiffusionReleves::finir() {
    if (!ok_) return false;
    std::string erreur;
    ok_ = ecrire_sur("-", [this](std::FILE* f) {
        bool ok = true;
        if (!entete_) ok = std::fputs(entete_releves_course().c_str(), f) >= 0;
        entete_ = true;
        for (; ok && diffuses_ < releves.size(); ++diffuses_) ok = ecrire_texte(f, ligne_csv(releves[diffuses_]));
        return ok;
    }, erreur);
    if (!ok_ && errno == EPIPE) lecteur_parti();
    return ok_;
}

bool tracer_releves(const std::string& chemin, int fourmis, unsigned int graine, std::string& erreur,
                    bool papier, const Figures* depart) {
    std::string lignes = entete_releves_course();
    for (const Figures& r : releves) lignes += ligne_csv(r);
    // The script reads the header before the rows are handed over.
    std::string script = script_releves(fourmis, graine, lignes, papier, chemin, depart);
    return tracer_gnuplot(chemin, {{"releves.csv", std::move(lignes)}}, std::move(script), "trace.png", erreur);
}

}  // namespace fm
