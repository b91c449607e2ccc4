#pragma once
// The whole state of a run at the end of a cycle, taken and put back, so
// that a run can be shown again as it stood then. What it holds is made from
// the declaration of the state (platform/globales.hpp): every global of the
// sort `gardee` in the layers' lists, and beside them the state kept a part
// (`a_part`): the colony's tables, the raster in runs of one colour with the
// food counts of the tiles made again from it, the keyboard queue, the
// names of the run's model, the figures kept. A state put back starts the
// caches over (`cache`) and leaves the run's frame (`cadre`) as it is. A run
// put back and run on from there is exactly the run that went on from there
// the first time, given the same keys.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/globales.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"

namespace fm {

struct EtatCourse {
    // The kept globals' bytes, one after the other in the order of the lists.
    std::vector<unsigned char> globales;
    // Kept a part: the colony's twelve tables one after the other, the
    // raster in runs of one colour (a count, then the colour), mostly
    // ground, the text screen in runs of one cell (mostly blank once the
    // run is under way); the keyboard queue; the names of the model.
    std::vector<std::int16_t> tables;
    std::vector<std::uint8_t> raster;
    struct Plage {
        std::uint16_t n;
        Cellule cellule;
    };
    std::vector<Plage> texte;
    std::vector<int> clavier;
    ModeleCourse modele;
    // Its cycle: the figures kept after it go when it is put back.
    std::int64_t cycle_courant = 0;

    // What it holds, in bytes.
    std::size_t octets() const;
};

// The state as it stands now, between two cycles.
EtatCourse prendre_etat();
// The state put back as `e` holds it; the figures kept after its cycle are
// let go. The tables must exist (the same run).
void remettre_etat(const EtatCourse& e);

// The lists of every layer that holds the run's state, bottom to top.
std::span<const Globales> etat_declare();

}  // namespace fm
