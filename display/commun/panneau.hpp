#pragma once
// The panel beside the world, for people only: the cycle, the pace, the
// figures of the run, two plots over the cycles so far and the selected ant's
// row of the tables, drawn as colour codes into a picture of its own with
// the text screen's glyphs. It reads what the display interface gives
// (platform/figures.hpp) and never the raster. No SDL here.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/couleurs.hpp"
#include "platform/figures.hpp"
#include "platform/plateforme.hpp"

namespace fm {

// The panel is 48 text cells wide, the world's height: 384 x 480 pixels of
// its own, beside, below or over the world at a scale of its own
// (agencement.hpp).
constexpr int LARGEUR_PANNEAU = 48 * 8;

// A plot `largeur` x `hauteur` pixels of the value `valeur` over the rows of
// `serie`, the cycles from 0 on the left to the last row's on the right, the
// values from 0 at the bottom to `vmax` at the top: for each column, the row
// of the pixel drawn (0 at the top), from the last row whose cycle falls in or
// before that column; -1 where no row has come yet.
std::vector<int> courbe(SerieFigures serie, int (*valeur)(const Figures&), int vmax, int largeur,
                        int hauteur);

// What the panel shows.
struct ContenuPanneau {
    Figures figures;
    int vitesse = 0;            // cycles a second; 0: unpaced
    int nombre_fourmis = 0;
    bool couleurs_etat = false;  // ants coloured by state: the state names as the legend
    LigneFourmi fourmi;          // the selected ant; num 0: none
    int vmax_nourriture = 0;     // the top of the food plot's axis
    std::int64_t dernier_cycle = -1;  // the cycle of the plots' last row; -1: no row yet
};

// A piece of text of the panel: text cells from its top left corner. A
// small one (`petit`, the colony's own name of what stands beside it) is in
// the small font, from 2 pixels into its cell.
struct TextePanneau {
    int ligne, colonne;
    std::string texte;  // code page 437 bytes
    std::uint8_t couleur;
    bool petit = false;
};

// The panel's text: the figures in words, each with the colony's name beside
// it in small, the plots' legends and the values at the ends of their axes,
// the followed ant's row.
std::vector<TextePanneau> textes_panneau(const ContenuPanneau& c);

// Where the two plots are, in pixels of the panel: the values' axis to
// their left, the cycles' under them. The panel's text ends at row 28, above
// the window's status line when the panel lies over the world.
struct Cadre {
    int x, y, largeur, hauteur;
};
constexpr Cadre CADRE_NOURRITURE{5 * 8, 10 * 16, LARGEUR_PANNEAU - 6 * 8, 5 * 16};
constexpr Cadre CADRE_DEHORS{5 * 8, 17 * 16, LARGEUR_PANNEAU - 6 * 8, 4 * 16};
constexpr int LIGNES_PANNEAU = 28;

// Draws the panel into `image`, whose rows are `pas` codes apart, from column
// `x0`, over its 480 rows.
void dessiner_panneau(std::uint8_t* image, int pas, int x0, const ContenuPanneau& c, SerieFigures serie);

// Writes `texte` in glyphs at pixel (x, y) of `image`: the set pixels in
// `couleur`, the others in black.
void ecrire_glyphes(std::uint8_t* image, int pas, int x, int y, const std::string& octets,
                    std::uint8_t couleur);

}  // namespace fm
