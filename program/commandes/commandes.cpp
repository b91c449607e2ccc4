/*
 * Carries out the summary of experiment tables and the listing of the colony's parameters, each
 * from a command line parsed elsewhere. For a summary, the options are read, the output is checked
 * against the inputs, each table is read and tried alone, and the joined text is summarised and
 * written last. A refused command line returns 2, a failure while working 1, and help or success
 * 0.
 */
#include "program/commandes/commandes.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "colony/parametres.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/experience/experience_table.hpp"
#include "program/ecriture/lecture.hpp"
#include "program/options/options.hpp"
#include "program/experience/resume.hpp"

namespace fm {

namespace {

int refuser(const std::string& message) {
    std::fprintf(stderr, "fourmiliere summary: %s\nsee fourmiliere summary --help\n", message.c_str());
    return 2;
}

}  // namespace

int executer_resume(int argc, const char* const* argv) {
    std::string erreur;
    // No value means a refused command line, with the reason in erreur; help is a value with aide
    // set, and is answered before the tables are looked at.
    const std::optional<OptionsResume> o = lire_options_resume(argc, argv, erreur);
    if (!o) return refuser(texte_affichable(erreur));
    if (o->aide) {
        std::fputs(usage_resume().c_str(), stdout);
        return 0;
    }
    // Refers into o, which must therefore outlive the loops below.
    const std::vector<std::string>& fichiers = o->tables;
    const std::string sortie = o->sortie.value_or("-");
    std::vector<SortieDemandee> entrees;
    for (const std::string& f : fichiers) entrees.push_back({"the table", f});
    // Done before a table is read, so a clash between --out and an input stops the command with
    // nothing read or written.
    if (const std::string e = sortie_sur_entree({{"--out", sortie}}, entrees); !e.empty()) return refuser(e);
    std::string tout;
    for (const std::string& f : fichiers) {
        std::string texte;
        if (!lire_texte_table(f, texte, erreur)) {
            std::fprintf(stderr, "fourmiliere summary: %s\n", erreur.c_str());
            return 1;
        }
        // Only success matters here: seul is dropped, and a table that fails is reported under its
        // own name.
        const std::optional<std::string> seul = resumer_table(texte, erreur);
        if (!seul) {
            std::fprintf(stderr, "fourmiliere summary: %s: %s\n", nom_entree(f, true).c_str(), erreur.c_str());
            return 1;
        }
        // Keeps the last row of one table apart from the first line of the next when the file does
        // not end with a newline.
        if (!tout.empty() && tout.back() != '\n') tout += '\n';
        tout += texte;
    }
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
    // Cells come by value because resize pads them in place. A default of 2 characters is filled
    // to 9, one of 12 to 13; the meaning, last on the line, is not padded.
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

int executer_parametres(int argc, const char* const* argv) {
    bool aide = false;
    std::string erreur;
    // erreur serves twice: for the parser's reason here, status 2, and for a failed write below,
    // status 1.
    if (!lire_options_parametres(argc, argv, aide, erreur)) {
        std::fprintf(stderr, "fourmiliere parameters: %s (it takes none)\nsee fourmiliere parameters --help\n",
                     texte_affichable(erreur).c_str());
        return 2;
    }
    if (aide) {
        std::fputs(usage_parametres().c_str(), stdout);
        return 0;
    }
    if (!ecrire_texte_sur("-", liste_parametres(), erreur)) {
        std::fprintf(stderr, "fourmiliere parameters: %s\n", erreur.c_str());
        return 1;
    }
    return 0;
}

}  // namespace fm
