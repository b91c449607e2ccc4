// The replay file: a file taken is a sound replay (its keys in order, within
// its ants' slots and its last cycle), and written out again it reads back
// as the same replay, word for word the same text; a file refused says why
// in one line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "program/rejeu/rejeu.hpp"
#include "simulation/cycle.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    std::string erreur;
    const auto r = fm::lire_rejeu(texte, erreur);
    if (!r) {
        if (erreur.empty() || erreur.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (r->fourmis < 1 || r->fourmis > 999 || r->cycle < 1 || r->cycle > fm::CYCLE_MAX) std::abort();
    for (std::size_t i = 0; i < r->touches.size(); ++i) {
        const fm::ToucheScript& t = r->touches[i];
        if (t.cycle < 1 || t.cycle > r->cycle || t.case_fourmi < 1 || t.case_fourmi > r->fourmis + 1)
            std::abort();
        if (i > 0) {
            const fm::ToucheScript& p = r->touches[i - 1];
            if (t.cycle < p.cycle || (t.cycle == p.cycle && t.case_fourmi < p.case_fourmi)) std::abort();
        }
    }
    const std::string ecrit = fm::texte_rejeu(*r);
    const auto relu = fm::lire_rejeu(ecrit, erreur);
    if (!relu || !(*relu == *r) || fm::texte_rejeu(*relu) != ecrit) std::abort();
    return 0;
}
