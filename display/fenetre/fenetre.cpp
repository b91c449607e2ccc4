// The window itself: opening it on a real display at a whole scale, waiting
// on its events, the switch of video mode, what it shows (the screens, the
// status line and the title), closing. The class is described in
// fenetre_sdl.hpp.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "display/fenetre.hpp"
#include "display/commun/disposition.hpp"
#include "display/fenetre/fenetre_sdl.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"

// Xlib's handler of a lost connection, declared here rather than through
// Xlib.h, whose macros (None, Bool, Status...) would reach the whole file.
extern "C" {
struct _XDisplay;
typedef int (*XIOErrorHandler)(struct _XDisplay*);
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler);
// Xlib's XErrorEvent, as far as its error code.
struct ErreurX {
    int type;
    struct _XDisplay* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
};
typedef int (*XErrorHandler)(struct _XDisplay*, ErreurX*);
XErrorHandler XSetErrorHandler(XErrorHandler);
}

namespace fm {

namespace {

using namespace std::chrono_literals;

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

namespace {

// The handler SDL set (it puts the video mode back, then Xlib's default ends
// the program with status 1, the outputs lost).
XErrorHandler erreur_x_avant = nullptr;

// A window destroyed from outside (xdotool windowclose, a client that
// kills it) makes each later request on it fail: the run ends there as when
// the connection is lost, its outputs written.
extern "C" int erreur_x(struct _XDisplay* d, ErreurX* e) {
    constexpr unsigned char BAD_WINDOW = 3, BAD_DRAWABLE = 9;
    if ((e->error_code == BAD_WINDOW || e->error_code == BAD_DRAWABLE) && finir_en_gardant != nullptr) {
        std::fputs("fourmiliere: the window was destroyed from outside\n", stderr);
        finir_en_gardant(1);
    }
    return erreur_x_avant != nullptr ? erreur_x_avant(d, e) : 0;
}

extern "C" int connexion_perdue(struct _XDisplay*) {
    std::fputs("fourmiliere: the connection to the display is lost\n", stderr);
    if (finir_en_gardant != nullptr) finir_en_gardant(1);
    _exit(1);
}

// Only a real display: left to itself, SDL would fall back on a screen in
// memory that nobody sees, and the run would wait for keys forever.
// SDL_VIDEODRIVER, when set, still chooses. False, with `erreur`, when there
// is none; `ecrans` names the displays tried, for a failure to open them.
bool choisir_pilote(std::string& ecrans, std::string& erreur) {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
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
    return true;
}

}  // namespace

bool Fenetre::ouvrir(std::string& erreur, bool& reglage_refuse) {
    // Ctrl-C and kill keep their usual meaning: only the window's close
    // button ends the run with status 0.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::string ecrans;
    if (!choisir_pilote(ecrans, erreur)) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        erreur = "no display could be opened (" + ecrans + SDL_GetError() + ")";
        return false;
    }
    SDL_Rect libre{0, 0, LARGEUR, HAUTEUR};
    if (SDL_GetDisplayUsableBounds(0, &libre) != 0) SDL_GetDisplayBounds(0, &libre);
    libre_ = libre;
    // The world at the scale asked must fit, with the panel beside or below
    // it when it is shown from the start; where the panel fits nowhere, it
    // goes over the world and only the world must fit.
    const bool panneau = vue_.panneau();
    if (echelle_voulue_) {
        echelle_ = *echelle_voulue_;
        int tient = echelle_avec_panneau(libre.w, libre.h, panneau);
        const bool avec = panneau && tient > 0;
        if (tient == 0) tient = echelle_avec_panneau(libre.w, libre.h, false);
        if (echelle_ > tient) {
            erreur = "--scale " + std::to_string(echelle_) + " is too large for this display (" +
                     std::to_string(libre.w) + " x " + std::to_string(libre.h) +
                     (avec ? " free, with the panel: " : " free: ") +
                     (tient > 0 ? "--scale " + std::to_string(tient) + " at most" : "not even --scale 1 fits") + ")";
            reglage_refuse = true;
            return false;
        }
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 24 && mode.refresh_rate <= 360)
        periode_image_ = std::chrono::duration_cast<Horloge::duration>(1s) / mode.refresh_rate;

    // On X11, the window's own image in shared memory: copying the changed
    // rows there costs less than going through OpenGL, which on a display
    // without a graphics card is drawn by the processor.
    x11_ = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    // A lost connection to the X server is fatal inside Xlib, whose default
    // handler calls exit(1): the run's outputs are written first.
    if (x11_) {
        XSetIOErrorHandler(connexion_perdue);
        erreur_x_avant = XSetErrorHandler(erreur_x);
    }
    if (x11_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // One size for both screens, the text screen centred in the world's
    // place; any size the user gives it afterwards, never below scale 1.
    const auto [largeur, hauteur] = taille_naturelle(panneau);
    const int x = std::max(libre.x, libre.x + (libre.w - largeur) / 2);
    const int y = std::max(libre.y, libre.y + (libre.h - hauteur) / 2);
    fenetre_ = SDL_CreateWindow("fourmiliere", x, y, largeur, hauteur, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (fenetre_ == nullptr) {
        erreur = std::string("no window could be opened (") + SDL_GetError() + ")";
        return false;
    }
    taille_minimale();
    if (SDL_GetWindowSurface(fenetre_) == nullptr) {
        erreur = std::string("the window cannot be drawn in (") + SDL_GetError() + ")";
        return false;
    }
    dessin_.attacher(fenetre_);
    dessin_.montrer_panneau(panneau);
    cellules_aide_ = cellules_aide();
    cellules_question_ = cellules_question();
    SDL_StartTextInput();
    titre(true);
    return true;
}

// ------------------------------------------------------------------ events

void Fenetre::recevoir() {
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
    recevoir();
}

void Fenetre::attendre_evenement() {
    // Awake now and then, for a signal that asks the run to end: the wait for
    // an event would go on through it.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) traiter(e);
    recevoir();
}

// ------------------------------------------------------- what it shows

void Fenetre::presenter() {
    // The layout keeps the panel's place on the text screen too: one size for both.
    dessin_.montrer_panneau(vue_.panneau());
    if (modele_affiche_) modele();
    if (mode_video == MODE_GRAPHIQUE) {
        const std::uint8_t* image_monde = vue_.composer_monde();
        noter_positions(faits_course().cycle);
        dessin_.image(image_monde, composer_bande(), Y_BANDE, vue_.composer_panneau(cadence_.vitesse()));
    } else {
        dessin_.image(nullptr, nullptr, HAUTEUR, nullptr);
    }
    dessin_.presenter(phase_ == Phase::saisie && saisie_en_cours_ && curseur_visible_);
}

void Fenetre::titre(bool tout_de_suite) {
    const Titre t = titre_fenetre(faits_titre());
    if (suivi_titre_.a_ecrire(t, tout_de_suite, Horloge::now())) SDL_SetWindowTitle(fenetre_, t.complet.c_str());
    if (aide_ && faits_course().parametres_en_vigueur != aide_parametres_) {
        refaire_aide();
        dessin_.calque(nullptr);
        montrer_calque();
    }
}

void Fenetre::changement_mode(int mode) {
    if (mode == MODE_GRAPHIQUE) {
        phase_ = Phase::course;
    } else if (phase_ != Phase::saisie) {
        // A new run: the window starts it afresh, at the pace it had.
        recommencer();
        un_cycle_ = glisse_ = false;
        cases_a_taper_ = 0;
        cycle_tape_.reset();
        vues_.clear();
        cycle_note_ = -1;
        dessin_.marquer(std::nullopt);
        montrer_calque();
        // The ant followed was of the last run.
        vue_.nouvelle_course();
        modele_.nouvelle_course();
        glisse_modele_ = Glisse::rien;
    }
    if ((SDL_GetWindowFlags(fenetre_) & SDL_WINDOW_HIDDEN) != 0) {
        SDL_ShowWindow(fenetre_);
        SDL_RaiseWindow(fenetre_);
    }
    dessin_.tout_a_redessiner();
    titre(true);
}

std::unique_ptr<Affichage> ouvrir_fenetre(const ReglagesFenetre& reglages, std::string& erreur,
                                          bool& reglage_refuse) {
    auto f = std::make_unique<Fenetre>(reglages);
    if (!f->ouvrir(erreur, reglage_refuse)) return nullptr;
    return f;
}

}  // namespace fm
