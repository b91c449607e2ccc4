// The command line: any argument list is either taken, with values within
// their bounds, or refused with one line that says why and that cannot
// drive a terminal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "program/ecriture/ecriture.hpp"
#include "program/options/options.hpp"

#include "fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    // The arguments are the input cut at its zero bytes.
    const fm::fuzz::LigneCommande ligne({"fourmiliere"}, donnees, taille);
    std::string erreur;
    const auto o = fm::lire_options(ligne.argc(), ligne.argv(), erreur);
    if (!o) {
        // One line as shown, whatever the arguments hold.
        if (!fm::fuzz::une_ligne_propre(fm::texte_affichable(erreur))) std::abort();
        return 0;
    }
    // A replay ends where its file says; any other headless run needs --cycles.
    if (o->headless && o->cycles < 1 && !o->rejeu) std::abort();
    if (o->rejeu && (o->cycles != 0 || o->graine || !o->touches.empty() || o->fourmis)) std::abort();
    if (o->graine && *o->graine > 65535) std::abort();
    if (o->echelle && (*o->echelle < 1 || *o->echelle > 8)) std::abort();
    // A script taken is one lire_script would take: in order, printable keys.
    for (std::size_t i = 0; i < o->touches.size(); ++i) {
        const fm::ToucheScript& t = o->touches[i];
        if (t.cycle < 1 || t.case_fourmi < 1 || t.touche < 0x20 || t.touche > 0x7E) std::abort();
        if (i > 0 && (t.cycle < o->touches[i - 1].cycle ||
                      (t.cycle == o->touches[i - 1].cycle && t.case_fourmi < o->touches[i - 1].case_fourmi)))
            std::abort();
    }
    if (!o->touches.empty() && !o->headless) std::abort();
    return 0;
}
