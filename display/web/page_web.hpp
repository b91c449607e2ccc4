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
#include "display/commun/interaction.hpp"
#include "display/commun/horloge.hpp"
#include "display/commun/titre.hpp"
#include "display/commun/vue.hpp"
#include "display/web/affichage_web.hpp"
#include "display/web/lien_web.hpp"
#include "platform/plateforme.hpp"

namespace fm {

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
    PAGE_DESTINATIONS = 512,  // the overlays shown
    PAGE_CHALEUR = 1024,
    PAGE_TRACES = 2048,
    PAGE_AIDE = 4096,         // the help over the world
    PAGE_MODELE = 8192,       // the model panel has the keys (F10): Left, Right and Delete are its own
    PAGE_DEPART_PAUSE = 16384,  // each run held at its start world, before its first cycle, until go
};
// A press or a drag on pixel x of the timeline's bar: BARRE_PAGE - x.
constexpr int BARRE_PAGE = -800000;
// The model's own controls on the page: row i of the model panel (the ants,
// the seed, the parameters) set to v (0 ... 65535; ETENDUE_VALEUR_PAGE - 1
// for a value no row takes), MODELE_VALEUR_PAGE - (i * ETENDUE_VALEUR_PAGE + v);
// the brush's paint k and size k; the start held or not.
constexpr int MODELE_VALEUR_PAGE = -5000000;
constexpr int ETENDUE_VALEUR_PAGE = 70000;
constexpr int MODELE_PINCEAU_PAGE = -7000000;
constexpr int MODELE_TAILLE_PAGE = -7000010;
constexpr int DEPART_LIBRE_PAGE = -7000020;
constexpr int DEPART_PAUSE_PAGE = -7000021;

class Page final : public AffichagePage, private Interaction {
public:
    explicit Page(const ReglagesPage& r);

    void commencer(const CoursePage& course) override;
    const DemandePage& demande() const override { return demande_; }
    void apres_course(int statut) override;
    void adresse_refusee(const std::string& erreur) override;

    std::optional<std::string> lire_ligne() override;
    void question_saisie(const char*) override {}
    void saisie_refusee(const char*) override {}
    void attendre_touche() override { Interaction::attendre_touche(); }
    void changement_mode(int mode) override;
    void fin_saisie() override { Interaction::fin_saisie(); }
    void fin_cycle(std::int64_t cycle) override;
    void fin_course() override;
    void debut_course() override;
    void arret_rejeu() override;
    void retour_au_cycle(std::int64_t cycle) override;
    std::int64_t cycles_a_revoir() const override { return vue_.duree_revue(); }
    void cycle_revu(std::int64_t cycle) override { vue_.fin_cycle(cycle); }

private:
    // Events (page_evenements.cpp), for the input logic (interaction.hpp).
    void recevoir() override;
    void attendre(Instant limite) override;
    void attendre_evenement() override;
    void commande_propre(int code) override;
    void commande_course(int code);
    [[noreturn]] void nouvelle_course(bool meme_graine) override;
    void basculer_panneau() override;
    void basculer_couleurs() override;
    void montrer_modele(bool oui) override;
    void dire_modele(const std::string& message) override;
    bool pointeur(int code);
    bool commande_modele_page(int code);
    void taper(int code) override;
    void pas_suivant() override;
    bool touche_du_script() override;
    std::optional<std::string> ligne_donnee() override;
    bool tenir_nombre() const override { return !ligne_donnee_; }
    void demarrer();
    void rejeu_repris() override;
    void lien_des_touches_recues();
    // The timeline (page_evenements.cpp).
    std::int64_t horizon() const;
    void aller(std::int64_t cycle);
    void reculer(std::int64_t cycles);
    bool commande_temps(int code);
    void ouvrir_rejeu();
    void telecharger(Telechargement t);
    [[noreturn]] void quitter(DemandePage d);

    // The run (affichage_web.cpp).
    void image(Instant avant);
    void attendre_cycle(Instant due);
    std::string donnee();

    // What the page shows (page_image.cpp).
    void presenter() override { presenter(false); }
    void montrer_etat(bool tout_de_suite) override;
    // `en_course`: one of the pictures of the running loop, where the panel
    // is sent less often.
    void presenter(bool en_course);
    void composer_monde(bool avec_panneau);
    void composer_texte();
    void envoyer(int ecran, const std::uint8_t* codes, std::uint8_t* montres, int largeur, int colonne);
    void etat(bool tout_de_suite);
    void lien();
    void controles();
    void sous_titres();
    void chiffres();
    void composer_barre();
    void panneau_modele();
    void dessiner_aide();

    ReglagesPage reglages_;
    CoursePage course_;
    DemandePage demande_;
    bool rejeu_ = false;

    // The number of ants.
    std::optional<std::string> ligne_;  // the address's or the field's, until it is read
    bool ligne_donnee_ = false;         // the number taken was not typed on the screen

    // Events.
    int pas_restants_ = 0;       // the slots a step of one cycle still lets go
    bool tables_ = false;        // the colony's tables are there (the panel may read them)

    // The pace, on the browser's frames.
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
    bool peint_ = false;   // the pointer pressed on the world painted: its click follows no ant
    std::string message_;  // said after the status until message_fin_
    Instant message_fin_{};
    LienCourse lien_;
    // Keys noted, begun, seed (-1: none), the changes and paints.
    using CleLien = std::tuple<std::size_t, bool, long, std::string>;
    std::optional<CleLien> cle_lien_;
    std::string requete_montree_;
    int controles_montres_ = -1, indice_montre_ = -1;
    std::string allure_montree_;
    std::string sous_titres_montres_;
    std::string modele_montre_;
    // The model panel as the page's controls show it: its rows' ranges and
    // sliders (sent once), then what they hold.
    std::string structure_modele_montree_, etat_modele_montre_;
    bool depart_en_pause_ = false;  // each run held before its first cycle
    std::string chiffres_montres_;
    Instant chiffres_envoyes_{};
    bool aide_ = false;
    bool un_cycle_ = false;  // forward a cycle from a pause, then paused again
    // A cycle past the furthest one reached, asked for: the run goes on
    // unpaced up to it, then pauses there; -1 for none.
    std::int64_t avance_ = -1;
    // The timeline's bar, as the window's status line draws it.
    std::vector<std::uint8_t> bande_, barre_, barre_montree_;
    std::vector<std::uint32_t> rgba_barre_;
};

}  // namespace fm
