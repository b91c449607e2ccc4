// An experiment's lists (--ants, --seeds): a list taken holds its values
// sorted, each once, within the bounds, and written back as numbers joined by
// commas it reads as the same list; a list refused says why in one line that
// names the option. The first byte chooses the bounds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "program/ecriture/ecriture.hpp"
#include "program/plan/experience_plan.hpp"

#include "fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille == 0) return 0;
    const bool fourmis = donnees[0] % 2 == 0;
    const std::int64_t min = fourmis ? 1 : 0, max = fourmis ? 999 : 65535;
    const std::string nom = fourmis ? "--ants" : "--seeds";
    const std::string_view texte(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
    std::string erreur;
    const auto valeurs = fm::lire_liste(texte, min, max, nom, erreur);
    if (!valeurs) {
        const std::string montre = fm::texte_affichable(erreur);
        if (montre.rfind(nom, 0) != 0 || !fm::fuzz::une_ligne_propre(montre)) std::abort();
        return 0;
    }
    if (valeurs->empty()) std::abort();
    std::string ecrit;
    for (std::size_t i = 0; i < valeurs->size(); ++i) {
        const std::int64_t v = (*valeurs)[i];
        if (v < min || v > max || (i > 0 && v <= (*valeurs)[i - 1])) std::abort();
        ecrit += (i > 0 ? "," : "") + std::to_string(v);
    }
    const auto relu = fm::lire_liste(ecrit, min, max, nom, erreur);
    if (!relu || *relu != *valeurs) std::abort();
    return 0;
}
