// The window's keys: its events turned into keys for the colony and
// commands, and the commands of its own. The rules that take them are the
// page's too (display/commun/interaction.cpp). The class is described in
// fenetre_sdl.hpp.
#include <SDL.h>

#include <optional>

#include "display/commun/clavier.hpp"
#include "display/fenetre/fenetre_sdl.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

// The key of a key event that types no character: Enter, Backspace, Escape,
// or one of the window's commands (0: none, the key's text, if any, comes as
// a text event).
int code_de(const SDL_Keysym& k, bool clavier_modele) {
    const bool mille = (k.mod & (KMOD_SHIFT | KMOD_CTRL)) != 0;
    // Ctrl with a letter types no character: the window's.
    const bool controle = (k.mod & KMOD_CTRL) != 0 && (k.mod & KMOD_ALT) == 0;
    switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return (k.mod & KMOD_ALT) != 0 ? COMMANDE_PLEIN_ECRAN : TOUCHE_ENTREE;
    case SDLK_BACKSPACE: return TOUCHE_RETOUR_ARRIERE;
    case SDLK_ESCAPE: return TOUCHE_ECHAP;
    case SDLK_F1: return COMMANDE_AIDE;
    case SDLK_F2: return COMMANDE_PANNEAU;
    case SDLK_F3: return COMMANDE_COULEURS;
    case SDLK_F4: return COMMANDE_BANDE;
    case SDLK_F5:
    case SDLK_PAUSE: return COMMANDE_PAUSE;
    case SDLK_F6: return COMMANDE_SORTIE_PAS;
    case SDLK_F7: return COMMANDE_VITESSE_DEFAUT;
    case SDLK_F8: return COMMANDE_CASE;
    case SDLK_F9: return COMMANDE_CYCLE;
    case SDLK_F10: return COMMANDE_MODELE;
    case SDLK_UP: return COMMANDE_MODELE_HAUT;
    case SDLK_DOWN: return COMMANDE_MODELE_BAS;
    case SDLK_DELETE: return clavier_modele ? COMMANDE_MODELE_DEFAUTS : COMMANDE_LACHER_RETENUES;
    case SDLK_F11: return COMMANDE_PLEIN_ECRAN;
    case SDLK_F12: return COMMANDE_QUESTION;
    case SDLK_LEFT: return clavier_modele ? COMMANDE_MODELE_MOINS : COMMANDE_RECUL_1;
    case SDLK_RIGHT: return clavier_modele ? COMMANDE_MODELE_PLUS : COMMANDE_AVANCE_1;
    case SDLK_PAGEUP: return mille ? COMMANDE_RECUL_1000 : COMMANDE_RECUL_100;
    case SDLK_PAGEDOWN: return mille ? COMMANDE_AVANCE_1000 : COMMANDE_AVANCE_100;
    case SDLK_HOME: return COMMANDE_DEBUT;
    case SDLK_END: return COMMANDE_DERNIER;
    case SDLK_g: return controle ? COMMANDE_ALLER : 0;
    case SDLK_d: return controle ? COMMANDE_DESTINATIONS : 0;
    case SDLK_h: return controle ? COMMANDE_CHALEUR : 0;
    case SDLK_t: return controle ? COMMANDE_TRACES : 0;
    case SDLK_s: return controle ? ((k.mod & KMOD_SHIFT) != 0 ? COMMANDE_IMAGE_VUE : COMMANDE_IMAGE) : 0;
    case SDLK_r: return controle ? COMMANDE_REJEU : 0;
    case SDLK_m: return controle ? COMMANDE_FILM : 0;
    default: return 0;
    }
}

}  // namespace

void Fenetre::traiter(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        fermee_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) fermee_ = true;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The manager's restore of the size fullscreen began at, come
            // after the size asked for the panel shown or hidden since.
            if (taille_apres_plein_ecran_ && Horloge::now() < apres_plein_ecran_jusqua_ &&
                (SDL_GetWindowFlags(fenetre_) & SDL_WINDOW_FULLSCREEN) == 0 &&
                std::pair{e.window.data1, e.window.data2} != *taille_apres_plein_ecran_)
                SDL_SetWindowSize(fenetre_, taille_apres_plein_ecran_->first, taille_apres_plein_ecran_->second);
            dessin_.surface_changee();
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
            dessin_.tout_a_redessiner();
        break;
    case SDL_KEYDOWN: {
        // The text of a key comes after its key event: this tells it whether
        // the key is held down.
        derniere_repetition_ = e.key.repeat != 0;
        if (const int code = code_de(e.key.keysym, clavier_modele_ && modele_affiche_)) recues_.push_back({code, derniere_repetition_});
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

// A key while a cycle is typed (Ctrl+G) goes to it, not to the colony.
bool Fenetre::intercepter(const Touche& t) {
    if (!cycle_tape_) return false;
    if (!t.repetition || t.code == TOUCHE_RETOUR_ARRIERE) taper_cycle(t.code);
    return true;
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

void Fenetre::commande_propre(int code) {
    if (commande_du_temps(code)) return;
    switch (code) {
    case COMMANDE_AIDE:
        aide_ = !aide_;
        // The run's model is known once the run is prepared.
        if (aide_) refaire_aide();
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
        taille_apres_plein_ecran_.reset();
        // F2 pressed meanwhile: the window it comes back to follows the panel.
        if (plein && panneau_avant_plein_ecran_ != vue_.panneau()) {
            suivre_panneau(panneau_avant_plein_ecran_, l_avant_plein_ecran_, h_avant_plein_ecran_);
            int l = 0, h = 0;
            SDL_GetWindowSize(fenetre_, &l, &h);
            taille_apres_plein_ecran_ = std::pair{l, h};
            apres_plein_ecran_jusqua_ = Horloge::now() + std::chrono::seconds(1);
        }
        dessin_.surface_changee();
        dessin_.tout_a_redessiner();
        break;
    }
    case COMMANDE_PAUSE:
        if (phase_ == Phase::course) basculer_pause();
        break;
    case COMMANDE_IMAGE_VUE: capturer_vue(); break;
    default:
        break;
    }
}

void Fenetre::nouvelle_course(bool meme_graine) {
    NouvelleCourse n;
    n.meme_graine = meme_graine;
    // What the model panel set is the next run's.
    PanneauModele& m = modele();
    if (m.graine_suivante()) n.graine = static_cast<unsigned short>(*m.graine_suivante());
    n.reglages = m.reglages_suivants();
    n.reglages_donnes = !n.reglages.empty() || m.graine_suivante() || m.fourmis_suivantes();
    if (m.fourmis_suivantes()) fourmis_a_taper_ = *m.fourmis_suivantes();
    throw n;
}

// The number given (--ants, the model panel) typed for the user, as the
// keys they would press: the run is the one they would have typed.
std::optional<std::string> Fenetre::lire_ligne() {
    if (fourmis_a_taper_) {
        for (const char c : std::to_string(*fourmis_a_taper_)) recues_.push_back({static_cast<unsigned char>(c), false});
        recues_.push_back({TOUCHE_ENTREE, false});
        fourmis_a_taper_.reset();
    }
    return Interaction::lire_ligne();
}

// Setup, then go: the start world shown, held until go (F5), one cycle (F9)
// or one ant slot (F8).
void Fenetre::debut_course() {
    if (!en_pause_au_depart_) return;
    pause_ = true;
    // A replay held there can be taken over at its start.
    dire(vers_colonie_ ? "paused before the first cycle: F5 goes, F9 one cycle, F8 one ant slot"
                       : "before its first cycle: F5 plays, a key takes it over");
    tenir();
}

// The replay shown is the window's run now: the help says what a run's does.
void Fenetre::rejeu_repris() {
    if (!aide_) return;
    refaire_aide();
    // The same box with other cells: drawn again.
    dessin_.calque(nullptr);
    montrer_calque();
}

// The help's model is the one in force: made again when a change acts.
void Fenetre::refaire_aide() {
    const FaitsCourse f = faits_course();
    aide_parametres_ = std::string(f.parametres_en_vigueur);
    cellules_aide_ = cellules_aide(f.parametres_en_vigueur, f.nom_monde, !vers_colonie_);
}

void Fenetre::montrer_modele(bool oui) {
    if (oui && !vue_.panneau()) basculer_panneau();
    vue_.montrer_modele(oui ? &modele_ : nullptr);
    dessin_.tout_a_redessiner();
}

void Fenetre::montrer_etat(bool tout_de_suite) {
    montrer_calque();
    titre(tout_de_suite);
}

}  // namespace fm
