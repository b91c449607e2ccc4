// The browser page's program: the run that the page's address gives (its
// parameters come as arguments name=value), on the web display.
#include <optional>
#include <string>
#include <vector>

#include "display/web/affichage_web.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"
#include "program/options.hpp"
#include "simulation/cycle.hpp"

namespace {

// The address's parameters, checked as the command line's options of the
// same names; false with the reason in `erreur` for a bad one.
bool lire_adresse(int argc, char** argv, fm::ReglagesPage& r, std::string& erreur) {
    std::vector<std::string> options = {"fourmiliere"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto egal = a.find('=');
        const std::string nom = a.substr(0, egal), valeur = egal == std::string::npos ? "" : a.substr(egal + 1);
        if (nom == "ants") {
            r.ligne = valeur;
        } else if (nom == "keys") {
            const auto s = fm::lire_script(valeur, erreur);
            if (!s) return false;
            r.script = *s;
        } else if (nom == "seed" || nom == "cycles" || nom == "speed") {
            options.push_back("--" + nom + "=" + valeur);
        }
    }
    std::vector<const char*> argv_options;
    for (const auto& o : options) argv_options.push_back(o.c_str());
    const auto o = fm::lire_options(static_cast<int>(argv_options.size()), argv_options.data(), erreur);
    if (!o) return false;
    r.graine = o->graine;
    r.cycles = o->cycles;
    if (o->vitesse) {
        r.vitesse = *o->vitesse;
        r.vitesse_donnee = true;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fm::ReglagesPage r;
    std::string erreur;
    if (!lire_adresse(argc, argv, r, erreur)) {
        // The address's names, not the options'.
        for (const char* nom : {"seed", "cycles", "speed", "keys"}) {
            const std::string option = std::string("--") + nom;
            for (auto p = erreur.find(option); p != std::string::npos; p = erreur.find(option, p + 1))
                erreur.replace(p, option.size(), nom);
        }
        fm::page_finie(2, erreur);
        return 2;
    }
    std::unique_ptr<fm::Affichage> ecran = fm::ouvrir_page(r);
    fm::installer_affichage(ecran.get());
    if (r.graine) fm::millitm_impose = *r.graine;
    fm::cycles_max = r.cycles;
    int statut = 0;
    try {
        fm::demarrage();
        fm::boucle();
        fm::affichage->fin_course();
        fm::arret();
    } catch (const fm::FinProgramme& fin) {
        statut = fin.statut;
    }
    fm::page_finie(statut, "");
    fm::installer_affichage(nullptr);
    return statut;
}
