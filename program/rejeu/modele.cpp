/*
 * Turns the text of the options into checked values, then puts them in the colony. Each reader
 * gives its result or fails with a line in `erreur`; changes and paints both have their cycle
 * taken off the front before the rest is read. Settings gathered one by one become a full
 * parameter set, and a world is loaded with its check. The last function alone writes the shared
 * state here: `parametres`, `monde` and `modele_course`.
 */
#include "program/rejeu/modele.hpp"

#include <algorithm>

#include "colony/ecran.hpp"
#include "colony/etat.hpp"
#include "program/ecriture/decimal.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/rejeu/monde.hpp"
#include "program/rejeu/rejeu.hpp"
#include "simulation/cycle.hpp"

namespace fm {

// A pointer difference: `d` must point into DESCRIPTIONS_PARAMETRES itself, not to a copy of an
// entry.
std::size_t rang_parametre(const DescriptionParametre* d) {
    return static_cast<std::size_t>(d - DESCRIPTIONS_PARAMETRES);
}

bool ajouter_reglage(std::string_view affectation, std::vector<Reglage>& reglages, std::string& erreur) {
    Reglage r;
    erreur = lire_parametre(affectation, r.parametre, r.valeur);
    if (!erreur.empty()) return false;
    // The list is already in rank order, so the first entry not below the new one is both the only
    // possible duplicate and the place to insert. With ranks 2 and 5 held, a new 3 goes before the
    // 5, and a new 5 is refused with the list untouched.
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
    // Each parameter appears once in a list built by ajouter_reglage, so the order of these writes
    // does not matter.
    for (const Reglage& r : reglages) p.*r.parametre->champ = r.valeur;
    return p;
}

namespace {

// The cycle before the first colon of `ecrit`, taken off it.
std::optional<std::int64_t> cycle_en_tete(std::string_view& ecrit, const char* option, const char* forme,
                                          std::string& erreur) {
    // Only the first colon counts: "12:0,0,5,5:3" gives 12 and leaves "0,0,5,5:3". On failure
    // `ecrit` is left whole for the message.
    const std::size_t deux_points = ecrit.find(':');
    const auto c = deux_points == std::string_view::npos ? std::nullopt
                                                         : entier_decimal(ecrit.substr(0, deux_points), 1, CYCLE_MAX);
    if (!c) {
        // A paint has no start-up form: the pointer to --set is a change's.
        const char* avant = std::string_view(option) == "--change" ? " (at cycle 0, a parameter is --set)" : "";
        erreur = std::string(option) + " is written " + forme + ", C a cycle from 1" + avant + ", not '" +
                 std::string(ecrit) + "'";
        return std::nullopt;
    }
    ecrit.remove_prefix(deux_points + 1);
    return c;
}

// A whole number with an optional minus sign, within lo ... hi.
std::optional<std::int64_t> entier_signe(std::string_view s, std::int64_t lo, std::int64_t hi) {
    const bool moins = !s.empty() && s[0] == '-';
    // The magnitude is bounded by the wider side, so -32768 can be read; 32768 passes here too and
    // is refused by the range test below.
    const auto v = entier_decimal(moins ? s.substr(1) : s, 0, std::max(-lo, hi));
    if (!v) return std::nullopt;
    const std::int64_t n = moins ? -*v : *v;
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

}  // namespace

std::optional<Modification> lire_changement(std::string_view ecrit, std::string& erreur) {
    const auto c = cycle_en_tete(ecrit, "--change", "C:NAME=VALUE", erreur);
    if (!c) return std::nullopt;
    Modification m;
    m.cycle = *c;
    erreur = lire_parametre(ecrit, m.parametre, m.valeur);
    // `m.parametre` is dereferenced only once the assignment has been read without error.
    if (erreur.empty()) erreur = refus_changement(*m.parametre);
    if (!erreur.empty()) return std::nullopt;
    return m;
}

std::optional<Modification> lire_peinture(std::string_view ecrit, std::string& erreur) {
    // Copied before the cycle is taken off, so that the message can quote the whole option.
    const std::string tout(ecrit);
    const auto c = cycle_en_tete(ecrit, "--paint", "C:X,Y,W,H:COLOUR", erreur);
    if (!c) return std::nullopt;
    Modification m;
    m.cycle = *c;
    const std::size_t deux_points = ecrit.find(':');
    std::int64_t champs[4] = {};
    bool lus = deux_points != std::string_view::npos;
    std::string_view rectangle = ecrit.substr(0, deux_points);
    for (int k = 0; k < 4 && lus; ++k) {
        // H takes all that is left, so a fifth value stays in its text ("4,5") and is no whole
        // number.
        const std::size_t virgule = k < 3 ? rectangle.find(',') : rectangle.size();
        if (virgule == std::string_view::npos) {
            lus = false;
            break;
        }
        const auto v = k < 2 ? entier_signe(rectangle.substr(0, virgule), COORDONNEE_MIN, COORDONNEE_MAX)
                             : entier_decimal(rectangle.substr(0, virgule), 0, COTE_MAX);
        lus = v.has_value();
        if (lus) champs[k] = *v;
        // No comma follows H: without the bound, this would remove one character more than remain.
        rectangle.remove_prefix(std::min(rectangle.size(), virgule + 1));
    }
    if (!lus) {
        erreur = "--paint is written C:X,Y,W,H:COLOUR, X and Y from -32768 to 32767, W and H from 0 to 32767, not '" +
                 tout + "'";
        return std::nullopt;
    }
    const std::string_view couleur = ecrit.substr(deux_points + 1);
    // Read up to 99, beyond the last colour, so that refus_couleur judges a code such as 20
    // itself.
    const auto k = entier_decimal(couleur, 0, 99);
    erreur = k ? refus_couleur(*k) : "a paint's colour is a colour code from 0 to 14 (15 is the ants'), not '" +
                                         std::string(couleur) + "'";
    if (!erreur.empty()) return std::nullopt;
    m.x = static_cast<std::int32_t>(champs[0]);
    m.y = static_cast<std::int32_t>(champs[1]);
    m.largeur = static_cast<std::int32_t>(champs[2]);
    m.hauteur = static_cast<std::int32_t>(champs[3]);
    m.couleur = static_cast<std::uint8_t>(*k);
    return m;
}

std::optional<Monde> charger_monde(const std::string& chemin, std::string& erreur) {
    auto codes = lire_monde(chemin, erreur);
    if (!codes) return std::nullopt;
    Monde m;
    m.chemin = chemin;
    // Summed before the move below empties `codes`.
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
        // At most 37 bytes and three dots, 40 in all.
        nom = nom.substr(0, fin) + "...";
    }
    return nom;
}

void appliquer_modele(const Parametres& p, const Monde* m) {
    parametres = p;
    if (m != nullptr) monde = m->codes;
    else monde.clear();
    modele_course.parametres_hors_defaut = parametres_changes(p);
    modele_course.nom_monde = m != nullptr ? nom_monde(m->chemin) : std::string();
}

}  // namespace fm
