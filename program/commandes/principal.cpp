/*
 * Turns a command line into an exit status. The entry first settles what comes from the
 * environment and from the name the program was started under. It then looks the first argument up
 * in the table of subcommands and hands over the rest of the line on a match; with no match, the
 * whole line is read as the options of a single run. Command lines that cannot be read give status
 * 2 and a message on standard error, while help and version go to standard output with status 0.
 */
#include "program/commandes/principal.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "display/commun/rythme.hpp"
#include "program/commandes/commandes.hpp"
#include "program/experience/comparaison.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/course/execution.hpp"
#include "program/experience/experience.hpp"
#include "program/ecriture/lecture.hpp"
#include "program/options/options.hpp"
#include "simulation/simulation.hpp"

namespace fm {

namespace {

// `fourmiliere experiment ...`, argv[0] "experiment".
int executer_ligne_experience(int argc, const char* const* argv) {
    // An experiment kept in a file.
    if (argc >= 2) {
        const std::string premier = argv[1];
        // The size test comes first so that size() - 5 cannot wrap on a short argument; a bare
        // ".toml" is not taken as a file. For "a.toml", size 6, the comparison starts at position
        // 1.
        if (premier.size() > 5 && premier.compare(premier.size() - 5, 5, ".toml") == 0)
            return executer_plan(premier, argc - 1, argv + 1);
    }
    std::string erreur;
    const std::optional<OptionsExperience> e = lire_options_experience(argc, argv, erreur);
    if (!e) {
        std::fprintf(stderr, "fourmiliere: %s\n%s", texte_affichable(erreur).c_str(), renvoi_aide(true).c_str());
        return 2;
    }
    if (e->aide) {
        std::fputs(usage_experience().c_str(), stdout);
        return 0;
    }
    return executer_experience(*e);
}

}  // namespace

const std::vector<SousCommande>& sous_commandes() {
    // Built on the first call and kept, so the reference returned stays valid.
    static const std::vector<SousCommande> liste = {
        {"experiment", "many headless runs at once on every core, one CSV row per run", decrire_experience,
         executer_ligne_experience},
        {"summary", "one row per setting of experiments' tables: quartiles and an interval of the median",
         decrire_resume, executer_resume},
        {"compare", "the runs of two settings paired by seed: paired differences and a signed-rank test",
         decrire_comparaison, executer_comparaison},
        {"parameters", "the parameters of the colony's rules, their defaults, ranges and meanings",
         decrire_parametres, executer_parametres},
    };
    return liste;
}

int principal(int argc, const char* const* argv) {
    brancher_simulation();
    // A limit of the environment that means nothing is said, never taken for the default.
    if (const std::string e = defaut_environnement(); !e.empty()) {
        std::fprintf(stderr, "fourmiliere: %s\n", e.c_str());
        return 2;
    }
    if (const std::optional<std::int64_t> ms = tenue_demandee()) tenue_echo = std::chrono::milliseconds(*ms);
    // The commands of `experiment --list` name the program as it was started.
    if (argc > 0 && argv[0] != nullptr && std::string(argv[0]).find('/') != std::string::npos) {
        std::error_code ec;
        // A bare name, found through PATH, is left alone: made absolute, it would wrongly point
        // into the current directory. "./bin/x" started in /tmp becomes "/tmp/bin/x".
        const auto absolu = std::filesystem::absolute(argv[0], ec);
        if (!ec) nom_programme = absolu.lexically_normal().string();
    }
    // Only the first argument can name a subcommand, which then sees its own name as argv[0]:
    // three arguments become two.
    if (argc >= 2)
        for (const SousCommande& s : sous_commandes())
            if (std::string(argv[1]) == s.nom) return s.executer(argc - 1, argv + 1);
    std::string erreur;
    const std::optional<Options> o = lire_options(argc, argv, erreur);
    if (!o) {
        std::fprintf(stderr, "fourmiliere: %s\n%s", texte_affichable(erreur).c_str(), renvoi_aide().c_str());
        return 2;
    }
    if (o->aide) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (o->version) {
        std::fputs(texte_version().c_str(), stdout);
        return 0;
    }
    return executer(*o);
}

}  // namespace fm
