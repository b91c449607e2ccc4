#pragma once
// The drawing of the PC's two screens into the window: the 640 x 480 raster
// of graphics mode 18 or the 80 x 25 text screen of mode 3 with its cursor,
// whichever the video mode shows, each screen pixel an e x e square, laid out
// with the panel by agencer (agencement.hpp), black around. Only what changed
// since the last picture is drawn and sent. In graphics mode a picture of the
// window's own may stand for the raster, a strip may stand for the world's
// bottom rows (the status line) and the panel has a picture of its own, at
// its own scale. Over it, for people only, a mark around one ant and a box
// of text (the help).
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "display/commun/agencement.hpp"
#include "display/commun/aide.hpp"

#include "platform/plateforme.hpp"

namespace fm {

// The line of English under the number screen, outside the text screen.
inline constexpr std::string_view LIGNE_SOUS_SAISIE = "type the number of ants, 1 to 999, then Enter";

class Dessin {
public:
    // The window to draw into, once it is open.
    void attacher(SDL_Window* fenetre) { fenetre_ = fenetre; }

    // Draws what changed and sends it to the screen; `curseur`: the text
    // cursor is shown, at the text position.
    void presenter(bool curseur);

    // The window has to be drawn whole again (it was uncovered, shown, ...).
    void tout_a_redessiner() { a_redessiner_ = true; }

    // The window's surface may have changed (the window was resized): it is
    // asked for again at the next picture.
    void surface_changee() { surface_ = nullptr; }

    // The screen pixel to mark (the ant of a step-mode wait), or none.
    void marquer(std::optional<std::pair<int, int>> point);

    // A box of text over the middle of the world (`en_bas`: over its bottom,
    // above the status line), or none (nullptr); the cells are kept by the
    // caller as long as they are shown.
    void calque(const Cellules* cellules, bool en_bas = false);

    // What the graphics screen shows: `image_monde`, 640 x 480 codes in place of
    // the raster (nullptr: the raster as it is); `bande`, 640 codes a row in
    // place of the world's rows from `y_bande` down (nullptr: none); `panneau`,
    // LARGEUR_PANNEAU x 480 codes (nullptr: its place black). Each is kept by
    // the caller until the next call.
    void image(const std::uint8_t* image_monde, const std::uint8_t* bande, int y_bande, const std::uint8_t* panneau);

    // Whether the layout keeps the panel's place, on both screens.
    void montrer_panneau(bool oui);

    // Where the picture was last laid out in the window.
    const Agencement& agencement() const { return agencement_; }

    // Frees what the drawing holds of its own, before the window is destroyed.
    void liberer();

private:
    void dessiner_monde(SDL_Surface* cible, bool tout);
    void dessiner_panneau(SDL_Surface* cible, bool tout);
    void dessiner_texte(SDL_Surface* cible, bool tout, bool avec_curseur);
    void dessiner_cellule(SDL_Surface* cible, int x, int y, const Cellule& cellule, bool curseur);
    void dessiner_marque(SDL_Surface* cible);
    void dessiner_calque(SDL_Surface* cible);
    void ajouter_zone(const SDL_Rect& z);
    const std::uint8_t* ligne_monde(int y) const;
    int limite_monde() const;      // window x where the world stops being drawn (the panel over it)
    SDL_Rect rect_marque() const;  // in screen pixels, within the world
    SDL_Rect rect_calque() const;  // in window pixels

    SDL_Window* fenetre_ = nullptr;
    Agencement agencement_;
    bool panneau_ = false;
    SDL_Surface* surface_ = nullptr;  // the window's, as last seen
    SDL_Surface* tampon_ = nullptr;   // 32-bit copy, for a window surface of another depth
    Uint32 couleurs_[16] = {};
    bool a_redessiner_ = true;
    std::vector<SDL_Rect> zones_;  // what the last drawing changed, in window pixels

    // What the window shows, to redraw only what changed.
    const std::uint8_t* monde_ = nullptr;
    const std::uint8_t* bande_ = nullptr;
    int y_bande_ = HAUTEUR;
    const std::uint8_t* image_panneau_ = nullptr;
    std::vector<std::uint8_t> monde_montre_ = std::vector<std::uint8_t>(HAUTEUR * LARGEUR);
    std::vector<std::uint8_t> panneau_montre_ = std::vector<std::uint8_t>(HAUTEUR * LARGEUR_PANNEAU);
    Cellule texte_montre_[LIGNES_TEXTE][COLONNES_TEXTE] = {};
    int curseur_ligne_ = -1, curseur_colonne_ = -1;  // cell where the cursor is drawn

    std::optional<std::pair<int, int>> marque_;
    const Cellules* calque_ = nullptr;
    bool calque_en_bas_ = false;
    bool calque_a_dessiner_ = false;
};

}  // namespace fm
