// The window itself: opening it on a real display at a whole scale, its
// events turned into keys for the program, the switch of video mode, what it
// shows (the screens and the title), closing. The class is described in
// fenetre_sdl.hpp.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "display/fenetre.hpp"
#include "display/fenetre/clavier.hpp"
#include "display/fenetre/fenetre_sdl.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

using namespace std::chrono_literals;

constexpr int HAUTEUR_TEXTE = 16 * LIGNES_TEXTE;  // 400: the text screen is 640 x 400

// Room left for the window's frame when the scale is chosen.
constexpr int MARGE_CADRE = 48;

}  // namespace

Fenetre::~Fenetre() {
    // With X11, SDL sends its wake-up messages to the window through a second
    // connection to the server, so one can still be on its way when the
    // window is destroyed through the first; the server then answers with an
    // error that Xlib's default handler turns into exit(1), after a run that
    // ended well. The program ends right after this anyway, and the server
    // closes the window when it does.
    if (x11_) return;
    dessin_.liberer();
    if (fenetre_ != nullptr) SDL_DestroyWindow(fenetre_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

bool Fenetre::ouvrir(std::string& erreur) {
    // Ctrl-C and kill keep their usual meaning: only the window's close
    // button ends the run with status 0.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Only a real display: left to itself, SDL would fall back on a screen
    // in memory that nobody sees, and the run would wait for keys forever.
    // SDL_VIDEODRIVER, when set, still chooses.
    std::string ecrans;
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::string pilotes;
        if (x11 != nullptr && *x11 != '\0') {
            pilotes = "x11";
            ecrans = std::string("DISPLAY=") + x11;
        }
        if (wayland != nullptr && *wayland != '\0') {
            pilotes += pilotes.empty() ? "wayland" : ",wayland";
            ecrans += (ecrans.empty() ? "WAYLAND_DISPLAY=" : ", WAYLAND_DISPLAY=") + std::string(wayland);
        }
        if (pilotes.empty()) {
            erreur = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, pilotes.c_str());
        ecrans += ": ";
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        erreur = "no display could be opened (" + ecrans + SDL_GetError() + ")";
        return false;
    }
    SDL_Rect libre{0, 0, LARGEUR, HAUTEUR};
    if (echelle_voulue_) {
        echelle_ = *echelle_voulue_;
    } else {
        if (SDL_GetDisplayUsableBounds(0, &libre) != 0) SDL_GetDisplayBounds(0, &libre);
        echelle_ = std::clamp(std::min(libre.w / LARGEUR, (libre.h - MARGE_CADRE) / HAUTEUR), 1, 8);
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 24 && mode.refresh_rate <= 360)
        periode_image_ = std::chrono::duration_cast<Horloge::duration>(1s) / mode.refresh_rate;

    // On X11, the window's own image in shared memory: copying the changed
    // rows there costs less than going through OpenGL, which on a display
    // without a graphics card is drawn by the processor.
    x11_ = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (x11_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    fenetre_ = SDL_CreateWindow("fourmiliere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                LARGEUR * echelle_, HAUTEUR_TEXTE * echelle_, SDL_WINDOW_HIDDEN);
    if (fenetre_ == nullptr) {
        erreur = std::string("no window could be opened (") + SDL_GetError() + ")";
        return false;
    }
    if (SDL_GetWindowSurface(fenetre_) == nullptr) {
        erreur = std::string("the window cannot be drawn in (") + SDL_GetError() + ")";
        return false;
    }
    dessin_.attacher(fenetre_, echelle_);
    SDL_StartTextInput();
    titre(true);
    return true;
}

// ------------------------------------------------------------------ events

void Fenetre::traiter(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        fermee_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) fermee_ = true;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            dessin_.surface_changee();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
            dessin_.tout_a_redessiner();
        break;
    case SDL_KEYDOWN:
        // The text of a key comes after its key event: this tells it whether
        // the key is held down.
        derniere_repetition_ = e.key.repeat != 0;
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            recues_.push_back({TOUCHE_ENTREE, derniere_repetition_});
            break;
        case SDLK_BACKSPACE:
            recues_.push_back({TOUCHE_RETOUR_ARRIERE, derniere_repetition_});
            break;
        case SDLK_ESCAPE:
            recues_.push_back({TOUCHE_ECHAP, derniere_repetition_});
            break;
        default:
            break;
        }
        break;
    case SDL_TEXTINPUT:
        for (char c : octets_cp437(e.text.text))
            recues_.push_back({static_cast<unsigned char>(c), derniere_repetition_});
        break;
    default:
        break;
    }
}

void Fenetre::pomper() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) traiter(e);
}

// Sleeps until an event comes or `limite` passes, then handles every event
// that is waiting.
void Fenetre::attendre(Instant limite) {
    const auto reste = limite - Horloge::now();
    SDL_Event e;
    if (reste > 0ms) {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(reste).count();
        if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<long long>(ms, 1'000'000))))
            traiter(e);
    }
    pomper();
}

void Fenetre::attendre_sans_fin() {
    SDL_Event e;
    if (SDL_WaitEvent(&e)) traiter(e);
    pomper();
}

// The keys received go to the program, as the PC's keyboard buffer would
// have them; `+` and `-` also change the pace on the way.
void Fenetre::livrer(bool repetitions) {
    while (!recues_.empty()) {
        const Touche t = recues_.front();
        recues_.pop_front();
        if (t.repetition && !repetitions) continue;
        if (t.code == '+' || t.code == '-') changer_vitesse(static_cast<char>(t.code));
        empiler_touche(t.code);
    }
}

void Fenetre::verifier_fermeture() const {
    if (fermee_) throw FenetreFermee{};
}

// ------------------------------------------------------- what it shows

void Fenetre::presenter() {
    dessin_.presenter(phase_ == Phase::saisie && saisie_en_cours_ && curseur_visible_);
}

void Fenetre::titre(bool tout_de_suite) {
    const FaitsCourse f = faits_course();
    FaitsTitre faits;
    faits.phase = phase_;
    faits.nombre_fourmis = f.nombre_fourmis;
    faits.graine = f.graine;
    faits.cycle = f.cycle;
    faits.vitesse = cadence_.vitesse();
    faits.pas_a_pas = f.pas_a_pas;
    faits.case_attendue = case_attendue_;
    const Titre t = titre_fenetre(faits);
    if (suivi_titre_.a_ecrire(t, tout_de_suite, Horloge::now())) SDL_SetWindowTitle(fenetre_, t.complet.c_str());
}

void Fenetre::changement_mode(int mode) {
    const int largeur = LARGEUR * echelle_;
    const int hauteur = (mode == MODE_GRAPHIQUE ? HAUTEUR : HAUTEUR_TEXTE) * echelle_;
    int l = 0, h = 0;
    SDL_GetWindowSize(fenetre_, &l, &h);
    const bool cachee = (SDL_GetWindowFlags(fenetre_) & SDL_WINDOW_HIDDEN) != 0;
    if (l != largeur || h != hauteur) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(fenetre_, &x, &y);
        SDL_SetWindowSize(fenetre_, largeur, hauteur);
        if (!cachee) {
            // The window grows around its centre, without leaving the screen.
            SDL_Rect libre{0, 0, 0, 0};
            const int ecran = SDL_GetWindowDisplayIndex(fenetre_);
            x -= (largeur - l) / 2;
            y -= (hauteur - h) / 2;
            if (ecran >= 0 && SDL_GetDisplayUsableBounds(ecran, &libre) == 0) {
                x = std::max(x, libre.x);
                y = std::max(y, libre.y);
            }
            SDL_SetWindowPosition(fenetre_, x, y);
        }
        dessin_.surface_changee();
    }
    if (mode == MODE_GRAPHIQUE) phase_ = Phase::course;
    if (cachee) {
        SDL_ShowWindow(fenetre_);
        SDL_RaiseWindow(fenetre_);
    }
    dessin_.tout_a_redessiner();
    titre(true);
}

std::unique_ptr<Affichage> ouvrir_fenetre(const ReglagesFenetre& reglages, std::string& erreur) {
    auto f = std::make_unique<Fenetre>(reglages);
    if (!f->ouvrir(erreur)) return nullptr;
    return f;
}

}  // namespace fm
