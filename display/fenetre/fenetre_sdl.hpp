#pragma once
// The window that stands for the PC's screen and keyboard, on SDL2.
//
// The program draws into the raster and the text screen of the platform
// layer; this backend copies them to the window (only what changed, scaled by
// a whole factor), turns the window's keys into the keyboard queue, and paces
// the cycle loop. It never computes anything of the simulation.
//
// One class, its parts in files by concern:
//   fenetre.cpp  opening the window (driver, scale), waiting on its events,
//                the switch of video mode, what it shows, closing;
//   touches.cpp  its events turned into keys and commands, its own commands;
//                the rules that take them are shared with the page (Interaction,
//                display/commun/interaction.hpp): the number typed, the pause,
//                the question of a new run, the step-mode waits, the end;
//   course.cpp   the run: the pace, pictures on time, F9's keys, the end;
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
#include "display/commun/interaction.hpp"
#include "display/fenetre/dessin.hpp"
#include "display/commun/horloge.hpp"
#include "display/commun/ligne_etat.hpp"
#include "display/commun/titre.hpp"
#include "display/commun/vue.hpp"
#include "platform/affichage.hpp"

namespace fm {

// Room left for the window's frame when the scale is chosen.
constexpr int MARGE_CADRE = 48;

// The key F8 and F9 type into the colony: a step-mode wait takes it and
// drops it; read at a poll, it keeps the colony step by step.
constexpr int TOUCHE_PAS = 'a';

class Fenetre final : public Affichage, private Interaction {
public:
    explicit Fenetre(const ReglagesFenetre& r) : Interaction(r.vitesse), echelle_voulue_(r.echelle), vue_(r.panneau) {
        vers_colonie_ = r.clavier_vers_colonie;
        fourmis_a_taper_ = r.fourmis;
        en_pause_au_depart_ = r.en_pause;
    }
    ~Fenetre() override;
    bool ouvrir(std::string& erreur, bool& reglage_refuse);

    // fenetre.cpp
    void changement_mode(int mode) override;
    // The shared input logic's.
    std::optional<std::string> lire_ligne() override;
    void debut_course() override;
    void fin_saisie() override { Interaction::fin_saisie(); }
    void attendre_touche() override { Interaction::attendre_touche(); }
    // course.cpp
    void fin_cycle(std::int64_t cycle) override;
    void fin_course() override;
    // fenetre_temps.cpp
    void retour_au_cycle(std::int64_t cycle) override;
    std::int64_t cycles_a_revoir() const override { return vue_.duree_revue(); }
    void cycle_revu(std::int64_t cycle) override { vue_.fin_cycle(cycle); }

private:
    // Events (fenetre.cpp), for the input logic (interaction.hpp).
    void traiter(const SDL_Event& e);
    void recevoir() override;
    void attendre(Instant limite) override;
    void attendre_evenement() override;
    void verifier_fermeture() const override;
    bool fermee() const override { return fermee_; }
    void souris(const SDL_Event& e);
    // Its commands and rules (touches.cpp).
    void commande_propre(int code) override;
    [[noreturn]] void nouvelle_course(bool meme_graine) override;
    bool intercepter(const Touche& t) override;
    bool attente_servie() override;
    void marquer(bool oui) override;
    bool quitter_permis() const override { return true; }
    void montrer_modele(bool oui) override;
    void dire_modele(const std::string& message) override { dire(message); }
    void rejeu_repris() override;
    void refaire_aide();
    bool souris_modele(const SDL_Event& e);

    // What the window shows (fenetre.cpp).
    void presenter() override;
    void montrer_etat(bool tout_de_suite) override;
    void titre(bool tout_de_suite);

    // The panel, the state colours, the ant followed (fenetre_vue.cpp).
    void basculer_panneau() override;
    void basculer_couleurs() override;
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
    void capturer_vue();
    std::int64_t horizon() const;

    // The run (course.cpp).
    void image(Instant maintenant);
    void dormir_jusqua(Instant echeance);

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
    // The size asked on leaving fullscreen, asked again while the window
    // manager's own restore of the old size may still come after it.
    std::optional<std::pair<int, int>> taille_apres_plein_ecran_;
    Instant apres_plein_ecran_jusqua_{};
    SuiviTitre suivi_titre_;

    // Its events.
    bool fermee_ = false;
    bool derniere_repetition_ = false;

    // What the window holds of its own.
    bool aide_ = false;          // the help is shown
    bool bande_ = true;          // the status line is shown
    bool un_cycle_ = false;      // paused again at the end of the cycle under way
    int cases_a_taper_ = 0;      // step by step: keys still to type, one a wait
    std::optional<std::string> cycle_tape_;  // the cycle being typed to go to
    std::string message_;        // said on the status line until message_fin_
    Instant message_fin_{};
    bool glisse_ = false;        // the bar of the timeline is being dragged
    std::int64_t cible_barre_ = 0;  // the cycle the bar was last set to
    // A cycle past the furthest one reached, asked for: the run goes on
    // unpaced up to it, then pauses there; -1 for none.
    std::int64_t avance_ = -1;
    std::vector<std::uint8_t> image_bande_;
    Cellules cellules_aide_;
    std::string aide_parametres_;  // the model the help's cells were made for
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
    // Setup, then go: the number typed for the user, each run held at its start.
    std::optional<int> fourmis_a_taper_;
    bool en_pause_au_depart_ = false;
    // The mouse held down on the model panel's slider, or painting the world.
    enum class Glisse { rien, modele, pinceau } glisse_modele_ = Glisse::rien;

    // The pictures while the loop runs.
    Instant prochaine_image_{};
    Horloge::duration periode_image_ = std::chrono::microseconds(16667);
};

}  // namespace fm
