#pragma once
// What the window draws over the world to show how the colony works, for
// people only, over a copy of the raster and only on its ground: a line from
// each ant out (or the followed one) to its destination, in the colour of
// the memory's strength; where the ants walked over the last DUREE_CHALEUR
// cycles (a heat map); their tracks of the last DUREE_TRACES cycles, fading.
// The last two are kept from the ants' places at the end of each cycle. No
// SDL here.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace fm {

constexpr int DUREE_CHALEUR = 1000;
constexpr int DUREE_TRACES = 100;
// The heat map counts visits by squares of this many pixels a side.
constexpr int CASE_CHALEUR = 4;

// The colour of a memory of strength `mem`: dark grey for a random
// destination (1, or none left), then blue, light blue, light cyan as it
// grows (food smelt gives 30 to 70; each return home and each hand-over
// takes 4 off).
std::uint8_t couleur_memoire(int mem);
// The colour of a square the ants visited `n` times over the heat map's span
// (0: none, left as it is).
std::uint8_t couleur_chaleur(int n);

class Passages {
public:
    // The end of cycle `cycle`: where each of the `nombre` ants stands now.
    // What was kept goes first unless it ends at the cycle before: the places
    // are those of one stretch of the run, without a gap.
    void noter(int nombre, std::int64_t cycle);
    // Another moment of the run, or another run: nothing kept.
    void oublier();
    // The run shown at the end of `cycle`: what was kept goes unless it ends
    // there (the timeline ran its cycles again up to it).
    void montrer(std::int64_t cycle) {
        if (cycle != cycle_) oublier();
    }
    std::size_t cycles() const { return nombre_; }

    // Over `image_monde`, a copy of the raster whose rows are `pas` codes apart.
    void dessiner_chaleur(std::uint8_t* image_monde, int pas) const;
    void dessiner_traces(std::uint8_t* image_monde, int pas) const;

    // The same as layers of their own, LARGEUR x HAUTEUR codes kept up to
    // date at each note, 0 where they leave the world as it is; nullptr while
    // nothing is kept. What dessiner_chaleur or dessiner_traces draws over the
    // ground is the layer's code wherever it is not 0.
    const std::uint8_t* calque_chaleur() const { return chaleur_.empty() ? nullptr : chaleur_.data(); }
    const std::uint8_t* calque_traces() const { return traces_.empty() ? nullptr : traces_.data(); }

private:
    using Places = std::vector<std::pair<std::int16_t, std::int16_t>>;
    const Places& il_y_a(std::size_t k) const;  // k cycles ago, 0 the last noted
    void compter(const Places& p, int pas);
    // The places of `p` come into the tracks, pass from their newest quarter
    // to the older or leave them: `pas` added to their pixels' counts.
    void vieillir(const Places& p, std::uint64_t pas);

    std::vector<Places> anneau_;  // the places of the last cycles, in a ring
    std::size_t dernier_ = 0, nombre_ = 0;
    std::int64_t cycle_ = -1;  // the last noted, -1 for none
    std::vector<std::uint16_t> visites_;  // by square, over the last DUREE_CHALEUR cycles
    // By pixel, the places of the tracks in their newest quarter and in the
    // rest of their span; the tracks drawn first the older, only over the
    // ground, a pixel shows the older colour when it has any.
    std::vector<std::uint64_t> passes_;
    std::vector<std::uint8_t> chaleur_, traces_;  // the layers
};

// Over `image_monde`: for each of the `nombre` ants out, or for the ant `selection`
// alone when one is followed, a line to its destination.
void dessiner_destinations(std::uint8_t* image_monde, int pas, int nombre, int selection);
// The same lines into `calque`, LARGEUR x HAUTEUR codes all 0 before: where
// lines cross, the code of the one dessiner_destinations draws first.
void tracer_destinations(std::uint8_t* calque, int nombre, int selection);

}  // namespace fm
