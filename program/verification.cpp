// Before a run: every output it asks for checked. Apart from sorties.cpp,
// which writes them: a program that writes outputs but has no command line
// (the page's) then carries no usage text.
#include <sys/stat.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "program/ecriture.hpp"
#include "program/options.hpp"
#include "program/sorties.hpp"

namespace fm {

namespace {

// An output that is the file of an input (the replay, the world) would
// replace what the run reads: refused as a bad command line, with its line
// in `erreur`.
bool entree_ecrasee(const std::vector<SortieDemandee>& sorties, const Options& o, std::string& erreur) {
    for (const auto& [option, chemin] : {std::pair{"--replay", &o.rejeu}, std::pair{"--world", &o.monde}}) {
        struct stat entree {};
        if (!*chemin || ::stat((*chemin)->c_str(), &entree) != 0) continue;
        for (const SortieDemandee& s : sorties) {
            struct stat sortie {};
            if (s.chemin == "-" || ::stat(s.chemin.c_str(), &sortie) != 0) continue;
            if (sortie.st_dev != entree.st_dev || sortie.st_ino != entree.st_ino) continue;
            erreur = s.option + " " + texte_affichable(s.chemin) + " is the file of " + option +
                     ": an output never replaces an input";
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<SortieDemandee> sorties_demandees(const Options& o) {
    std::vector<SortieDemandee> demandes;
    const auto demander = [&](const char* option, const std::optional<std::string>& chemin) {
        if (chemin) demandes.push_back({option, *chemin});
    };
    demander("--record", o.enregistrement);
    demander("--movie", o.film);
    demander("--start-snapshot", o.instantane_depart);
    demander("--snapshot", o.instantane);
    demander("--dump", o.dump);
    demander("--stats", o.statistiques);
    demander("--plot", o.trace);
    demander("--result", o.resultat);
    demander("--ants-every", o.fourmis_fichier);
    return demandes;
}

int verifier_sorties_course(const Options& o) {
    const std::vector<SortieDemandee> demandes = sorties_demandees(o);
    std::string erreur;
    const int statut = entree_ecrasee(demandes, o, erreur) ? 2 : verifier_sorties(demandes, erreur);
    if (statut != 0)
        std::fprintf(stderr, "fourmiliere: %s\n%s", erreur.c_str(), statut == 2 ? renvoi_aide().c_str() : "");
    return statut;
}

}  // namespace fm
