// The command line: any argument list is either taken, with values within
// their bounds, or refused with one line that says why and that cannot
// drive a terminal.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/ecriture/ecriture.hpp"
#include "program/options/options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    // The arguments are the input cut at its zero bytes.
    std::vector<std::string> args{"fourmiliere"};
    std::string courant;
    for (std::size_t i = 0; i < taille; ++i) {
        if (donnees[i] == 0) {
            args.push_back(courant);
            courant.clear();
        } else {
            courant += static_cast<char>(donnees[i]);
        }
    }
    args.push_back(courant);
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    std::string erreur;
    const auto o = fm::lire_options(static_cast<int>(args.size()), argv.data(), erreur);
    if (!o) {
        // One line as shown, whatever the arguments hold.
        const std::string montre = fm::texte_affichable(erreur);
        if (montre.empty()) std::abort();
        for (const unsigned char c : montre)
            if (c < 0x20 || c == 0x7F) std::abort();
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
