#pragma once
// A world drawn by the user: a 640 x 480 picture of the 16-colour palette,
// taken as the scene instead of the walls, blocks and ring the colony draws.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fm {

// The colour codes of the picture in `chemin`, row by row; nothing, with one
// line in `erreur`, when it is not a world: not a PNG, another size, a pixel
// whose colour is none of the palette's (the first one named, with its
// colour), or a pixel of the ants' own colour.
std::optional<std::vector<std::uint8_t>> lire_monde(const std::string& chemin, std::string& erreur);

// The same from the bytes of a PNG file, named `nom` in the messages.
std::optional<std::vector<std::uint8_t>> monde_de_png(const std::string& octets, const std::string& nom,
                                                      std::string& erreur);

}  // namespace fm
