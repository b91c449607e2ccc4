// The window itself: opening it on a real display at a whole scale, its
// events turned into keys for the program, the switch of video mode, what it
// shows (the screens and the title), closing. The class is described in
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
#include "display/commun/clavier.hpp"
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
    if (x11_) XSetIOErrorHandler(connexion_perdue);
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
    case SDL_KEYDOWN: {
        // The text of a key comes after its key event: this tells it whether
        // the key is held down.
        derniere_repetition_ = e.key.repeat != 0;
        auto recevoir = [&](int code) { recues_.push_back({code, derniere_repetition_}); };
        const bool mille = (e.key.keysym.mod & (KMOD_SHIFT | KMOD_CTRL)) != 0;
        const bool controle = (e.key.keysym.mod & KMOD_CTRL) != 0 && (e.key.keysym.mod & KMOD_ALT) == 0;
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if ((e.key.keysym.mod & KMOD_ALT) != 0) recevoir(COMMANDE_PLEIN_ECRAN);
            else recevoir(TOUCHE_ENTREE);
            break;
        case SDLK_BACKSPACE: recevoir(TOUCHE_RETOUR_ARRIERE); break;
        case SDLK_ESCAPE: recevoir(TOUCHE_ECHAP); break;
        case SDLK_F1: recevoir(COMMANDE_AIDE); break;
        case SDLK_F2: recevoir(COMMANDE_PANNEAU); break;
        case SDLK_F3: recevoir(COMMANDE_COULEURS); break;
        case SDLK_F4: recevoir(COMMANDE_BANDE); break;
        case SDLK_F5:
        case SDLK_PAUSE: recevoir(COMMANDE_PAUSE); break;
        case SDLK_F6: recevoir(COMMANDE_SORTIE_PAS); break;
        case SDLK_F7: recevoir(COMMANDE_VITESSE); break;
        case SDLK_F8: recevoir(COMMANDE_CASE); break;
        case SDLK_F9: recevoir(COMMANDE_CYCLE); break;
        case SDLK_F11: recevoir(COMMANDE_PLEIN_ECRAN); break;
        case SDLK_F12: recevoir(COMMANDE_NOUVELLE); break;
        case SDLK_LEFT: recevoir(COMMANDE_RECUL_1); break;
        case SDLK_RIGHT: recevoir(COMMANDE_AVANCE_1); break;
        case SDLK_PAGEUP: recevoir(mille ? COMMANDE_RECUL_1000 : COMMANDE_RECUL_100); break;
        case SDLK_PAGEDOWN: recevoir(mille ? COMMANDE_AVANCE_1000 : COMMANDE_AVANCE_100); break;
        case SDLK_HOME: recevoir(COMMANDE_DEBUT); break;
        case SDLK_END: recevoir(COMMANDE_DERNIER); break;
        default:
            // Ctrl with a letter types no character: the window's.
            if (controle) {
                switch (e.key.keysym.sym) {
                case SDLK_g: recevoir(COMMANDE_ALLER); break;
                case SDLK_d: recevoir(COMMANDE_DESTINATIONS); break;
                case SDLK_h: recevoir(COMMANDE_CHALEUR); break;
                case SDLK_t: recevoir(COMMANDE_TRACES); break;
                case SDLK_s: recevoir(COMMANDE_INSTANTANE); break;
                case SDLK_r: recevoir(COMMANDE_REJEU); break;
                case SDLK_m: recevoir(COMMANDE_FILM); break;
                default: break;
                }
            }
            break;
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        souris(e);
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
    // Awake now and then, for a signal that asks the run to end: the wait for
    // an event would go on through it.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) traiter(e);
    pomper();
}

// The keys received go to the program, as the PC's keyboard buffer would
// have them; `+` and `-` also change the pace on the way. The window's own
// keys act here, in the order they were typed among the others.
std::optional<Touche> Fenetre::touche_suivante() {
    while (!recues_.empty()) {
        const Touche t = recues_.front();
        recues_.pop_front();
        if (t.code >= 0) return t;
        if (!t.repetition) commande(t.code);
    }
    return std::nullopt;
}

void Fenetre::livrer(bool repetitions) {
    while (const std::optional<Touche> suivante = touche_suivante()) {
        const Touche t = *suivante;
        if (cycle_tape_) {
            if (!t.repetition || t.code == TOUCHE_RETOUR_ARRIERE) taper_cycle(t.code);
            continue;
        }
        if (confirmation_) {
            if (!t.repetition) repondre(t.code);
            continue;
        }
        if (t.repetition && !repetitions) continue;
        // Space pauses while the colony runs: reading it would change nothing
        // then, as a key read outside step mode only matters when it is a, F
        // or f; with a key still waiting for the colony, it is the colony's.
        if (t.code == ' ' && phase_ == Phase::course && !faits_course().pas_a_pas && !touche_en_attente()) {
            if (!t.repetition) basculer_pause();
            continue;
        }
        if (t.code == '+' || t.code == '-') changer_vitesse(static_cast<char>(t.code));
        pour_colonie(t.code);
    }
    if ((pause_ || confirmation_) && phase_ == Phase::course) tenir();
}

void Fenetre::verifier_fermeture() const {
    if (fermee_) throw FenetreFermee{};
}

// The box over the world: the help when asked, else the question of a new
// run, else the end's keys with the status line.
void Fenetre::montrer_calque() {
    if (aide_) dessin_.calque(&cellules_aide_);
    else if (confirmation_) dessin_.calque(&cellules_question_);
    else if (phase_ == Phase::fin && bande_) dessin_.calque(&cellules_fin_, true);
    else dessin_.calque(nullptr);
}

void Fenetre::commande(int code) {
    if (commande_du_temps(code)) return;
    switch (code) {
    case COMMANDE_AIDE:
        aide_ = !aide_;
        // The run's model is known once the run is prepared.
        if (aide_) cellules_aide_ = cellules_aide(faits_course().parametres, faits_course().monde);
        montrer_calque();
        break;
    case COMMANDE_BANDE:
        bande_ = !bande_;
        montrer_calque();
        dessin_.tout_a_redessiner();
        break;
    case COMMANDE_PLEIN_ECRAN: {
        const bool plein = (SDL_GetWindowFlags(fenetre_) & SDL_WINDOW_FULLSCREEN) != 0;
        if (!plein) {
            panneau_avant_plein_ecran_ = vue_.panneau();
            SDL_GetWindowSize(fenetre_, &l_avant_plein_ecran_, &h_avant_plein_ecran_);
        }
        SDL_SetWindowFullscreen(fenetre_, plein ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // F2 pressed meanwhile: the window it comes back to follows the panel.
        if (plein && panneau_avant_plein_ecran_ != vue_.panneau())
            suivre_panneau(panneau_avant_plein_ecran_, l_avant_plein_ecran_, h_avant_plein_ecran_);
        dessin_.surface_changee();
        dessin_.tout_a_redessiner();
        break;
    }
    case COMMANDE_PANNEAU: basculer_panneau(); break;
    case COMMANDE_COULEURS: basculer_couleurs(); break;
    case COMMANDE_PAUSE:
        if (phase_ == Phase::course) basculer_pause();
        break;
    case COMMANDE_SORTIE_PAS:
        // As a person pressing two keys together: the first ends the wait of
        // step mode, the second is read at the next poll.
        if (phase_ == Phase::course) {
            for (int i = 0; i < 2; ++i) pour_colonie('r');
        }
        break;
    case COMMANDE_VITESSE:
        if (phase_ == Phase::course && cadence_.regler(VITESSE_DEFAUT, faits_course().cycle, Horloge::now())) {
            vitesse_changee_ = true;
            titre(true);
        }
        break;
    case COMMANDE_NOUVELLE:
        if (phase_ == Phase::fin) throw NouvelleCourse{false};
        if (phase_ == Phase::course && !confirmation_) {
            confirmation_ = true;
            montrer_calque();
            titre(true);
        }
        break;
    default:
        break;
    }
}

// A key for the colony: held during a pause; in a replay, where the colony
// reads the recorded keys, it goes nowhere.
void Fenetre::pour_colonie(int code) {
    if (!clavier_vers_colonie_) return;
    if (pause_) retenues_.push_back(code);
    else empiler_touche(code);
}

void Fenetre::basculer_pause() {
    pause_ = !pause_;
    if (!pause_) {
        for (int c : retenues_) empiler_touche(c);
        retenues_.clear();
    }
    titre(true);
}

// The answer to the question of a new run: n or s leave the run, any other
// key goes on with it.
void Fenetre::repondre(int code) {
    confirmation_ = false;
    montrer_calque();
    titre(true);
    if (code == 'n' || code == 'N') throw NouvelleCourse{false};
    if (code == 's' || code == 'S') throw NouvelleCourse{true};
}

// The cycles held, by a pause or the question of a new run: the window
// shows its pictures and reads its keys until they go on.
void Fenetre::tenir() {
    if (en_tenue_) return;
    struct Garde {
        bool& b;
        ~Garde() { b = false; }
    } garde{en_tenue_};
    en_tenue_ = true;
    titre(true);
    while (pause_ || confirmation_) {
        presenter();
        attendre_sans_fin();
        verifier_fermeture();
        livrer(true);
        titre(true);
    }
    presenter();
    cadence_.repartir(faits_course().cycle, Horloge::now());
    cadence_.oublier();
}

// ------------------------------------------------------- what it shows

void Fenetre::presenter() {
    // The layout keeps the panel's place on the text screen too: one size for both.
    dessin_.montrer_panneau(vue_.panneau());
    if (mode_video == MODE_GRAPHIQUE) {
        const std::uint8_t* monde = vue_.composer_monde();
        noter_positions(faits_course().cycle);
        dessin_.image(monde, composer_bande(), Y_BANDE, vue_.composer_panneau(cadence_.vitesse()));
    } else {
        dessin_.image(nullptr, nullptr, HAUTEUR, nullptr);
    }
    dessin_.presenter(phase_ == Phase::saisie && saisie_en_cours_ && curseur_visible_);
}

FaitsTitre Fenetre::faits_titre() const {
    const FaitsCourse f = faits_course();
    FaitsTitre faits;
    faits.phase = phase_;
    faits.nombre_fourmis = f.nombre_fourmis;
    faits.graine = f.graine;
    faits.cycle = f.cycle;
    faits.vitesse = cadence_.vitesse();
    faits.pas_a_pas = f.pas_a_pas;
    faits.case_attendue = case_attendue_;
    faits.pause = pause_;
    faits.confirmation = confirmation_;
    faits.parametres = f.parametres;
    faits.monde = f.monde;
    if (phase_ == Phase::course && !pause_ && !confirmation_ && !f.pas_a_pas) faits.atteinte = cadence_.atteinte();
    return faits;
}

void Fenetre::titre(bool tout_de_suite) {
    const Titre t = titre_fenetre(faits_titre());
    if (suivi_titre_.a_ecrire(t, tout_de_suite, Horloge::now())) SDL_SetWindowTitle(fenetre_, t.complet.c_str());
}

void Fenetre::changement_mode(int mode) {
    if (mode == MODE_GRAPHIQUE) {
        phase_ = Phase::course;
    } else if (phase_ != Phase::saisie) {
        // A new run: the window starts it afresh, at the pace it had.
        phase_ = Phase::saisie;
        pause_ = confirmation_ = un_cycle_ = glisse_ = false;
        cases_a_taper_ = 0;
        cycle_tape_.reset();
        retenues_.clear();
        vues_.clear();
        cycle_note_ = -1;
        case_attendue_ = 0;
        cadence_ = Cadence(cadence_.vitesse());
        dessin_.marquer(std::nullopt);
        montrer_calque();
        // The ant followed was of the last run.
        vue_.nouvelle_course();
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
