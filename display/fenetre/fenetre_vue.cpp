// The window's keys and mouse for what it shows besides the screens: F2
// shows or hides the panel (the window's size follows), F3 colours the ants
// by state, a click on an ant follows it. None of them reaches the program's
// keyboard.
#include <SDL.h>

#include <algorithm>

#include "display/fenetre/fenetre_sdl.hpp"
#include "display/commun/panneau.hpp"
#include "platform/plateforme.hpp"

namespace fm {

void Fenetre::basculer_panneau() {
    const int avant = vue_.largeur();
    vue_.basculer_panneau();
    // Fullscreen or maximized, the size is not the window's to choose: the
    // picture is laid out again in it (and the size it comes back to from
    // fullscreen follows the panel then).
    const Uint32 etat = SDL_GetWindowFlags(fenetre_);
    if ((etat & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0) {
        int l = 0, h = 0;
        SDL_GetWindowSize(fenetre_, &l, &h);
        suivre_panneau(avant, l, h);
    } else {
        taille_minimale();
    }
    dessin_.tout_a_redessiner();
}

void Fenetre::basculer_couleurs() {
    vue_.basculer_couleurs();
    dessin_.tout_a_redessiner();
}

void Fenetre::cliquer(int x, int y) {
    if (mode_video != MODE_GRAPHIQUE) return;
    const auto p = pixel_monde(x, y, dessin_.disposition());
    if (!p) return;
    vue_.cliquer(p->first, p->second);
}

// The window's size, `l` x `h` while the picture was `largeur_avant` screen
// pixels wide: it grows or shrinks by the panel around its centre, without
// leaving the display.
void Fenetre::suivre_panneau(int largeur_avant, int l, int h) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(fenetre_, &x, &y);
    SDL_Rect libre = libre_;
    const int ecran = SDL_GetWindowDisplayIndex(fenetre_);
    if (ecran >= 0 && SDL_GetDisplayUsableBounds(ecran, &libre) != 0) libre = libre_;
    const TailleFenetre t = taille_apres_panneau(l, h, largeur_avant, vue_.largeur(), libre.w, libre.h - MARGE_CADRE);
    // Shrinking, the smallest size allowed goes first; growing, after.
    if (t.largeur < l) taille_minimale();
    SDL_SetWindowSize(fenetre_, t.largeur, t.hauteur);
    if (t.largeur >= l) taille_minimale();
    if ((SDL_GetWindowFlags(fenetre_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN)) == 0) {
        x -= (t.largeur - l) / 2;
        y -= (t.hauteur - h) / 2;
        x = std::max(libre.x, std::min(x, libre.x + libre.w - t.largeur));
        y = std::max(libre.y, std::min(y, libre.y + libre.h - t.hauteur));
        SDL_SetWindowPosition(fenetre_, x, y);
    }
    dessin_.surface_changee();
}

// Never below scale 1: the world, and the panel when it is shown, whole (as
// far as the display allows).
void Fenetre::taille_minimale() {
    SDL_SetWindowMinimumSize(fenetre_, std::min(vue_.largeur(), std::max(LARGEUR, libre_.w)), HAUTEUR);
}

int Fenetre::echelle_qui_convient() const {
    return echelle_pour(libre_.w, libre_.h - MARGE_CADRE, vue_.largeur(), HAUTEUR);
}

}  // namespace fm
