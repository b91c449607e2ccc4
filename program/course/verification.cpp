// Before a run: every output it asks for checked. Apart from sorties.cpp,
// which writes them: a program that writes outputs but has no command line
// (the page's) then carries no usage text.
#include <sys/stat.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "program/ecriture/ecriture.hpp"
#include "program/options/options.hpp"
#include "program/course/sorties.hpp"

namespace fm {

namespace {

// An output that is the file of an input (the replay, the world) would
// replace what the run reads: refused as a bad command line, with its line
// in `erreur`.
bool entree_ecrasee(const std::vector<SortieDemandee>& sorties, const Options& o, std::string& erreur) {
    for (const auto& [option, chemin] : {std::pair{"--replay", &o.rejeu}, std::pair{"--world", &o.chemin_monde}}) {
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

// Whether `chemin` is the record of a later run of the window's session
// (s-2.rep, s-3.rep, ... for --record s.rep).
bool enregistrement_suivant(const std::string& enregistrement, const std::string& chemin) {
    const std::string deux = enregistrement_numero(enregistrement, 2);
    if (deux == enregistrement) return false;
    // deux is the name with "-2" where the extension begins (the names part there).
    std::size_t point = 0;
    while (point < enregistrement.size() && deux[point] == enregistrement[point]) ++point;
    const std::string avant = deux.substr(0, point + 1), apres = enregistrement.substr(point);
    if (chemin.size() <= avant.size() + apres.size() || chemin.compare(0, avant.size(), avant) != 0 ||
        chemin.compare(chemin.size() - apres.size(), apres.size(), apres) != 0)
        return false;
    const std::string numero = chemin.substr(avant.size(), chemin.size() - avant.size() - apres.size());
    return numero.find_first_not_of("0123456789") == std::string::npos && numero[0] != '0' && numero != "1";
}

// In the window, runs after the first are recorded beside the first's
// record: none of those names may be another output or an input.
bool enregistrements_ecrases(const std::vector<SortieDemandee>& sorties, const Options& o, std::string& erreur) {
    if (o.headless || !o.enregistrement) return false;
    std::vector<SortieDemandee> autres = sorties;
    if (o.rejeu) autres.push_back({"--replay", *o.rejeu});
    if (o.chemin_monde) autres.push_back({"--world", *o.chemin_monde});
    for (const SortieDemandee& s : autres) {
        if (s.option == "--record" || !enregistrement_suivant(*o.enregistrement, s.chemin)) continue;
        erreur = s.option + " " + texte_affichable(s.chemin) + " is the name of a later run's record of --record " +
                 texte_affichable(*o.enregistrement) + ": an output never replaces another";
        return true;
    }
    return false;
}

}  // namespace

std::string enregistrement_en_conflit(const Options& o, const std::string& numerote) {
    std::vector<SortieDemandee> autres = sorties_demandees(o);
    if (o.rejeu) autres.push_back({"--replay", *o.rejeu});
    if (o.chemin_monde) autres.push_back({"--world", *o.chemin_monde});
    struct stat la {};
    const bool existe = ::stat(numerote.c_str(), &la) == 0;
    for (const SortieDemandee& s : autres) {
        if (s.option == "--record") continue;
        struct stat autre {};
        const bool meme = s.chemin == numerote || (existe && s.chemin != "-" && ::stat(s.chemin.c_str(), &autre) == 0 &&
                                                   autre.st_dev == la.st_dev && autre.st_ino == la.st_ino);
        if (meme)
            return texte_affichable(numerote) + " is the file of " + s.option + " " + texte_affichable(s.chemin) +
                   ": an output never replaces another";
    }
    return {};
}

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

int verifier_sorties_course(const Options& o, std::string* message) {
    const std::vector<SortieDemandee> demandes = sorties_demandees(o);
    std::string erreur;
    const int statut = entree_ecrasee(demandes, o, erreur) || enregistrements_ecrases(demandes, o, erreur)
                           ? 2
                           : verifier_sorties(demandes, erreur);
    if (statut != 0)
        std::fprintf(stderr, "fourmiliere: %s\n%s", erreur.c_str(), statut == 2 ? renvoi_aide().c_str() : "");
    if (statut != 0 && message != nullptr) *message = erreur;
    return statut;
}

}  // namespace fm
