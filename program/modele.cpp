/*
 * Gathers the settings and the world file of a run, then installs them in the globals the program
 * shares. Settings collect in a list kept in the order of DESCRIPTIONS_PARAMETRES; parametres_de
 * lays them over the defaults, and appliquer_modele publishes the outcome.
 */
#include "program/modele.hpp"

#include <algorithm>

#include "colony/ecran.hpp"
#include "colony/etat.hpp"
#include "program/ecriture.hpp"
#include "program/monde.hpp"
#include "program/rejeu.hpp"
#include "simulation/cycle.hpp"

namespace fm {

std::size_t rang_parametre(const DescriptionParametre* d) {
    return static_cast<std::size_t>(d - DESCRIPTIONS_PARAMETRES);
}

bool ajouter_reglage(std::string_view affectation, std::vector<Reglage>& reglages, std::string& erreur) {
    Reglage r;
    erreur = lire_parametre(affectation, r.parametre, r.valeur);
    if (!erreur.empty()) return false;
    // Finds the first setting of equal or higher rank: among ranks 0 and 3, a new 2 goes before
    // the 3, while a new 3 stops on its twin and is refused, leaving the list unchanged.
    const auto place = std::find_if(reglages.begin(), reglages.end(), [&](const Reglage& autre) {
        return rang_parametre(autre.parametre) >= rang_parametre(r.parametre);
    });
    if (place != reglages.end() && place->parametre == r.parametre) {
        erreur = std::string(r.parametre->nom) + " is set twice";
        return false;
    }
    reglages.insert(place, r);
    return true;
}

Parametres parametres_de(const std::vector<Reglage>& reglages) {
    Parametres p = PARAMETRES_DEFAUT;
    for (const Reglage& r : reglages) p.*r.parametre->champ = r.valeur;
    return p;
}

std::optional<Monde> charger_monde(const std::string& chemin, std::string& erreur) {
    auto codes = lire_monde(chemin, erreur);
    if (!codes) return std::nullopt;
    Monde m;
    m.chemin = chemin;
    // The sum must be taken before the next line moves the codes away.
    m.somme = somme_monde(*codes);
    m.codes = std::move(*codes);
    return m;
}

std::string nom_monde(const std::string& chemin) {
    constexpr std::size_t LONGUEUR_MAX = 40;
    const std::size_t barre = chemin.find_last_of('/');
    std::string nom = texte_affichable(barre == std::string::npos ? chemin : chemin.substr(barre + 1));
    if (nom.size() > LONGUEUR_MAX) {
        // Cut between two characters of UTF-8, never inside one.
        std::size_t fin = LONGUEUR_MAX - 3;
        while (fin > 0 && (static_cast<unsigned char>(nom[fin]) & 0xC0) == 0x80) --fin;
        // At most 37 bytes are kept, so that the three dots bring the name to 40 at most.
        nom = nom.substr(0, fin) + "...";
    }
    return nom;
}

void appliquer_modele(const Parametres& p, const Monde* m) {
    parametres = p;
    // Without a world the global is emptied, so that one applied earlier does not remain.
    if (m != nullptr) monde = m->codes;
    else monde.clear();
    modele_course.parametres = parametres_changes(p);
    modele_course.monde = m != nullptr ? nom_monde(m->chemin) : std::string();
}

}  // namespace fm
