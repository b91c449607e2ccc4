// The experiment's command line: any argument list after `experiment` is
// either taken, with lists and numbers within their bounds and no option
// with one it cannot go with, or refused with one line that says why and
// that cannot drive a terminal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "program/ecriture/ecriture.hpp"
#include "program/options/options.hpp"
#include "simulation/cycle.hpp"

#include "fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    // The arguments are the input cut at its zero bytes.
    const fm::fuzz::LigneCommande ligne({"fourmiliere", "experiment"}, donnees, taille);
    std::string erreur;
    const auto o = fm::lire_options(ligne.argc(), ligne.argv(), erreur);
    if (!o) {
        if (!fm::fuzz::une_ligne_propre(fm::texte_affichable(erreur))) std::abort();
        return 0;
    }
    if (!o->experience) std::abort();
    const fm::OptionsExperience& e = *o->experience;
    if (e.aide) return 0;
    if (e.fusion) {
        if (e.fichiers.empty() || !e.fourmis.empty() || !e.graines.empty() || e.reprise || e.liste) std::abort();
        return 0;
    }
    if (!e.fichiers.empty() || e.fourmis.empty() || e.graines.empty()) std::abort();
    if (e.cycles < 1 || e.cycles > fm::CYCLE_MAX) std::abort();
    for (const std::int64_t f : e.fourmis)
        if (f < 1 || f > 999) std::abort();
    for (const std::int64_t g : e.graines)
        if (g < 0 || g > 65535) std::abort();
    if (e.travailleurs && (*e.travailleurs < 1 || *e.travailleurs > 4096)) std::abort();
    if (e.part && (e.part->numero < 1 || e.part->numero > e.part->nombre)) std::abort();
    if (e.reprise && e.sortie.value_or("-") == "-") std::abort();
    if (e.liste && (e.sortie || e.reprise || e.trace || e.travailleurs)) std::abort();
    return 0;
}
