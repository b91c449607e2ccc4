// The window's keys and mouse for what it shows besides the screens: F2
// shows or hides the panel (the window's size follows), F3 colours the ants
// by state, a click on an ant follows it. None of them reaches the program's
// keyboard.
#include <SDL.h>

#include <algorithm>

#include "display/commun/agencement.hpp"
#include "display/fenetre/fenetre_sdl.hpp"
#include "display/commun/panneau.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

using namespace std::chrono_literals;

// How far back a click looks for the ant the person saw: an ant stepping at
// 200 cycles a second moves up to 100 pixels in that time.
constexpr auto MEMOIRE_CLIC = 500ms;
// How near the click an ant must have been seen, in screen pixels either way.
constexpr int RAYON_CLIC = 4;

}  // namespace

void Fenetre::basculer_panneau() {
    const bool avant = vue_.panneau();
    vue_.basculer_panneau();
    taille_apres_plein_ecran_.reset();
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
    dessin_.montrer_panneau(vue_.panneau());
    dessin_.tout_a_redessiner();
}

void Fenetre::basculer_couleurs() {
    vue_.basculer_couleurs();
    dessin_.tout_a_redessiner();
}

void Fenetre::cliquer(int x, int y) {
    if (mode_video != MODE_GRAPHIQUE) return;
    const auto p = pixel_sous(x, y, dessin_.agencement());
    if (!p) return;
    vue_.selectionner(fourmi_vue(p->first, p->second));
}

// Each picture while the colony runs: where every ant was, kept for a moment.
void Fenetre::noter_positions(std::int64_t cycle) {
    if (cycle == cycle_note_) return;
    cycle_note_ = cycle;
    const Instant maintenant = Horloge::now();
    while (!vues_.empty() && maintenant - vues_.front().quand > MEMOIRE_CLIC) vues_.pop_front();
    const int n = faits_course().nombre_fourmis;
    Positions& p = vues_.emplace_back();
    p.quand = maintenant;
    p.fourmis.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        const LigneFourmi l = ligne_fourmi(i);
        p.fourmis[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(l.x), static_cast<std::int16_t>(l.y)};
    }
}

// The ant at screen pixel (x, y) as the person saw it: the nearest within
// RAYON_CLIC in the newest picture that had one there, going back
// MEMOIRE_CLIC; the ants as they stand now when none did (0: none).
int Fenetre::fourmi_vue(int x, int y) const {
    for (auto v = vues_.rbegin(); v != vues_.rend(); ++v) {
        int meilleure = 0, distance = 0;
        for (std::size_t i = 1; i < v->fourmis.size(); ++i) {
            const int dx = v->fourmis[i].first - x, dy = v->fourmis[i].second - y;
            if (std::max(std::abs(dx), std::abs(dy)) > RAYON_CLIC) continue;
            const int d = dx * dx + dy * dy;
            if (meilleure == 0 || d < distance) {
                meilleure = static_cast<int>(i);
                distance = d;
            }
        }
        if (meilleure != 0 && meilleure <= faits_course().nombre_fourmis) return meilleure;
    }
    return fourmi_en(x, y);
}

// The size the window needs to show the world, and the panel if `panneau`,
// with no black around: at --scale when it was given, else the largest scale
// the display's room allows.
std::pair<int, int> Fenetre::taille_naturelle(bool panneau) const {
    return fm::taille_naturelle(libre_.w, libre_.h - MARGE_CADRE, panneau, echelle_voulue_.value_or(8));
}

// The window's size, `l` x `h` while the panel was shown or not (`avant`):
// it changes by what the panel needs, around its centre, so that what black
// the user gave it stays, without leaving the display.
void Fenetre::suivre_panneau(bool avant, int l, int h) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(fenetre_, &x, &y);
    SDL_Rect libre = libre_;
    const int ecran = SDL_GetWindowDisplayIndex(fenetre_);
    if (ecran >= 0 && SDL_GetDisplayUsableBounds(ecran, &libre) != 0) libre = libre_;
    const auto [largeur, hauteur] = taille_apres_panneau(l, h, taille_naturelle(avant), taille_naturelle(vue_.panneau()),
                                                         libre.w, libre.h - MARGE_CADRE);
    SDL_SetWindowSize(fenetre_, largeur, hauteur);
    taille_minimale();
    if ((SDL_GetWindowFlags(fenetre_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN)) == 0) {
        x -= (largeur - l) / 2;
        y -= (hauteur - h) / 2;
        x = std::max(libre.x, std::min(x, libre.x + libre.w - largeur));
        y = std::max(libre.y, std::min(y, libre.y + libre.h - hauteur));
        SDL_SetWindowPosition(fenetre_, x, y);
    }
    dessin_.surface_changee();
}

// Never below the world at scale 1; the panel goes over it when it must.
void Fenetre::taille_minimale() { SDL_SetWindowMinimumSize(fenetre_, LARGEUR, HAUTEUR); }

}  // namespace fm
