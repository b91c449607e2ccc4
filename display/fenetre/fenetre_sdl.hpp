#pragma once
// The window that stands for the PC's screen and keyboard, on SDL2.
//
// The program draws into the raster and the text screen of the platform
// layer; this backend copies them to the window (only what changed, scaled by
// a whole factor), turns the window's keys into the keyboard queue, and paces
// the cycle loop. It never computes anything of the simulation.
//
// One class, its parts in files by concern:
//   fenetre.cpp  opening the window (driver, scale), its events, the switch
//                of video mode, what it shows, closing;
//   saisie.cpp   the number of ants typed at the blinking cursor;
//   course.cpp   the run: the pace, pictures on time, step-mode waits, the end;
//   fenetre_vue.cpp  the panel (F2), the state colours (F3), the click on an ant.
// It draws with Dessin (dessin.hpp), words its title with titre_fenetre
// (titre.hpp), reckons the pace with Cadence (cadence.hpp) and edits the
// typed line with EditeurLigne (editeur_ligne.hpp).
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "display/fenetre.hpp"
#include "display/commun/aide.hpp"
#include "display/commun/cadence.hpp"
#include "display/fenetre/dessin.hpp"
#include "display/commun/horloge.hpp"
#include "display/commun/titre.hpp"
#include "display/commun/vue.hpp"
#include "platform/affichage.hpp"

namespace fm {

// Room left for the window's frame when the scale is chosen.
constexpr int MARGE_CADRE = 48;

struct Touche {
    int code;         // a key code of the platform, or one of the window's commands below
    bool repetition;  // produced by holding the key down
};

// The function keys the window keeps: they never reach the colony.
enum Commande : int {
    COMMANDE_AIDE = -1,          // F1
    COMMANDE_PAUSE = -2,         // F5, Pause (and Space while the colony runs)
    COMMANDE_SORTIE_PAS = -3,    // F6: types r twice into the colony
    COMMANDE_VITESSE = -4,       // F7: back to the default pace
    COMMANDE_PLEIN_ECRAN = -5,   // F11, Alt+Enter
    COMMANDE_NOUVELLE = -6,      // F12: a new run, asked first
    COMMANDE_PANNEAU = -7,       // F2: the panel beside the world
    COMMANDE_COULEURS = -8,      // F3: the ants coloured by state
};

class Fenetre final : public Affichage {
public:
    explicit Fenetre(const ReglagesFenetre& r)
        : echelle_voulue_(r.echelle), vue_(r.panneau), clavier_vers_colonie_(r.clavier_vers_colonie),
          cadence_(r.vitesse) {}
    ~Fenetre() override;
    bool ouvrir(std::string& erreur, bool& reglage_refuse);

    // fenetre.cpp
    void changement_mode(int mode) override;
    // saisie.cpp
    std::optional<std::string> lire_ligne() override;
    void fin_saisie() override;
    // course.cpp
    void fin_cycle(std::int64_t cycle) override;
    void attendre_touche() override;
    void fin_course() override;

private:
    // Events (fenetre.cpp).
    void traiter(const SDL_Event& e);
    void pomper();
    void attendre(Instant limite);
    void attendre_sans_fin();
    // The next key received that has a character; the window's own keys
    // met on the way act.
    std::optional<Touche> touche_suivante();
    void livrer(bool repetitions);
    void verifier_fermeture() const;
    void commande(int code);
    void pour_colonie(int code);
    void basculer_pause();
    void tenir();
    void repondre(int code);

    // What the window shows (fenetre.cpp).
    void presenter();
    void titre(bool tout_de_suite);

    // The panel, the state colours, the ant followed (fenetre_vue.cpp).
    void basculer_panneau();
    void basculer_couleurs();
    void cliquer(int x, int y);
    void suivre_panneau(int largeur_avant, int l, int h);
    void taille_minimale();
    int echelle_qui_convient() const;

    // The run (course.cpp).
    void image(Instant maintenant);
    void dormir_jusqua(Instant echeance);
    void changer_vitesse(char touche);

    // The window.
    std::optional<int> echelle_voulue_;
    bool x11_ = false;
    SDL_Window* fenetre_ = nullptr;
    int echelle_ = 1;
    Dessin dessin_;
    Vue vue_;
    SDL_Rect libre_{0, 0, LARGEUR, HAUTEUR};  // the display's room, for the scale
    // The picture's width and the window's size when fullscreen began.
    int largeur_avant_plein_ecran_ = LARGEUR;
    int l_avant_plein_ecran_ = 0, h_avant_plein_ecran_ = 0;
    SuiviTitre suivi_titre_;

    // Its events.
    bool clavier_vers_colonie_;
    bool fermee_ = false;
    bool derniere_repetition_ = false;
    std::deque<Touche> recues_;  // keys received, not yet handed on
    std::deque<int> retenues_;   // keys for the colony typed during a pause

    // What the window holds of its own.
    bool aide_ = false;          // the help is shown
    bool pause_ = false;         // the cycles are held
    bool confirmation_ = false;  // a new run is asked for, not yet confirmed
    bool en_tenue_ = false;      // inside tenir()
    Cellules cellules_aide_;
    Cellules cellules_question_;

    // Where the program is.
    Phase phase_ = Phase::saisie;
    bool saisie_en_cours_ = false;
    bool curseur_visible_ = false;
    int case_attendue_ = 0;  // the ant slot a step-mode wait holds up

    // The pace, and the pictures while the loop runs.
    Cadence cadence_;
    bool vitesse_changee_ = false;
    Instant prochaine_image_{};
    Horloge::duration periode_image_ = std::chrono::microseconds(16667);
};

}  // namespace fm
