#pragma once
// The drawing of the PC's two screens into the window: the 640 x 480 raster
// of graphics mode 18 or the 80 x 25 text screen of mode 3 with its cursor,
// whichever the video mode shows, each screen pixel an e x e square, at the
// largest whole scale that fits the window's inside, centred, black around.
// Only what changed since the last picture is drawn and sent. In graphics
// mode a picture of the window's own may stand for the raster, wider than it
// (the panel). Over it, for people only, a mark around one ant and a box of
// text (the help).
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "display/commun/aide.hpp"
#include "display/commun/disposition.hpp"

#include "platform/plateforme.hpp"

namespace fm {

class Dessin {
public:
    // The window to draw into, once it is open.
    void attacher(SDL_Window* fenetre) { fenetre_ = fenetre; }

    // Draws what changed and sends it to the screen; `curseur`: the text
    // cursor is shown, at the text position.
    void presenter(bool curseur);

    // The window has to be drawn whole again (it was uncovered, shown, ...).
    void tout_a_redessiner() { a_redessiner_ = true; }
    bool a_redessiner() const { return a_redessiner_; }

    // The window's surface may have changed (the window was resized): it is
    // asked for again at the next picture.
    void surface_changee() { surface_ = nullptr; }

    // The screen pixel to mark (the ant of a step-mode wait), or none.
    void marquer(std::optional<std::pair<int, int>> point);

    // A box of text over the middle of the picture, or none (nullptr); the
    // cells are kept by the caller as long as they are shown.
    void calque(const Cellules* cellules);

    // What the graphics screen shows in place of the raster: `largeur`
    // codes a row, 480 rows (the raster with what is drawn for people over
    // it, and the panel to its right); nullptr: the raster as it is. The
    // window's layout keeps `largeur` - 640 screen pixels to the right of the
    // world for both screens (the side area of the disposition).
    void image(const std::uint8_t* codes, int largeur);

    // Where the picture was last laid out in the window.
    const Disposition& disposition() const { return disposition_; }

    // Frees what the drawing holds of its own, before the window is destroyed.
    void liberer();

private:
    void dessiner_raster(SDL_Surface* cible, bool tout);
    void dessiner_texte(SDL_Surface* cible, bool tout, bool avec_curseur);
    void dessiner_cellule(SDL_Surface* cible, int x, int y, const Cellule& cellule, bool curseur);
    void dessiner_marque(SDL_Surface* cible);
    void dessiner_calque(SDL_Surface* cible);
    void ajouter_zone(const SDL_Rect& z);
    SDL_Rect rect_marque() const;  // in screen pixels, within the world
    SDL_Rect rect_calque() const;  // in window pixels

    SDL_Window* fenetre_ = nullptr;
    Disposition disposition_;
    int echelle_ = 1;
    SDL_Surface* surface_ = nullptr;  // the window's, as last seen
    SDL_Surface* tampon_ = nullptr;   // 32-bit copy, for a window surface of another depth
    Uint32 couleurs_[16] = {};
    bool a_redessiner_ = true;
    std::vector<SDL_Rect> zones_;  // what the last drawing changed, in window pixels

    // What the window shows, to redraw only what changed.
    const std::uint8_t* image_ = nullptr;
    int largeur_image_ = LARGEUR;
    std::vector<std::uint8_t> image_montree_ = std::vector<std::uint8_t>(HAUTEUR * LARGEUR);
    Cellule texte_montre_[LIGNES_TEXTE][COLONNES_TEXTE] = {};
    int curseur_ligne_ = -1, curseur_colonne_ = -1;  // cell where the cursor is drawn

    std::optional<std::pair<int, int>> marque_;
    const Cellules* calque_ = nullptr;
    bool calque_a_dessiner_ = false;
};

}  // namespace fm
