// The movie in the WebAssembly build, which has no GIF encoder: --movie is
// refused when the run starts, with the reason, before anything is written.
#include "program/sorties/film.hpp"

namespace fm {

Film::~Film() = default;

bool Film::ouvrir(const std::string& chemin, int, std::string& erreur, int) {
    erreur = "cannot write " + chemin + ": this build of the program has no GIF encoder (--movie)";
    return false;
}

void Film::prendre(std::uint64_t) {}
void Film::fin_cycle(std::int64_t) {}
void Film::encoder(int) {}
bool Film::finir(std::uint64_t, std::string&) { return true; }
void Film::abandonner() {}

}  // namespace fm
