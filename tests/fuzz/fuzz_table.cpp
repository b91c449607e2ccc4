// An experiment's table read back: a table taken holds only rows whose
// fields are sound, its text reads back as the same table and the same
// text; a table refused says why in one line that cannot drive a terminal;
// reading with the damaged rows left out takes every table the strict
// reading takes, with the same rows.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "program/experience/experience_table.hpp"

#include "fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string texte = fm::fuzz::texte(donnees, taille);
    std::string erreur;
    fm::Table table;
    std::istringstream flux(texte);
    const bool prise = fm::lire_table(flux, "t.csv", table, erreur);

    fm::Table tolerante;
    std::vector<std::string> abimees;
    std::string erreur_tolerante;
    std::istringstream flux2(texte);
    const bool prise_tolerante = fm::lire_table(flux2, "t.csv", tolerante, erreur_tolerante, &abimees);
    for (const std::string& a : abimees)
        if (!fm::fuzz::une_ligne_propre(a)) std::abort();
    if (!prise) {
        if (!fm::fuzz::une_ligne_propre(erreur)) std::abort();
        if (!prise_tolerante && !fm::fuzz::une_ligne_propre(erreur_tolerante)) std::abort();
        return 0;
    }
    if (!prise_tolerante || !abimees.empty() || tolerante.lignes != table.lignes) std::abort();
    const auto colonnes = *fm::champs_csv(std::string_view(table.entete).substr(0, table.entete.size() - 1));
    for (const auto& [cle, ligne] : table.lignes) {
        const auto champs = fm::champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
        if (!champs || !fm::defaut_ligne(colonnes, *champs).empty() || fm::cle_de(*champs) != cle) std::abort();
    }
    const std::string ecrit = fm::texte_de(table);
    fm::Table relue;
    std::istringstream flux3(ecrit);
    if (!fm::lire_table(flux3, "t.csv", relue, erreur) || relue.entete != table.entete ||
        relue.lignes != table.lignes || fm::texte_de(relue) != ecrit)
        std::abort();
    return 0;
}
