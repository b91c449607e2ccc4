// The window that stands for the PC's screen and keyboard, on SDL2.
//
// The program draws into the raster and the text screen of the platform
// layer; this backend copies them to the window (only what changed, scaled by
// a whole factor), turns the window's keys into the keyboard queue, and paces
// the cycle loop. It never computes anything of the simulation.
#include "display/fenetre.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "display/fenetre/cadence.hpp"
#include "display/fenetre/clavier.hpp"
#include "display/fenetre/editeur_ligne.hpp"
#include "display/fenetre/horloge.hpp"
#include "display/fenetre/police.hpp"
#include "display/fenetre/titre.hpp"
#include "platform/affichage.hpp"
#include "platform/palette.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

using namespace std::chrono_literals;

constexpr int HAUTEUR_TEXTE = 16 * LIGNES_TEXTE;  // 400: the text screen is 640 x 400

// The PC's text cursor: 16 frames on, 16 off at 60 Hz, in scan lines 13 and 14.
constexpr auto CLIGNOTEMENT = 267ms;
constexpr int CURSEUR_HAUT = 13;
constexpr int CURSEUR_BAS = 14;

// How long the number taken stays on the text screen before the world.
constexpr auto TENUE_ECHO = 1000ms;

// In step mode, keys pressed within this time of the one that ends a wait
// count as pressed together: the next poll finds them waiting, which is how
// step mode is left.
constexpr auto ACCORD = 50ms;

// Room left for the window's frame when the scale is chosen.
constexpr int MARGE_CADRE = 48;

struct Touche {
    int code;
    bool repetition;  // produced by holding the key down
};

class Fenetre final : public Affichage {
public:
    explicit Fenetre(const ReglagesFenetre& r) : echelle_voulue_(r.echelle), cadence_(r.vitesse) {}
    ~Fenetre() override;
    bool ouvrir(std::string& erreur);

    std::optional<std::string> lire_ligne() override;
    void attendre_touche() override;
    void changement_mode(int mode) override;
    void fin_saisie() override;
    void fin_cycle(std::int64_t cycle) override;
    void fin_course() override;

private:
    // Events.
    void traiter(const SDL_Event& e);
    void pomper();
    void attendre(Instant limite);
    void attendre_sans_fin();
    void livrer(bool repetitions);
    void verifier_fermeture() const;

    // Picture.
    void image(Instant maintenant);
    void presenter();
    void dessiner_raster(SDL_Surface* cible, bool tout);
    void dessiner_texte(SDL_Surface* cible, bool tout);
    void dessiner_cellule(SDL_Surface* cible, int ligne, int colonne, bool curseur);
    void titre(bool tout_de_suite);

    // Pace.
    void dormir_jusqua(Instant echeance);
    void changer_vitesse(char touche);

    bool x11_ = false;
    SDL_Window* fenetre_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's, as last seen
    SDL_Surface* tampon_ = nullptr;   // 32-bit copy, for a window surface of another depth
    Uint32 couleurs_[16] = {};
    int echelle_ = 1;
    Instant prochaine_image_{};
    Horloge::duration periode_image_ = 16667us;

    bool fermee_ = false;
    bool a_redessiner_ = true;
    std::vector<SDL_Rect> zones_;  // what the last drawing changed, in window pixels
    bool derniere_repetition_ = false;
    std::deque<Touche> recues_;  // keys received, not yet handed on

    Phase phase_ = Phase::saisie;
    bool saisie_en_cours_ = false;
    bool curseur_visible_ = false;
    int case_attendue_ = 0;  // the ant slot a step-mode wait holds up

    // What the window shows, to redraw only what changed.
    std::uint8_t raster_montre_[HAUTEUR][LARGEUR] = {};
    Cellule texte_montre_[LIGNES_TEXTE][COLONNES_TEXTE] = {};
    int curseur_ligne_ = -1, curseur_colonne_ = -1;  // cell where the cursor is drawn

    SuiviTitre suivi_titre_;

    std::optional<int> echelle_voulue_;
    Cadence cadence_;
    bool vitesse_changee_ = false;
};

Fenetre::~Fenetre() {
    // With X11, SDL sends its wake-up messages to the window through a second
    // connection to the server, so one can still be on its way when the
    // window is destroyed through the first; the server then answers with an
    // error that Xlib's default handler turns into exit(1), after a run that
    // ended well. The program ends right after this anyway, and the server
    // closes the window when it does.
    if (x11_) return;
    if (tampon_ != nullptr) SDL_FreeSurface(tampon_);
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
            surface_ = nullptr;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
            a_redessiner_ = true;
        break;
    case SDL_KEYDOWN:
        // The text of a key comes after its key event: this tells it whether
        // the key is held down.
        derniere_repetition_ = e.key.repeat != 0;
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            recues_.push_back({13, derniere_repetition_});
            break;
        case SDLK_BACKSPACE:
            recues_.push_back({8, derniere_repetition_});
            break;
        case SDLK_ESCAPE:
            recues_.push_back({27, derniere_repetition_});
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

// ----------------------------------------------------------------- picture

// One picture while the loop runs: the events first, so that keys and the
// close button are seen at the same rate.
void Fenetre::image(Instant maintenant) {
    prochaine_image_ = maintenant + periode_image_;
    pomper();
    verifier_fermeture();
    livrer(true);
    presenter();
    titre(false);
}

void Fenetre::presenter() {
    SDL_Surface* s = SDL_GetWindowSurface(fenetre_);
    if (s == nullptr || mode_video == 0) return;
    if (s != surface_) {
        surface_ = s;
        a_redessiner_ = true;
        if (tampon_ != nullptr) SDL_FreeSurface(tampon_);
        tampon_ = nullptr;
        if (s->format->BytesPerPixel != 4) {
            tampon_ = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_XRGB8888);
            if (tampon_ == nullptr) {
                surface_ = nullptr;
                return;
            }
        }
        const SDL_PixelFormat* f = (tampon_ != nullptr ? tampon_ : s)->format;
        for (int i = 0; i < 16; ++i)
            couleurs_[i] = SDL_MapRGB(f, palette_rgb[i][0], palette_rgb[i][1], palette_rgb[i][2]);
    }
    SDL_Surface* cible = tampon_ != nullptr ? tampon_ : s;
    if (SDL_MUSTLOCK(cible) && SDL_LockSurface(cible) != 0) return;
    zones_.clear();
    const bool tout = a_redessiner_;
    a_redessiner_ = false;
    if (tout) SDL_FillRect(cible, nullptr, couleurs_[0]);
    if (mode_video == 18) dessiner_raster(cible, tout);
    else dessiner_texte(cible, tout);
    if (SDL_MUSTLOCK(cible)) SDL_UnlockSurface(cible);
    if (tout) {
        zones_.clear();
        zones_.push_back({0, 0, s->w, s->h});
    }
    if (zones_.empty()) return;
    if (tampon_ != nullptr) {
        for (SDL_Rect z : zones_) SDL_BlitSurface(tampon_, &z, s, &z);
    }
    SDL_UpdateWindowSurfaceRects(fenetre_, zones_.data(), static_cast<int>(zones_.size()));
}

namespace {

// Row `y` of surface `s`, as 32-bit pixels.
Uint32* ligne_de(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// The `n` pixels of row `y` from column `x`, copied to the `e` - 1 rows below:
// a screen pixel is an e x e square.
void repeter_ligne(SDL_Surface* s, int y, int x, int n, int e) {
    for (int k = 1; k < e; ++k)
        std::memcpy(ligne_de(s, y + k) + x, ligne_de(s, y) + x, static_cast<std::size_t>(n) * 4);
}

}  // namespace

void Fenetre::dessiner_raster(SDL_Surface* cible, bool tout) {
    const int e = echelle_;
    // Only the screen pixels that fit: while the window is resized the
    // surface can be smaller for a moment; it is then drawn whole again.
    const int lignes = std::min(HAUTEUR, cible->h / e);
    const int colonnes = std::min(LARGEUR, cible->w / e);
    if (lignes < HAUTEUR || colonnes < LARGEUR) a_redessiner_ = true;
    if (lignes <= 0 || colonnes <= 0) return;
    // Changed rows that follow each other make one zone to send.
    int haut = -1, bas = 0, gauche = 0, droite = 0;
    auto clore = [&] {
        if (haut >= 0)
            zones_.push_back({gauche * e, haut * e, (droite - gauche + 1) * e, (bas - haut + 1) * e});
        haut = -1;
    };
    for (int y = 0; y < lignes; ++y) {
        const std::uint8_t* source = raster[y];
        std::uint8_t* vu = raster_montre_[y];
        int x0 = 0, x1 = colonnes - 1;
        if (tout) {
            std::memcpy(vu, source, static_cast<std::size_t>(colonnes));
            Uint32* p = ligne_de(cible, y * e);
            for (int x = 0; x < colonnes; ++x) {
                const Uint32 c = couleurs_[source[x] & 15];
                for (int k = 0; k < e; ++k) *p++ = c;
            }
            repeter_ligne(cible, y * e, 0, colonnes * e, e);
        } else {
            // Ants change a pixel here and there along a row: the row is
            // compared eight pixels at a time, and only the pixels that
            // changed are drawn again.
            if (std::memcmp(source, vu, static_cast<std::size_t>(colonnes)) == 0) {
                clore();
                continue;
            }
            x0 = colonnes;
            x1 = -1;
            auto changer = [&](int x) {
                vu[x] = source[x];
                const Uint32 c = couleurs_[source[x] & 15];
                for (int k = 0; k < e; ++k) {
                    Uint32* p = ligne_de(cible, y * e + k) + x * e;
                    for (int i = 0; i < e; ++i) p[i] = c;
                }
                x0 = std::min(x0, x);
                x1 = x;
            };
            int x = 0;
            for (; x + 8 <= colonnes; x += 8) {
                std::uint64_t a, b;
                std::memcpy(&a, source + x, 8);
                std::memcpy(&b, vu + x, 8);
                if (a == b) continue;
                for (int i = x; i < x + 8; ++i)
                    if (source[i] != vu[i]) changer(i);
            }
            for (; x < colonnes; ++x)
                if (source[x] != vu[x]) changer(x);
        }
        if (haut < 0) {
            haut = y;
            gauche = x0;
            droite = x1;
        } else {
            gauche = std::min(gauche, x0);
            droite = std::max(droite, x1);
        }
        bas = y;
    }
    clore();
}

void Fenetre::dessiner_texte(SDL_Surface* cible, bool tout) {
    const int e = echelle_;
    const int lignes = std::min(LIGNES_TEXTE, cible->h / (16 * e));
    const int colonnes = std::min(COLONNES_TEXTE, cible->w / (8 * e));
    if (lignes < LIGNES_TEXTE || colonnes < COLONNES_TEXTE) a_redessiner_ = true;
    const bool avec_curseur = phase_ == Phase::saisie && saisie_en_cours_ && curseur_visible_;
    const int cl = avec_curseur ? ligne_texte - 1 : -1;
    const int cc = avec_curseur ? colonne_texte - 1 : -1;
    for (int l = 0; l < lignes; ++l) {
        int c0 = -1, c1 = -1;
        for (int c = 0; c < colonnes; ++c) {
            const Cellule& cellule = texte[l][c];
            Cellule& vue = texte_montre_[l][c];
            const bool curseur = l == cl && c == cc;
            const bool avait_curseur = l == curseur_ligne_ && c == curseur_colonne_;
            if (!tout && cellule.car == vue.car && cellule.couleur == vue.couleur &&
                cellule.fond == vue.fond && curseur == avait_curseur)
                continue;
            vue = cellule;
            dessiner_cellule(cible, l, c, curseur);
            if (c0 < 0) c0 = c;
            c1 = c;
        }
        if (c0 >= 0) zones_.push_back({c0 * 8 * e, l * 16 * e, (c1 - c0 + 1) * 8 * e, 16 * e});
    }
    curseur_ligne_ = cl;
    curseur_colonne_ = cc;
}

void Fenetre::dessiner_cellule(SDL_Surface* cible, int ligne, int colonne, bool curseur) {
    const int e = echelle_;
    const Cellule& cellule = texte[ligne][colonne];
    const unsigned char* glyphe = police_cp437[cellule.car];
    const Uint32 encre = couleurs_[cellule.couleur & 15];
    const Uint32 fond = couleurs_[cellule.fond & 15];
    const int x = colonne * 8 * e;
    for (int r = 0; r < 16; ++r) {
        unsigned bits = glyphe[r];
        // The cursor takes the colour of the character under it.
        if (curseur && r >= CURSEUR_HAUT && r <= CURSEUR_BAS) bits = 0xFF;
        const int y = (ligne * 16 + r) * e;
        Uint32* p = ligne_de(cible, y) + x;
        for (int b = 0; b < 8; ++b) {
            const Uint32 c = (bits & (0x80u >> b)) != 0 ? encre : fond;
            for (int k = 0; k < e; ++k) *p++ = c;
        }
        repeter_ligne(cible, y, x, 8 * e, e);
    }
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

// -------------------------------------------------------------------- pace

// Sleeps on the window's events until `echeance`, showing pictures on time
// meanwhile; returns early when a key has changed the pace.
void Fenetre::dormir_jusqua(Instant echeance) {
    vitesse_changee_ = false;
    for (;;) {
        const Instant t = Horloge::now();
        if (t >= prochaine_image_) image(t);
        if (vitesse_changee_ || t >= echeance) return;
        attendre(std::min(echeance, prochaine_image_));
        verifier_fermeture();
        livrer(true);
    }
}

void Fenetre::changer_vitesse(char touche) {
    if (!cadence_.changer(touche, faits_course().cycle, Horloge::now())) return;
    vitesse_changee_ = true;
    titre(true);
}

// ------------------------------------------------------------------- hooks

std::optional<std::string> Fenetre::lire_ligne() {
    // The line is typed at the text position, in the text colours, like the
    // PC's console echo; Backspace gives back what the cell held before. The
    // last column stays free: the line never wraps.
    const int ligne = ligne_texte;
    Cellule avant[COLONNES_TEXTE];
    std::memcpy(avant, texte[ligne - 1], sizeof avant);
    EditeurLigne editeur(COLONNES_TEXTE - colonne_texte);  // up to the last column but one
    auto effacer_un = [&] {
        _settextposition(static_cast<std::int16_t>(ligne), static_cast<std::int16_t>(colonne_texte - 1));
        texte[ligne - 1][colonne_texte - 1] = avant[colonne_texte - 1];
    };
    saisie_en_cours_ = true;
    curseur_visible_ = true;
    Instant clignotement = Horloge::now() + CLIGNOTEMENT;
    titre(true);
    for (;;) {
        presenter();
        attendre(clignotement);
        if (fermee_) {
            // The window is the input: closed, the input has ended.
            saisie_en_cours_ = false;
            return std::nullopt;
        }
        const Instant t = Horloge::now();
        if (t >= clignotement) {
            curseur_visible_ = !curseur_visible_;
            clignotement = t + CLIGNOTEMENT;
        }
        while (!recues_.empty()) {
            const int c = recues_.front().code;
            recues_.pop_front();
            curseur_visible_ = true;
            clignotement = t + CLIGNOTEMENT;
            const EditeurLigne::Effet effet = editeur.touche(c);
            if (effet.validee) {
                // Keys typed after Enter stay for the run.
                saisie_en_cours_ = false;
                presenter();
                return editeur.ligne();
            }
            for (int i = 0; i < effet.effaces; ++i) effacer_un();
            if (effet.ecrit != '\0') {
                const char un[2] = {effet.ecrit, '\0'};
                _outtext(un);
            }
        }
    }
}

void Fenetre::fin_saisie() {
    // The number taken stays on the screen for a moment before the world.
    titre(true);
    presenter();
    const Instant fin = Horloge::now() + TENUE_ECHO;
    while (Horloge::now() < fin) {
        attendre(fin);
        verifier_fermeture();
        livrer(true);
        if (a_redessiner_) presenter();
    }
}

void Fenetre::changement_mode(int mode) {
    const int largeur = LARGEUR * echelle_;
    const int hauteur = (mode == 18 ? HAUTEUR : HAUTEUR_TEXTE) * echelle_;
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
        surface_ = nullptr;
    }
    if (mode == 18) phase_ = Phase::course;
    if (cachee) {
        SDL_ShowWindow(fenetre_);
        SDL_RaiseWindow(fenetre_);
    }
    a_redessiner_ = true;
    titre(true);
}

void Fenetre::fin_cycle(std::int64_t cycle) {
    if (!cadence_.horloge_a_lire()) return;
    const Instant t = Horloge::now();
    if (const std::optional<Instant> due = cadence_.fin_cycle(cycle, t)) {
        dormir_jusqua(*due);
        return;
    }
    if (t >= prochaine_image_) image(t);
}

void Fenetre::attendre_touche() {
    // The program waits in step mode, at the slot of the poll just made.
    case_attendue_ = faits_course().case_fourmi;
    pomper();
    verifier_fermeture();
    livrer(true);
    if (!touche_en_attente()) {
        presenter();
        titre(true);
        while (!touche_en_attente()) {
            attendre_sans_fin();
            verifier_fermeture();
            livrer(true);
            if (a_redessiner_) presenter();
        }
        // Keys pressed together with this one wait for the next poll; a key
        // held down is not pressed again.
        const Instant fin = Horloge::now() + ACCORD;
        while (Horloge::now() < fin) {
            attendre(fin);
            verifier_fermeture();
            livrer(false);
        }
    }
    case_attendue_ = 0;
    cadence_.repartir(faits_course().cycle, Horloge::now());
}

void Fenetre::fin_course() {
    phase_ = Phase::fin;
    pomper();
    if (fermee_) return;
    // Only a key pressed from now on ends the wait.
    recues_.clear();
    presenter();
    titre(true);
    while (!fermee_ && recues_.empty()) {
        attendre_sans_fin();
        if (a_redessiner_) presenter();
    }
}

}  // namespace

std::unique_ptr<Affichage> ouvrir_fenetre(const ReglagesFenetre& reglages, std::string& erreur) {
    auto f = std::make_unique<Fenetre>(reglages);
    if (!f->ouvrir(erreur)) return nullptr;
    return f;
}

}  // namespace fm
