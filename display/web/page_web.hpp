#pragma once
// The page's display, one class, its parts in files by concern:
//   affichage_web.cpp  the hooks: the number typed, the run paced on the
//                      browser's frames, the step-mode waits, the end;
//   page_evenements.cpp  the page's keys and controls, which keys reach the
//                      colony, pause, step, stop, new runs, the downloads;
//   page_image.cpp     what the canvases show (the screens, the panel, the
//                      marks), the status line, the link, the subtitles.
// The page's half is interface.js, reached through pont_js.hpp. What the
// page shares with the window is in display/commun/.
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "display/commun/cadence.hpp"
#include "display/commun/horloge.hpp"
#include "display/commun/titre.hpp"
#include "display/commun/vue.hpp"
#include "display/web/affichage_web.hpp"
#include "display/web/lien_web.hpp"
#include "platform/plateforme.hpp"

namespace fm {

// The page's controls, as events (negative, apart from the keys); each has
// a key, given beside it.
enum CommandePage : int {
    COMMANDE_BASCULER = -1,      // run / pause (F5, Pause): pause, go on, or leave step mode
    COMMANDE_PAS_FOURMI = -2,    // step one ant: the key a
    COMMANDE_PAS_CYCLE = -3,     // step one cycle (F8): one key at each slot to the cycle's end
    COMMANDE_ARRET = -4,         // stop: the key f (in step mode, a key to leave the wait first)
    COMMANDE_NOUVELLE = -5,      // new run (n once ended)
    COMMANDE_MEME_GRAINE = -6,   // same seed (s once ended)
    COMMANDE_DEMARRER = -7,      // the ants and seed fields: a run of them
    COMMANDE_VITESSE_DEFAUT = -8,  // F7
    COMMANDE_PANNEAU = -9,       // F2
    COMMANDE_COULEURS = -10,     // F3
    COMMANDE_REJEU = -11,        // the replay file of the page to download
    COMMANDE_IMAGE = -12,        // ... the picture
    COMMANDE_CHIFFRES = -13,     // ... the figures
    COMMANDE_OUVRIR = -14,       // a replay file opened on the page
    COMMANDE_QUESTION = -15,     // F12: a new run, asked first (n, s)
    COMMANDE_SORTIE_PAS = -16,   // F6: leaves step mode, as two keys together
};
// The pace slider at step i of the ladder (ECHELONS_VITESSE, then unpaced).
constexpr int COMMANDE_VITESSE = -100;
constexpr int CRANS_VITESSE = static_cast<int>(std::size(ECHELONS_VITESSE)) + 1;
// A click or a tap on pixel (x, y) of the world: COMMANDE_CLIC - (y * 640 + x).
constexpr int COMMANDE_CLIC = -1000;

// What the controls can do now, for the page to enable them.
enum DrapeauPage : int {
    PAGE_COURSE = 1,          // the colony runs (not the number typed, not ended)
    PAGE_PAUSE = 2,
    PAGE_PAS_A_PAS = 4,
    PAGE_REJEU = 8,           // a replay: the keyboard only paces it
    PAGE_PANNEAU = 16,
    PAGE_COULEURS = 32,
    PAGE_SORTIES = 64,        // the outputs can be downloaded
    PAGE_FIN = 128,           // ended: new run and same seed
    PAGE_QUESTION = 256,      // a new run asked for, to be answered n or s
};

struct Touche {
    int code;  // a key of the platform, or a control
    bool repetition;
};

class Page final : public AffichagePage {
public:
    explicit Page(const ReglagesPage& r);

    void commencer(const CoursePage& course) override;
    const DemandePage& demande() const override { return demande_; }
    void apres_course(int statut) override;
    void adresse_refusee(const std::string& erreur) override;

    std::optional<std::string> lire_ligne() override;
    void question_saisie(const char*) override {}
    void saisie_refusee(const char*) override {}
    void attendre_touche() override;
    void changement_mode(int mode) override;
    void fin_saisie() override;
    void fin_cycle(std::int64_t cycle) override;
    void fin_course() override;

private:
    // Events (page_evenements.cpp).
    void recevoir();
    void attendre(Instant limite);
    void attendre_evenement();
    void livrer(bool repetitions);
    void commande(int code);
    void commande_course(int code);
    void pour_colonie(int code);
    void basculer_pause();
    void tenir();
    void repondre(int code);
    void fin_touche(int code);
    void demarrer();
    void ouvrir_rejeu();
    void telecharger(Telechargement t);
    [[noreturn]] void quitter(DemandePage d);

    // The run (affichage_web.cpp).
    void image(Instant avant);
    void attendre_cycle(Instant due);
    void changer_vitesse(char touche);
    void regler_vitesse(int vitesse);
    void reprendre();

    // What the page shows (page_image.cpp).
    // `en_course`: one of the pictures of the running loop, where the panel
    // is sent less often.
    void presenter(bool en_course = false);
    void composer_monde();
    void composer_texte();
    void envoyer(int ecran, const std::uint8_t* codes, std::uint8_t* montres, int largeur, int colonne);
    void etat(bool tout_de_suite);
    void lien();
    void controles();
    void sous_titres();

    ReglagesPage reglages_;
    CoursePage course_;
    DemandePage demande_;
    Phase phase_ = Phase::saisie;
    bool rejeu_ = false;

    // The number of ants.
    std::optional<std::string> ligne_;  // the address's or the field's, until it is read
    bool ligne_donnee_ = false;         // the number taken was not typed on the screen
    bool saisie_en_cours_ = false;
    bool curseur_visible_ = false;

    // Events.
    std::deque<Touche> recues_;
    std::deque<int> retenues_;   // keys for the colony pressed during a pause
    bool pause_ = false;
    bool confirmation_ = false;  // a new run asked, not yet answered
    bool en_tenue_ = false;      // inside tenir()
    bool en_attente_ = false;    // inside a step-mode wait
    int case_attendue_ = 0;      // the ant slot a step-mode wait holds up
    int pas_restants_ = 0;       // the slots a step of one cycle still lets go
    bool tables_ = false;        // the colony's tables are there (the panel may read them)

    // The pace, on the browser's frames.
    Cadence cadence_;
    bool vitesse_changee_ = false;
    Instant image_{};        // the last frame
    Instant fin_tranche_{};  // unpaced: until when cycles run before the next one

    // The pictures: colour codes, and what the canvases show of them.
    Vue vue_{true};
    std::vector<std::uint8_t> monde_, monde_montre_, panneau_, panneau_montre_;
    std::vector<std::uint32_t> rgba_;
    Instant panneau_envoye_{};
    std::uint32_t couleurs_[16] = {};

    // What the page's text shows.
    SuiviTitre suivi_titre_;
    LienCourse lien_;
    // Keys noted, begun, seed (-1: none), the changes and paints.
    using CleLien = std::tuple<std::size_t, bool, long, std::string>;
    std::optional<CleLien> cle_lien_;
    std::string requete_montree_;
    int controles_montres_ = -1, indice_montre_ = -1;
    std::string allure_montree_;
    std::string sous_titres_montres_;
};

}  // namespace fm
