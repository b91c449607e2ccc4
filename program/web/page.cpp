// The browser page's program: the run that the page's address gives (its
// parameters come as arguments name=value), on the web display.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/web/affichage_web.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"
#include "program/modele.hpp"
#include "program/options.hpp"
#include "program/rejeu.hpp"
#include "simulation/cycle.hpp"
#include "simulation/simulation.hpp"

namespace {

// The address's parameters, checked as the command line's options of the
// same names (the page has no use for the rest of the command line), and
// the colony's parameters by name, as --set takes them, into `modele`;
// false with the reason in `erreur` for a bad one.
bool lire_adresse(int argc, char** argv, fm::ReglagesPage& r, fm::Parametres& modele, std::string& erreur) {
    std::vector<fm::Reglage> reglages;
    std::optional<fm::Rejeu> rejeu;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto egal = a.find('=');
        const std::string nom = a.substr(0, egal), valeur = egal == std::string::npos ? "" : a.substr(egal + 1);
        if (fm::parametre_nomme(nom) != nullptr) {
            if (!fm::ajouter_reglage(a, reglages, erreur)) return false;
        } else if (nom == "replay") {
            // A replay file opened on the page: its run (the page gives it
            // nothing but the pace besides).
            rejeu = fm::lire_rejeu(valeur, erreur);
            if (!rejeu) {
                erreur = "replay: " + erreur;
                return false;
            }
            if (rejeu->monde) {
                erreur = "replay: the run it replays had a world of its own, which the page cannot take";
                return false;
            }
            r.graine = rejeu->graine;
            r.ligne = std::to_string(rejeu->fourmis);
            r.script = rejeu->touches;
            r.cycles = rejeu->cycle;
            r.rejeu = true;
            if (rejeu->fin == fm::FinRejeu::fermeture) r.fermeture = {{rejeu->cycle, rejeu->case_fourmi}};
        } else if (nom == "ants") {
            r.ligne = valeur;
        } else if (nom == "keys") {
            const auto s = fm::lire_script(valeur, erreur);
            if (!s) {
                // The address's name, not the option's.
                if (erreur.rfind("--", 0) == 0) erreur.erase(0, 2);
                return false;
            }
            r.script = *s;
        } else if (nom == "seed") {
            const auto n = fm::entier_decimal(valeur, 0, 65535);
            if (!n) {
                erreur = "seed must be a whole number from 0 to 65535, not '" + valeur + "'";
                return false;
            }
            r.graine = static_cast<unsigned short>(*n);
        } else if (nom == "cycles") {
            const auto n = fm::entier_decimal(valeur, 1, fm::CYCLE_MAX);
            if (!n) {
                erreur = "cycles must be a whole number from 1, not '" + valeur + "'";
                return false;
            }
            r.cycles = *n;
        } else if (nom == "speed") {
            const auto n = fm::entier_decimal(valeur, 0, 1'000'000'000);
            if (!n) {
                erreur = "speed must be a whole number of cycles a second from 0, not '" + valeur + "'";
                return false;
            }
            r.vitesse = static_cast<int>(*n);
            r.vitesse_donnee = true;
        }
    }
    if (rejeu && !reglages.empty()) {
        erreur = std::string(reglages.front().parametre->nom) +
                 " cannot go with replay: the replay has its own parameters";
        return false;
    }
    modele = rejeu ? rejeu->parametres : fm::parametres_de(reglages);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fm::brancher_simulation();
    fm::ReglagesPage r;
    fm::Parametres modele = fm::PARAMETRES_DEFAUT;
    std::string erreur;
    if (!lire_adresse(argc, argv, r, modele, erreur)) {
        fm::page_finie(2, erreur);
        return 2;
    }
    std::unique_ptr<fm::Affichage> ecran = fm::ouvrir_page(r);
    fm::installer_affichage(ecran.get());
    fm::appliquer_modele(modele, nullptr);
    if (r.graine) fm::millitm_impose = *r.graine;
    fm::cycles_max = r.cycles;
    int statut = 0;
    try {
        fm::demarrage();
        try {
            fm::boucle();
        } catch (const fm::FenetreFermee&) {
            // A replay of a run whose window was closed ends where it was.
        }
        fm::affichage->fin_course();
        fm::arret();
    } catch (const fm::FinProgramme& fin) {
        statut = fin.statut;
    }
    fm::page_finie(statut, "");
    fm::installer_affichage(nullptr);
    return statut;
}
