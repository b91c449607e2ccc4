/*
 * Converts between NAME=VALUE text and the rules' numbers, driven by DESCRIPTIONS_PARAMETRES,
 * which gives each name its range, default and member of Parametres. A setting passes from
 * regler_parametre through lire_parametre to parametre_nomme and lire_valeur, and the refusal text
 * comes back up the same way. The shared `parametres` is written only once that text is empty.
 * parametres_changes goes the other way, in a form that regler_parametre reads back for values
 * within their ranges.
 */
#include "colony/parametres.hpp"

#include "colony/etat.hpp"

namespace fm {

const char* const BORNES_PARAMETRES =
    "The ranges keep the rules' arithmetic as it is: the step counters and destinations they make fit "
    "16 bits, a memory loses at most 100 at a time, a pull adds at most 4 x 32767 to a vote (far inside "
    "32 bits), and pull_balance and wall_band, which divide, are never 0.";

namespace {

// Decimal digits only, as the command line reads its numbers: no sign, no
// blank; nothing when there is none or the number passes `max`.
bool lire_entier(std::string_view texte, std::int32_t max, std::int32_t& valeur) {
    // Without this test an empty text would pass the loop and read as 0.
    if (texte.empty()) return false;
    std::int32_t v = 0;
    for (const char c : texte) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Tested at each digit, so v cannot overflow: with max at most 32767, the next step makes
        // at most 327679.
        if (v > max) return false;
    }
    valeur = v;
    return true;
}

}  // namespace

const DescriptionParametre* parametre_nomme(std::string_view nom) {
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES)
        if (nom == d.nom) return &d;
    return nullptr;
}

std::string texte_valeur(const DescriptionParametre& d, std::int16_t valeur) {
    if (d.interrupteur) return valeur != 0 ? "on" : "off";
    return std::to_string(valeur);
}

std::string lire_valeur(const DescriptionParametre& d, std::string_view texte, std::int16_t& valeur) {
    std::int32_t v = 0;
    if (d.interrupteur) {
        if (texte == "on") v = 1;
        else if (texte == "off") v = 0;
        else return std::string(d.nom) + " must be on or off, not '" + std::string(texte) + "'";
    } else if (!lire_entier(texte, d.max, v) || v < d.min) {
        return std::string(d.nom) + " must be a whole number from " + std::to_string(d.min) + " to " +
               std::to_string(d.max) + ", not '" + std::string(texte) + "'";
    }
    // The cast loses nothing: v is 0 or 1, or lies between two 16-bit bounds.
    valeur = static_cast<std::int16_t>(v);
    return {};
}

std::string lire_parametre(std::string_view affectation, const DescriptionParametre*& d, std::int16_t& valeur) {
    const std::size_t egal = affectation.find('=');
    // With no '=', egal is npos and the whole text is taken as the name, so an unknown name is
    // refused before a missing value.
    const std::string nom(affectation.substr(0, egal));
    const DescriptionParametre* nomme = parametre_nomme(nom);
    if (nomme == nullptr) {
        if (nom.empty()) return "a parameter is set as NAME=VALUE, not '" + std::string(affectation) + "'";
        return "unknown parameter '" + nom + "'";
    }
    if (egal == std::string_view::npos) return nom + " needs a value: " + nom + "=VALUE";
    // Only the first '=' separates: "rest=1=2" gives the value "1=2", refused as not a number.
    std::string refus = lire_valeur(*nomme, affectation.substr(egal + 1), valeur);
    if (refus.empty()) d = nomme;
    return refus;
}

std::string regler_parametre(std::string_view affectation) {
    const DescriptionParametre* d = nullptr;
    std::int16_t v = 0;
    std::string refus = lire_parametre(affectation, d, v);
    // An empty refusal guarantees that d was filled, so it is not null here.
    if (refus.empty()) parametres.*d->champ = v;
    return refus;
}

std::string parametres_changes(const Parametres& p) {
    std::string t;
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES) {
        if (p.*d.champ == d.defaut) continue;
        if (!t.empty()) t += ' ';
        t += std::string(d.nom) + "=" + texte_valeur(d, p.*d.champ);
    }
    return t;
}

void parametres_par_defaut() { parametres = PARAMETRES_DEFAUT; }

}  // namespace fm
