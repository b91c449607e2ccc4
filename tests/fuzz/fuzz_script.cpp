// The key script: a script taken is in order and of printable keys, and
// written out again as C:S:K, it reads back as the same script.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "program/options/options.hpp"

#include "fuzz.hpp"

// Hands the fuzzer's bytes to lire_script as text and turns each broken rule into std::abort,
// which the fuzzer reports as a crash; a refused text ends the run early with 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string texte = fm::fuzz::texte(donnees, taille);
    std::string erreur;
    const auto script = fm::lire_script(texte, erreur);
    if (!script) {
        // A refusal has to give its reason, on a single line.
        if (erreur.empty() || erreur.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    std::string ecrit;
    for (std::size_t i = 0; i < script->size(); ++i) {
        const fm::ToucheScript& t = (*script)[i];
        if (t.cycle < 1 || t.case_fourmi < 1 || t.touche < 0x20 || t.touche > 0x7E) std::abort();
        if (i > 0) {
            const fm::ToucheScript& p = (*script)[i - 1];
            // Equal pairs pass: 300:4:a then 300:4:x is in order, 300:4 then 300:3 is not.
            if (t.cycle < p.cycle || (t.cycle == p.cycle && t.case_fourmi < p.case_fourmi))
                std::abort();
            ecrit += ',';
        }
        // The key goes in as its character, so a comma or colon key gives text like 1:1:,,2:1::
        // that must still read back.
        ecrit += std::to_string(t.cycle) + ":" + std::to_string(t.case_fourmi) + ":" + t.touche;
    }
    const auto relu = fm::lire_script(ecrit, erreur);
    // Sizes are compared first, so the loop below can index both scripts with the same i.
    if (!relu || relu->size() != script->size()) std::abort();
    for (std::size_t i = 0; i < script->size(); ++i) {
        const fm::ToucheScript &a = (*script)[i], &b = (*relu)[i];
        if (a.cycle != b.cycle || a.case_fourmi != b.case_fourmi || a.touche != b.touche)
            std::abort();
    }
    return 0;
}
