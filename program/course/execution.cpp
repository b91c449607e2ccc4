#include "program/course/execution.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "colony/etat.hpp"
#include "display/fenetre.hpp"
#include "platform/plateforme.hpp"
#include "program/course/course.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/rejeu/entrees.hpp"
#include "program/course/sorties.hpp"
#include "simulation/cycle.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

// The changes of a run as the columns of its row: one for each parameter and
// cycle, by cycle then in the table's order, the last value given for it
// (what acted; those of one cycle on different parameters act alike in any
// order, and a paint reads no parameter).
std::vector<Modification> changements_de_la_ligne(const std::vector<Modification>& modifications) {
    std::vector<Modification> c;
    for (const Modification& m : modifications) {
        if (m.peinture()) continue;
        std::erase_if(c, [&](const Modification& autre) { return autre.cycle == m.cycle && autre.parametre == m.parametre; });
        c.push_back(m);
    }
    std::stable_sort(c.begin(), c.end(), [](const Modification& a, const Modification& b) {
        return a.cycle != b.cycle ? a.cycle < b.cycle : rang_parametre(a.parametre) < rang_parametre(b.parametre);
    });
    return c;
}

}  // namespace

namespace {

// A replay's file, read and checked before anything runs; false when it
// cannot be replayed (said, status 2).
bool lire_rejeu_demande(const Options& o, std::optional<Rejeu>& rejeu) {
    if (!o.rejeu) return true;
    std::string erreur;
    rejeu = lire_fichier_rejeu(*o.rejeu, erreur);
    if (!rejeu) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        return false;
    }
    if (const Entree e = entree_parle(); e != Entree::muette) {
        std::fprintf(stderr, "fourmiliere: --replay takes the number of ants from its file, and standard input %s\n%s",
                     e == Entree::nombre ? "gives one too" : "is not empty (it reads nothing there)",
                     renvoi_aide().c_str());
        return false;
    }
    return true;
}

// The world of --world, read and checked, and the replay's, which it must
// be; false when it is not (said, status 2).
bool lire_monde_demande(const Options& o, const std::optional<Rejeu>& rejeu, std::optional<Monde>& lu,
                        const Monde*& monde_demande) {
    std::string erreur;
    if (o.chemin_monde && monde_demande == nullptr) {
        lu = charger_monde(*o.chemin_monde, erreur);
        if (!lu) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return false;
        }
        monde_demande = &*lu;
    }
    if (!rejeu || rejeu->somme_monde == (monde_demande ? std::optional<std::uint32_t>(monde_demande->somme) : std::nullopt)) return true;
    const std::string fichier = texte_affichable(*o.rejeu);
    if (monde_demande == nullptr)
        std::fprintf(stderr, "fourmiliere: %s: the run it replays had a world of its own: give its picture "
                     "with --world\n", fichier.c_str());
    else if (!rejeu->somme_monde)
        std::fprintf(stderr, "fourmiliere: %s: the run it replays had the colony's own scene, not a world "
                     "(--world)\n", fichier.c_str());
    else
        std::fprintf(stderr, "fourmiliere: --world %s is not the world of the run %s replays (another "
                     "picture: its check differs)\n", texte_affichable(monde_demande->chemin).c_str(), fichier.c_str());
    return false;
}

// The window, unless the run is headless: 0 with it open (or not needed),
// or the status with the reason said.
int ouvrir_ecran(const Options& o, bool rejeu, std::unique_ptr<Affichage>& fenetre) {
    if (o.headless) return 0;
    std::string erreur;
    ReglagesFenetre r;
    if (o.vitesse) r.vitesse = *o.vitesse;
    r.echelle = o.echelle;
    // A replay plays the recorded keys: the keyboard only paces and ends it.
    r.clavier_vers_colonie = !rejeu;
    r.panneau = o.panneau;
    r.fourmis = o.fourmis;
    r.en_pause = o.en_pause;
    bool reglage_refuse = false;
    fenetre = ouvrir_fenetre(r, erreur, reglage_refuse);
    if (fenetre) return 0;
    if (reglage_refuse) {
        // As a bad command line: one line, and nothing is run.
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        return 2;
    }
    std::fprintf(stderr, "fourmiliere: %s; to run without a window, use --headless (see --help)\n",
                 erreur.c_str());
    return 1;
}

}  // namespace

int executer(const Options& o, ResultatCourse* resultat, const Monde* monde_donne) {
    // A sweep's worker leaves the folders to the sweep, which looks at them once.
    const bool travailleur = resultat != nullptr;
    ResultatCourse propre;
    if (resultat == nullptr && o.resultat) resultat = &propre;
    std::string refus;
    if (const int statut = verifier_sorties_course(o, &refus)) {
        if (resultat != nullptr) resultat->message = refus;
        return statut;
    }
    if (!travailleur) nettoyer_restes_course(o);
    std::optional<Rejeu> rejeu;
    if (!lire_rejeu_demande(o, rejeu)) return 2;
    std::optional<Monde> monde_lu;
    if (!lire_monde_demande(o, rejeu, monde_lu, monde_donne)) return 2;
    std::unique_ptr<Affichage> fenetre;
    if (const int statut = ouvrir_ecran(o, rejeu.has_value(), fenetre)) return statut;
    Affichage* const avant = affichage;
    std::istringstream nombre(o.fourmis ? std::to_string(*o.fourmis) + "\n" : std::string());
    // Runs follow each other in the same window for as long as it asks for
    // another; each one writes the outputs when it ends, so the files hold
    // the last run's, but for the record: each run has its own (s.rep,
    // s-2.rep, ...). A replay asked again plays again.
    std::optional<unsigned short> graine = o.graine;
    std::optional<std::vector<Reglage>> reglages_suivants;
    int statut = 0;
    std::string echec;
    for (int numero = 1;; ++numero) {
        Options propres = o;
        if (reglages_suivants) propres.reglages = *reglages_suivants;
        if (o.enregistrement) propres.enregistrement = enregistrement_numero(*o.enregistrement, numero);
        if (propres.enregistrement != o.enregistrement) {
            if (const std::string conflit = enregistrement_en_conflit(o, *propres.enregistrement); !conflit.empty()) {
                // Reached through a link the checks before the run could not foresee.
                std::fprintf(stderr, "fourmiliere: run %d is not recorded: %s\n", numero, conflit.c_str());
                propres.enregistrement.reset();
                statut = 1;
            }
        }
        if (propres.enregistrement && propres.enregistrement != o.enregistrement)
            std::fprintf(stderr, "fourmiliere: run %d is recorded in %s (run 1 in %s)\n", numero,
                         texte_affichable(*propres.enregistrement).c_str(), texte_affichable(*o.enregistrement).c_str());
        const CadreCourse cadre{&propres, rejeu ? &*rejeu : nullptr, fenetre.get(), resultat,
                                o.fourmis ? &nombre : nullptr, monde_donne};
        FinCourse fin = courir(cadre, graine);
        if (fin.statut != 0) statut = fin.statut;
        echec = std::move(fin.echec);
        if (!fin.suite) break;
        // A replay taken over was the window's run: the next one is too.
        if (fin.reprise) rejeu.reset();
        const unsigned short derniere = static_cast<unsigned short>(derniere_graine);
        reinitialiser_simulation();
        graine = fin.suite->meme_graine ? std::optional<unsigned short>(derniere) : std::nullopt;
        if (fin.suite->graine) graine = fin.suite->graine;
        if (fin.suite->reglages_donnes) {
            // The window's model panel: the next run starts with what it shows.
            reglages_suivants.emplace();
            std::string erreur;
            for (const std::string& r : fin.suite->reglages)
                if (!ajouter_reglage(r, *reglages_suivants, erreur))
                    std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        }
    }
    if (resultat != nullptr) {
        resultat->course = {nb_fourmi, o.graine ? *o.graine : derniere_graine, o.cycles, o.touches, o.reglages,
                            o.chemin_monde.value_or(""), o.jusqua, o.seuils, o.plat,
                            o.chemin_monde ? std::max(o.colonnes_taches.value_or(0), static_cast<int>(taches_de(monde).size())) : -1,
                            changements_de_la_ligne(o.modifications)};
        resultat->course.mesures = o.mesures;
        resultat->cycle = cycle_courant;
        resultat->statut = statut;
        if (statut != 0) resultat->message = echec;
    }
    std::fflush(stdout);
    installer_affichage(avant);
    if (o.resultat && resultat != nullptr && !ecrire_resultat(*o.resultat, *resultat)) statut = 1;
    return statut;
}

}  // namespace fm
