// The world's reader, from memory: a picture taken is 640 x 480 colour
// codes of the palette, none the ants' own, the same every time; a picture
// refused says why in one line that names it and cannot drive a terminal.
// Whatever the bytes, the read stays within the bounds of a 640 x 480
// picture (libFuzzer's limits of time and memory catch one that does not).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/couleurs.hpp"
#include "platform/plateforme.hpp"
#include "program/rejeu/monde.hpp"

#include "fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string octets = fm::fuzz::texte(donnees, taille);
    std::string erreur;
    const auto codes = fm::monde_de_png(octets, "m.png", erreur);
    if (!codes) {
        if (erreur.rfind("m.png: ", 0) != 0 || !fm::fuzz::une_ligne_propre(erreur)) std::abort();
        return 0;
    }
    if (codes->size() != static_cast<std::size_t>(fm::LARGEUR) * fm::HAUTEUR) std::abort();
    for (const std::uint8_t c : *codes)
        if (c >= 16 || c == fm::FOURMI) std::abort();
    std::string encore;
    if (fm::monde_de_png(octets, "m.png", encore) != codes) std::abort();
    return 0;
}
