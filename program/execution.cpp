#include "program/execution.hpp"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "colony/etat.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"
#include "display/fenetre.hpp"
#include "program/ecriture.hpp"
#include "program/instantane.hpp"
#include "program/releves.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

bool ecrire_texte_fourmis(std::FILE* f) {
    const std::string t = texte_fourmis();
    return std::fwrite(t.data(), 1, t.size(), f) == t.size();
}

// The outputs asked for, once the run has ended; false when one failed.
bool ecrire_sorties(const Options& o) {
    bool ok = true;
    std::string erreur;
    if (o.instantane && !ecrire_sur(*o.instantane, ecrire_png, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        ok = false;
    }
    if (o.dump && !ecrire_sur(*o.dump, ecrire_texte_fourmis, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        ok = false;
    }
    relever_fin();
    if (o.statistiques && *o.statistiques == "-" ? !diffusion_reussie()
        : o.statistiques && !ecrire_sur(*o.statistiques, ecrire_releves, erreur)) {
        if (*o.statistiques == "-") erreur = "cannot write to the standard output";
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        ok = false;
    }
    if (o.trace && !tracer_releves(*o.trace, faits_course().nombre_fourmis, derniere_graine, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

int executer(const Options& o) {
    std::unique_ptr<Affichage> ecran;
    SansAffichage* sans_fenetre = nullptr;
    if (o.headless) {
        auto sans = std::make_unique<SansAffichage>(&std::cin, o.touches);
        if (isatty(STDERR_FILENO)) sans->montrer_progression(o.cycles);
        sans_fenetre = sans.get();
        ecran = std::move(sans);
    } else {
        std::string erreur;
        ReglagesFenetre r;
        if (o.vitesse) r.vitesse = *o.vitesse;
        r.echelle = o.echelle;
        bool reglage_refuse = false;
        ecran = ouvrir_fenetre(r, erreur, reglage_refuse);
        if (!ecran && reglage_refuse) {
            // As a bad command line: one line, and nothing is run.
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return 2;
        }
        if (!ecran) {
            std::fprintf(stderr,
                         "fourmiliere: %s; to run without a window, use --headless "
                         "(see --help)\n",
                         erreur.c_str());
            return 1;
        }
    }
    Affichage* const avant = affichage;
    std::optional<unsigned short> graine = o.graine;
    int statut = 0;
    // Runs follow each other in the same display for as long as it asks for
    // another (NouvelleCourse); each one writes the outputs when it ends, so
    // the files hold the last run's.
    for (bool encore = true; encore;) {
        encore = false;
        std::optional<NouvelleCourse> suite;
        installer_affichage(ecran.get());
        millitm_impose = graine;
        cycles_max = o.cycles;
        periode_releve = o.statistiques || o.trace ? o.periode_statistiques : 0;
        nouveau_releve = o.statistiques && *o.statistiques == "-" ? diffuser_releve : nullptr;
        try {
            demarrage();
            if (o.headless && !o.graine) std::fprintf(stderr, "seed %u\n", derniere_graine);
            bool fermee = false;
            try {
                boucle();
            } catch (const FenetreFermee&) {
                fermee = true;
            } catch (const NouvelleCourse& n) {
                suite = n;
            }
            // The messages of the outputs start a line of their own.
            if (sans_fenetre != nullptr) sans_fenetre->effacer_progression();
            if (!ecrire_sorties(o)) statut = 1;
            if (!fermee && !suite) {
                try {
                    affichage->fin_course();
                } catch (const NouvelleCourse& n) {
                    suite = n;
                }
            }
            arret();
        } catch (const FinProgramme& fin) {
            if (statut == 0) statut = fin.statut;
            suite.reset();
        } catch (const FenetreFermee&) {
            // Closed before the run began: there is nothing to write.
        } catch (const NouvelleCourse& n) {
            // Asked for before the run began: nothing to write either.
            suite = n;
        }
        if (suite) {
            const unsigned short derniere = static_cast<unsigned short>(derniere_graine);
            reinitialiser_colonie();
            reinitialiser_cycle();
            reinitialiser_statistiques();
            reinitialiser_plateforme();
            graine = suite->meme_graine ? std::optional<unsigned short>(derniere) : std::nullopt;
            encore = true;
        }
    }
    std::fflush(stdout);
    installer_affichage(avant);
    return statut;
}

int principal(int argc, const char* const* argv) {
    std::string erreur;
    const std::optional<Options> o = lire_options(argc, argv, erreur);
    if (!o) {
        std::fprintf(stderr, "fourmiliere: %s\n%s", erreur.c_str(), usage().c_str());
        return 2;
    }
    if (o->aide) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (o->version) {
        std::fputs(VERSION, stdout);
        return 0;
    }
    return executer(*o);
}

}  // namespace fm
