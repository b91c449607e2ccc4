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
//   fenetre_vue.cpp  the panel (F2) and the window's size, the state colours
//                (F3), the click on an ant;
//   fenetre_temps.cpp  the status line, the steps by slot and by cycle, the
//                timeline, the captures.
// It draws with Dessin (dessin.hpp), words its title with titre_fenetre
// (titre.hpp), reckons the pace with Cadence (cadence.hpp) and edits the
// typed line with EditeurLigne (editeur_ligne.hpp).
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/fenetre.hpp"
#include "display/commun/aide.hpp"
#include "display/commun/cadence.hpp"
#include "display/fenetre/dessin.hpp"
#include "display/commun/horloge.hpp"
#include "display/commun/ligne_etat.hpp"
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

// The function keys the window keeps: they never reach the colony (those
// that type keys into it say so).
enum Commande : int {
    COMMANDE_AIDE = -1,          // F1
    COMMANDE_PAUSE = -2,         // F5, Pause (and Space while the colony runs)
    COMMANDE_SORTIE_PAS = -3,    // F6: types r twice into the colony
    COMMANDE_VITESSE = -4,       // F7: back to the default pace
    COMMANDE_PLEIN_ECRAN = -5,   // F11, Alt+Enter
    COMMANDE_NOUVELLE = -6,      // F12: a new run, asked first
    COMMANDE_PANNEAU = -7,       // F2: the panel beside the world
    COMMANDE_COULEURS = -8,      // F3: the ants coloured by state
    COMMANDE_BANDE = -9,         // F4: the status line (and the end's box)
    COMMANDE_CASE = -10,         // F8: one ant slot (types a key into the colony)
    COMMANDE_CYCLE = -11,        // F9: one cycle (step by step: types a key for each slot)
    COMMANDE_RECUL_1 = -12,      // Left: back a cycle
    COMMANDE_AVANCE_1 = -13,     // Right: forward a cycle
    COMMANDE_RECUL_100 = -14,    // Page Up
    COMMANDE_AVANCE_100 = -15,   // Page Down
    COMMANDE_RECUL_1000 = -16,   // Shift or Ctrl + Page Up
    COMMANDE_AVANCE_1000 = -17,  // Shift or Ctrl + Page Down
    COMMANDE_DEBUT = -18,        // Home: cycle 0
    COMMANDE_DERNIER = -19,      // End: the furthest cycle run
    COMMANDE_ALLER = -20,        // Ctrl+G: a cycle typed
    COMMANDE_DESTINATIONS = -21,  // Ctrl+D: each ant's line to its destination
    COMMANDE_CHALEUR = -22,      // Ctrl+H: where the ants walked lately
    COMMANDE_TRACES = -23,       // Ctrl+T: fading tracks
    COMMANDE_INSTANTANE = -24,   // Ctrl+S: the world as a picture
    COMMANDE_REJEU = -25,        // Ctrl+R: the run so far as a replay
    COMMANDE_FILM = -26,         // Ctrl+M: a movie, started or ended
    COMMANDE_BARRE = -27,        // a click or a drag on the timeline's bar
};

// The key F8 and F9 type into the colony: a step-mode wait takes it and
// drops it; read at a poll, it keeps the colony step by step.
constexpr int TOUCHE_PAS = 'a';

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
    // fenetre_temps.cpp
    void retour_au_cycle(std::int64_t cycle) override;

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
    void touche_de_fin(int code);
    void souris(const SDL_Event& e);

    // What the window shows (fenetre.cpp).
    void presenter();
    FaitsTitre faits_titre() const;
    void titre(bool tout_de_suite);

    // The panel, the state colours, the ant followed (fenetre_vue.cpp).
    void basculer_panneau();
    void basculer_couleurs();
    void cliquer(int x, int y);
    std::pair<int, int> taille_naturelle(bool panneau) const;
    void suivre_panneau(bool avant, int l, int h);
    void taille_minimale();
    void noter_positions(std::int64_t cycle);
    int fourmi_vue(int x, int y) const;

    // The status line, the steps, the timeline, the captures (fenetre_temps.cpp).
    const std::uint8_t* composer_bande();
    void dire(std::string message);
    bool commande_du_temps(int code);
    void faire_un_cycle();
    void faire_une_case();
    void aller(std::int64_t cycle);
    void reculer(std::int64_t cycles);
    void taper_cycle(int code);
    bool barre(int x, int y, bool appui);
    void capturer(Prise quoi);
    std::int64_t horizon() const;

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
    // Whether the panel was shown, and the window's size, when fullscreen began.
    bool panneau_avant_plein_ecran_ = false;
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
    bool bande_ = true;          // the status line is shown
    bool un_cycle_ = false;      // paused again at the end of the cycle under way
    int cases_a_taper_ = 0;      // step by step: keys still to type, one a wait
    std::optional<std::string> cycle_tape_;  // the cycle being typed to go to
    std::string message_;        // said on the status line until message_fin_
    Instant message_fin_{};
    bool glisse_ = false;        // the bar of the timeline is being dragged
    std::int64_t cible_barre_ = 0;  // the cycle the bar was last set to
    std::vector<std::uint8_t> image_bande_;
    Cellules cellules_aide_;
    Cellules cellules_question_;
    Cellules cellules_fin_;
    void montrer_calque();
    // Where the ants were in the pictures of the last moments, newest last:
    // a click finds the ant the person saw there.
    struct Positions {
        Instant quand;
        std::vector<std::pair<std::int16_t, std::int16_t>> fourmis;
    };
    std::deque<Positions> vues_;
    std::int64_t cycle_note_ = -1;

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
