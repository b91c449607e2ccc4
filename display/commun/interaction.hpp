#pragma once
// What the window and the page do with what a person types: one key type,
// one list of commands, and the rules that take them (the number typed, the
// keys for the colony, the pause, the question of a new run, the step-mode
// waits, the end). Each backend turns its own events into `Touche`s, waits
// for them and draws; everything else is decided here, once.
//
// A new command: a value of `Commande` below; if both backends do the same
// with it, a case of `Interaction::commande` (interaction.cpp), else a case of the
// backend's `commande_propre`; then the backend's event that gives it
// (display/fenetre/touches.cpp for a key of the window, display/web/interface.js
// for a key or control of the page). A new key of the colony needs nothing:
// every key with a character reaches it by `livrer`.
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "display/commun/cadence.hpp"
#include "display/commun/clavier.hpp"
#include "display/commun/horloge.hpp"
#include "display/commun/modele.hpp"
#include "display/commun/titre.hpp"

namespace fm {

// A key received: a key code of the platform (0 and up), or a command
// (negative) that never reaches the colony.
struct Touche {
    int code;
    bool repetition;  // produced by holding the key down
};

// The commands of the window and the page. The page's script sends these
// numbers (display/web/interface.js): the first sixteen, the pace slider and
// the click keep their values.
enum Commande : int {
    COMMANDE_BASCULER = -1,      // the page's run / pause (F5, Pause): pause, go on, or leave step mode
    COMMANDE_PAS_FOURMI = -2,    // the page's step of one ant: the key a
    COMMANDE_PAS_CYCLE = -3,     // the page's step of one cycle (F8): one key at each slot to the cycle's end
    COMMANDE_ARRET = -4,         // the page's stop: the key f (in step mode, a key to leave the wait first)
    COMMANDE_NOUVELLE = -5,      // a new run at once
    COMMANDE_MEME_GRAINE = -6,   // a new run with the same seed
    COMMANDE_DEMARRER = -7,      // the page's ants and seed fields: a run of them
    COMMANDE_VITESSE_DEFAUT = -8,  // F7: back to the default pace
    COMMANDE_PANNEAU = -9,       // F2: the panel beside the world
    COMMANDE_COULEURS = -10,     // F3: the ants coloured by state
    COMMANDE_REJEU = -11,        // the run so far as a replay file (the window's Ctrl+R, a download)
    COMMANDE_IMAGE = -12,        // the world as a picture (the window's Ctrl+S, a download)
    COMMANDE_CHIFFRES = -13,     // the page's figures to download
    COMMANDE_OUVRIR = -14,       // a replay file opened on the page
    COMMANDE_QUESTION = -15,     // F12: a new run, asked first (n, s)
    COMMANDE_SORTIE_PAS = -16,   // F6: leaves step mode, as two keys r together
    COMMANDE_AIDE = -17,         // the window's F1
    COMMANDE_PAUSE = -18,        // the window's F5, Pause (and Space while the colony runs)
    COMMANDE_PLEIN_ECRAN = -19,  // the window's F11, Alt+Enter
    COMMANDE_BANDE = -20,        // the window's F4: the status line (and the end's box)
    COMMANDE_CASE = -21,         // the window's F8: one ant slot (types a key into the colony)
    COMMANDE_CYCLE = -22,        // the window's F9: one cycle (step by step: a key for each slot)
    COMMANDE_RECUL_1 = -23,      // Left: back a cycle
    COMMANDE_AVANCE_1 = -24,     // Right: forward a cycle
    COMMANDE_RECUL_100 = -25,    // Page Up
    COMMANDE_AVANCE_100 = -26,   // Page Down
    COMMANDE_RECUL_1000 = -27,   // Shift or Ctrl + Page Up
    COMMANDE_AVANCE_1000 = -28,  // Shift or Ctrl + Page Down
    COMMANDE_DEBUT = -29,        // Home: cycle 0
    COMMANDE_DERNIER = -30,      // End: the furthest cycle run
    COMMANDE_ALLER = -31,        // Ctrl+G: a cycle typed
    COMMANDE_DESTINATIONS = -32,  // Ctrl+D: each ant's line to its destination
    COMMANDE_CHALEUR = -33,      // Ctrl+H: where the ants walked lately
    COMMANDE_TRACES = -34,       // Ctrl+T: fading tracks
    COMMANDE_FILM = -35,         // Ctrl+M: a movie, started or ended
    COMMANDE_BARRE = -36,        // a click or a drag on the timeline's bar
    COMMANDE_REPRENDRE = -37,    // the page's go: on from a pause, or out of step mode
    COMMANDE_MODELE = -38,       // F10: the model panel shown with the keys, or the keys given back
    COMMANDE_MODELE_HAUT = -39,  // Up: the model panel's row above
    COMMANDE_MODELE_BAS = -40,   // Down: the row below
    COMMANDE_MODELE_MOINS = -41,  // Left while the model panel has the keys: a step down
    COMMANDE_MODELE_PLUS = -42,  // Right while it has them: a step up
    COMMANDE_MODELE_DEFAUTS = -43,  // every value of the model back to its default
    COMMANDE_LACHER_RETENUES = -44,  // Delete: the keys typed during the pause dropped, unread
    COMMANDE_IMAGE_VUE = -45,    // the window's Ctrl+Shift+S: what it shows as a picture
};
// The pace at step i of the ladder (ECHELONS_VITESSE, then unpaced): the
// page's slider.
constexpr int COMMANDE_VITESSE = -100;
constexpr int CRANS_VITESSE = static_cast<int>(std::size(ECHELONS_VITESSE)) + 1;
// A click or a tap on pixel (x, y) of the world: COMMANDE_CLIC - (y * 640 + x).
constexpr int COMMANDE_CLIC = -1000;
// The pointer on pixel (x, y) of the model panel, pressed (0), dragged (1)
// or released (2): COMMANDE_SOURIS_MODELE - (geste * ETENDUE_SOURIS_MODELE + y * 384 + x).
constexpr int COMMANDE_SOURIS_MODELE = -2000000;
constexpr int ETENDUE_SOURIS_MODELE = 200000;
// The pointer dragged to pixel (x, y) of the world, held down since a click
// on it: COMMANDE_GLISSE_MONDE - (y * 640 + x); and released.
constexpr int COMMANDE_GLISSE_MONDE = -3000000;
constexpr int COMMANDE_RELACHE_MONDE = -3500000;
// The pointer pressed on pixel (x, y) of the world: COMMANDE_APPUI_MONDE - (y * 640 + x).
constexpr int COMMANDE_APPUI_MONDE = -4000000;

// The input logic of a display. A backend derives from it (besides its
// display interface), answers the hooks below, and calls these from the
// hooks of the display interface of the same names.
class Interaction {
public:
    explicit Interaction(int vitesse) : cadence_(vitesse) {}
    Interaction(const Interaction&) = delete;
    Interaction& operator=(const Interaction&) = delete;
    virtual ~Interaction() = default;

    // The number of ants typed at the blinking cursor; nothing when the
    // display closed.
    std::optional<std::string> lire_ligne();
    // The number taken, held on the screen a moment (`tenir_nombre`); keys
    // typed meanwhile are dropped, commands still serve.
    void fin_saisie();
    // A step-mode wait at the slot of the poll just made, until a key.
    void attendre_touche();
    // Ended: until a new run is asked (by `nouvelle_course`), the display is
    // closed, or a quit is asked where it may be.
    void fin_course();

    // The keys received go to the colony as the PC's keyboard buffer would
    // have them, the commands act, in the order they came; a pause or a
    // question then holds the cycles (`tenir`). Keys held down are dropped
    // unless `repetitions`.
    void livrer(bool repetitions);
    // A command, wherever it came from.
    void commande(int code);

    // The state a title shows.
    FaitsTitre faits_titre() const;

protected:
    // ---- what each backend does
    // The events waiting, into `recues_`.
    virtual void recevoir() = 0;
    // Until `limite` or an event, then the events.
    virtual void attendre(Instant limite) = 0;
    // Until an event (or a while: a backend may wake for a signal), then the events.
    virtual void attendre_evenement() = 0;
    virtual void presenter() = 0;
    // The title, the status line, the controls after a change of state;
    // `tout_de_suite` as for SuiviTitre.
    virtual void montrer_etat(bool tout_de_suite) = 0;
    // The commands of its own.
    virtual void commande_propre(int code) = 0;
    // Leaves the run for a new one.
    [[noreturn]] virtual void nouvelle_course(bool meme_graine) = 0;
    virtual void basculer_panneau() = 0;
    virtual void basculer_couleurs() = 0;
    // Throws FenetreFermee once the display is closed.
    virtual void verifier_fermeture() const {}
    virtual bool fermee() const { return false; }
    // A key the colony gets (not during a pause).
    virtual void taper(int code);
    // A key taken before the rules (the window's cycle being typed).
    virtual bool intercepter(const Touche&) { return false; }
    // A step-mode wait served at once, before the events (the window's F9).
    virtual bool attente_servie() { return false; }
    // Once the events are taken and no key waits: a key of a step under way (the page's).
    virtual void pas_suivant() {}
    // The key came from a script of the run (the page's address).
    virtual bool touche_du_script() { return false; }
    // The ant of a step-mode wait shown, or no longer.
    virtual void marquer(bool) {}
    // A number given otherwise than typed, looked at while it is typed.
    virtual std::optional<std::string> ligne_donnee() { return std::nullopt; }
    // Whether the number taken stays on the screen a moment.
    virtual bool tenir_nombre() const { return true; }
    // Whether q or Escape end the display once the run has ended.
    virtual bool quitter_permis() const { return false; }
    // The model panel (modele.hpp), shown in the panel's place or not.
    virtual void montrer_modele(bool oui) { (void)oui; }
    // What the model panel says of a change, on the status line.
    virtual void dire_modele(const std::string& message) { (void)message; }
    // The model panel, as the run stands now.
    PanneauModele& modele();
    // The pointer on pixel (x, y) of the model panel: pressed, dragged or
    // released; true when it was the panel's.
    bool souris_modele(int x, int y, bool appui, bool relache);
    // A click on world pixel (x, y) while a brush is chosen: a stroke
    // begins (true), or nothing (false: the click is the world's).
    bool peindre_depuis(int x, int y);
    void peindre_vers(int x, int y);
    void finir_trait() { trait_ = false; }

    // ---- the rules, for the backends' own commands
    // The next key received that has a character; the commands met on the
    // way act.
    std::optional<Touche> touche_suivante();
    // The keys received dropped, the commands kept.
    void lacher_touches();
    void pour_colonie(int code);
    void sortir_du_pas();
    void basculer_pause();
    void tenir();
    void repondre(int code);
    void touche_de_fin(int code);
    void changer_vitesse(char touche);
    void regler_vitesse(int vitesse);
    // After the cycles were held: the pace starts again from now.
    void reprendre();
    // A move of the timeline to `cycle`: the cycle to put the run back at,
    // or nothing when it stays where it stands (paused there). A cycle past
    // the furthest reached (`horizon`) is run to from there: `avance` holds
    // it (-1 otherwise) and `annonce` says so.
    std::optional<std::int64_t> cycle_vise(std::int64_t cycle, std::int64_t horizon, std::int64_t& avance,
                                           std::string& annonce);
    // A new run: the state of the last one let go (the pace kept).
    void recommencer();

    // A replay shown here is taken over where it stands, paused between two
    // cycles: from there the run is the person's (services_course.reprendre).
    // True when the run is the person's, having been or just been taken over;
    // otherwise the status line says how to take it over.
    bool prendre_la_main();
    // Whether the replay shown stands paused where it can be taken over.
    bool reprise_possible() const;
    // What the backend does once the replay shown is its own run (the page: its link).
    virtual void rejeu_repris() {}
    // `action`, a move on the model panel: a change or a paint it asks while
    // a paused replay stands takes the replay over first.
    template <class Action>
    decltype(auto) sur_le_modele(Action&& action) {
        const Relais relais(*this, reprise_possible());
        return action();
    }
    // What the model panel says, on the status line, after what the
    // takeover it made said.
    void dire_au_modele(const std::string& message);

    Phase phase_ = Phase::saisie;
    bool vers_colonie_ = true;   // keys reach the colony (not in a replay)
    std::deque<Touche> recues_;  // received, not yet handed on
    std::deque<int> retenues_;   // keys for the colony typed during a pause
    bool pause_ = false;
    bool confirmation_ = false;  // a new run asked, not yet answered
    bool en_tenue_ = false;      // inside tenir()
    bool en_attente_ = false;    // inside a step-mode wait
    bool quitter_ = false;       // q or Escape once ended
    int case_attendue_ = 0;      // the ant slot a step-mode wait holds up
    bool saisie_en_cours_ = false;
    bool curseur_visible_ = false;
    Cadence cadence_;
    bool vitesse_changee_ = false;
    PanneauModele modele_;
    bool modele_affiche_ = false;  // in the panel's place
    bool clavier_modele_ = false;  // the model panel has the keys (F10)
    bool trait_ = false;           // a stroke of the brush under way

private:
    bool touche_du_modele(const Touche& t);
    void commande_du_modele(int code);

    // While it stands, what the model panel asks of the run goes through the
    // takeover first: the providers of platform/modele.hpp relayed.
    class Relais {
    public:
        Relais(Interaction& i, bool actif);
        ~Relais();
        Relais(const Relais&) = delete;
        Relais& operator=(const Relais&) = delete;

    private:
        static std::string changer(std::string_view affectation);
        static std::string peindre(std::int32_t x, std::int32_t y, std::int32_t largeur, std::int32_t hauteur,
                                   int couleur);
        bool actif_;
    };
    std::string annonce_reprise_;  // what the takeover said, for the panel's message
    bool relais_ = false;          // inside a Relais
};

}  // namespace fm
