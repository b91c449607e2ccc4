#pragma once
// The status line of the window, for people only: drawn in the black strip
// under the world's wall, over the picture and never into the raster. What
// the run is doing (running, paused, step by step and the slot's ant, ended,
// replaying), the cycle, the pace asked and reached, the seed, the keys that
// matter now, and under it the timeline, a bar of the cycles one may go to.
// A pure function of the facts it shows. No SDL here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/commun/titre.hpp"
#include "platform/plateforme.hpp"

namespace fm {

// The strip: the rows under the wall (row 450), ground in the scene.
constexpr int Y_BANDE = 451;
constexpr int HAUTEUR_BANDE = HAUTEUR - Y_BANDE;
// Within it, the line of text (16 rows) and the timeline's bar below.
constexpr int Y_TEXTE_BANDE = 2;
constexpr int Y_BARRE = 21, HAUTEUR_BARRE = 5;
// The bar spans the strip but for a cell at each end.
constexpr int X_BARRE = 8, LARGEUR_BARRE = LARGEUR - 16;

// The facts the status line shows: those of the title, and the window's own.
struct FaitsEtat {
    FaitsTitre titre;
    bool rejeu = false;               // a replay plays its file's keys
    std::int64_t horizon = 0;         // the timeline spans cycles 0 ... horizon (0: no timeline)
    std::string message;              // said for a while in place of the keys (a capture written, ...)
    std::optional<std::string> saisie;  // the cycle being typed to go to
    bool film = false;                // a movie is being made by the window's key
};

// A piece of the line: text (code page 437 bytes) from a column, in a colour.
struct MorceauEtat {
    int colonne;
    std::string texte;
    std::uint8_t couleur;
};

// The line, 80 columns at most, pieces in order and never overlapping.
std::vector<MorceauEtat> ligne_etat(const FaitsEtat& f);

// The strip drawn as colour codes: LARGEUR x HAUTEUR_BANDE, rows LARGEUR apart.
void dessiner_bande(std::uint8_t* bande, const FaitsEtat& f);

// The cycle that pixel `x` of the strip stands for on the bar of a timeline
// of cycles 0 ... horizon; none off the bar.
std::optional<std::int64_t> cycle_sous(int x, std::int64_t horizon);
// The pixel of the bar where cycle `cycle` stands.
int x_du_cycle(std::int64_t cycle, std::int64_t horizon);

}  // namespace fm
