/*
 * Reads the tables of experiments and writes one summary of them, and lists the colony's
 * parameters in columns. executer_resume walks its arguments, reads each table whole, has
 * resumer_table try it alone, then joins the texts and summarises the lot before anything goes to
 * the output. executer_parametres sends what liste_parametres builds to the standard output. Both
 * return the exit status: 0 when done, 2 for a refused command line, 1 when reading, summarising
 * or writing fails.
 */
#include "program/commandes.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "colony/parametres.hpp"
#include "program/ecriture.hpp"
#include "program/resume.hpp"

namespace fm {

namespace {

const char* const USAGE_RESUME =
    "usage: fourmiliere summary [--out FILE] TABLE.csv ...\n"
    "  One row per setting of the experiments' tables (parts of a sweep, merged\n"
    "  or not; - for the standard input): the number of runs and, for each\n"
    "  figure, count, mean, standard deviation, min, quartiles, median, max and\n"
    "  a 95 % interval of the median (order statistics). A run that never\n"
    "  reached a threshold counts in *_never and as more than its last cycle.\n"
    "\n"
    "  --out FILE   the summary, written beside and renamed (- for stdout, the default)\n"
    "  --help       show this help\n";

// Replaces texte with the whole input, byte for byte: the buffer iterators skip no blanks, and a
// file is opened in binary so its line ends stay as they are.
bool lire_texte(const std::string& nom, std::string& texte, std::string& erreur) {
    if (nom == "-") {
        texte.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream f(nom, std::ios::binary);
    if (!f) {
        // A failed open may leave errno at 0, whose text would not describe an error; EIO stands
        // in for it then.
        erreur = "cannot read " + texte_affichable(nom) + ": " + std::strerror(errno ? errno : EIO);
        return false;
    }
    texte.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (f.bad()) {
        erreur = "cannot read " + texte_affichable(nom);
        return false;
    }
    return true;
}

int refuser(const std::string& message) {
    std::fprintf(stderr, "fourmiliere summary: %s\nsee fourmiliere summary --help\n", message.c_str());
    return 2;
}

}  // namespace

int executer_resume(int argc, const char* const* argv) {
    std::vector<std::string> fichiers;
    std::string sortie = "-";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(USAGE_RESUME, stdout);
            return 0;
        }
        if (a == "--out") {
            if (i + 1 >= argc) return refuser("--out needs a file");
            // The next word is taken whatever it looks like, so "--out -" names the standard
            // output; a later --out replaces an earlier one.
            sortie = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here: the size test lets it through as a table, the
            // standard input.
            return refuser("unknown option " + texte_affichable(a));
        } else {
            fichiers.push_back(a);
        }
    }
    if (fichiers.empty()) return refuser("no table given");
    std::string tout, erreur;
    for (const std::string& f : fichiers) {
        std::string texte;
        if (!lire_texte(f, texte, erreur)) {
            std::fprintf(stderr, "fourmiliere summary: %s\n", erreur.c_str());
            return 1;
        }
        // Each table is summarised alone first and the result dropped: an error can then name its
        // file, which the joined text no longer could.
        const std::optional<std::string> seul = resumer_table(texte, erreur);
        if (!seul) {
            std::fprintf(stderr, "fourmiliere summary: %s: %s\n", texte_affichable(f).c_str(), erreur.c_str());
            return 1;
        }
        // Without this, a table whose last line has no newline would run into the next one: "a,1"
        // and "b,2" would read "a,1b,2".
        if (!tout.empty() && tout.back() != '\n') tout += '\n';
        tout += texte;
    }
    // Tables accepted one by one are checked again as a whole; if that fails, the || stops before
    // the output is touched.
    const std::optional<std::string> resume = resumer_table(tout, erreur);
    if (!resume || !ecrire_texte_sur(sortie, *resume, erreur)) {
        std::fprintf(stderr, "fourmiliere summary: %s\n", erreur.c_str());
        return 1;
    }
    return 0;
}

std::string liste_parametres() {
    std::string t =
        "The parameters of the colony's rules. Set one with --set NAME=VALUE (the window, --headless,\n"
        "--replay files keep them), sweep it with experiment --set NAME=LIST, or give NAME=VALUE in\n"
        "the page's address. Each at its default is the colony's own rule.\n\n";
    // Pads each cell to its column's width, or to one blank past its text when that is longer: a
    // name of 4 letters fills 15 places, one of 20 takes 21, so columns never touch.
    auto colonnes = [&](std::string nom, std::string defaut, std::string plage, const std::string& sens) {
        nom.resize(std::max<std::size_t>(nom.size() + 1, 15), ' ');
        defaut.resize(std::max<std::size_t>(defaut.size() + 1, 9), ' ');
        plage.resize(std::max<std::size_t>(plage.size() + 1, 14), ' ');
        t += nom + defaut + plage + sens + "\n";
    };
    colonnes("name", "default", "range", "meaning");
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES)
        colonnes(d.nom, texte_valeur(d, d.defaut),
                 d.interrupteur ? "on, off" : std::to_string(d.min) + " ... " + std::to_string(d.max), d.sens);
    return t + "\n" + BORNES_PARAMETRES + "\n";
}

// No argument and --help both give the listing; the loop only turns away other words.
int executer_parametres(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) != "--help") {
            std::fprintf(stderr, "fourmiliere parameters: unexpected argument %s (it takes none)\n",
                         texte_affichable(argv[i]).c_str());
            return 2;
        }
    std::string erreur;
    if (!ecrire_texte_sur("-", liste_parametres(), erreur)) {
        std::fprintf(stderr, "fourmiliere parameters: %s\n", erreur.c_str());
        return 1;
    }
    return 0;
}

}  // namespace fm
