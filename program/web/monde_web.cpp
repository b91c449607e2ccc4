// The user's worlds in the WebAssembly build, which has no PNG reader (only
// the snapshot's writer): --world is refused with the reason.
#include "program/monde.hpp"

namespace fm {

std::optional<std::vector<std::uint8_t>> lire_monde(const std::string& chemin, std::string& erreur) {
    erreur = chemin + ": this build of the program reads no world (it has no PNG reader)";
    return std::nullopt;
}

}  // namespace fm
