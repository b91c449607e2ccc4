// The window and the run's time: the status line under the wall, one ant
// slot or one whole cycle at a time (F8, F9), the timeline that shows the run
// as it was at an earlier cycle (the keys and the bar), the captures written
// by the program (Ctrl+S, Ctrl+R, Ctrl+M).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "display/commun/agencement.hpp"
#include "display/commun/ligne_etat.hpp"
#include "display/fenetre/fenetre_sdl.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

using namespace std::chrono_literals;

// How long a message stays on the status line.
constexpr auto DUREE_MESSAGE = 5s;
// The longest cycle number one may type.
constexpr std::size_t CHIFFRES_CYCLE = 13;

}  // namespace

std::int64_t Fenetre::horizon() const {
    return services_course.retour && services_course.horizon != nullptr ? services_course.horizon() : 0;
}

void Fenetre::dire(std::string message) {
    message_ = std::move(message);
    message_fin_ = Horloge::now() + DUREE_MESSAGE;
}

const std::uint8_t* Fenetre::composer_bande() {
    if (!bande_ || phase_ == Phase::saisie) return nullptr;
    FaitsEtat f;
    f.titre = faits_titre();
    f.titre.relance = true;
    f.rejeu = !vers_colonie_;
    if (phase_ == Phase::course) f.horizon = horizon();
    if (!message_.empty() && Horloge::now() >= message_fin_) message_.clear();
    f.message = message_;
    f.saisie = cycle_tape_;
    f.film = services_course.film_en_cours != nullptr && services_course.film_en_cours();
    image_bande_.resize(static_cast<std::size_t>(LARGEUR) * HAUTEUR_BANDE);
    dessiner_bande(image_bande_.data(), f);
    return image_bande_.data();
}

// The window's keys of time and captures; false for the others.
bool Fenetre::commande_du_temps(int code) {
    const bool course = phase_ == Phase::course && !confirmation_;
    const std::int64_t ici = faits_course().cycle + (case_attendue_ > 0 ? 1 : 0);
    switch (code) {
    case COMMANDE_CASE:
        if (course) faire_une_case();
        return true;
    case COMMANDE_CYCLE:
        if (course) faire_un_cycle();
        return true;
    case COMMANDE_RECUL_1: reculer(1); return true;
    case COMMANDE_RECUL_100: reculer(100); return true;
    case COMMANDE_RECUL_1000: reculer(1000); return true;
    case COMMANDE_AVANCE_1:
        // At the furthest cycle run, forward is the next cycle.
        if (course && ici >= horizon() && case_attendue_ == 0 && pause_) faire_un_cycle();
        else reculer(-1);
        return true;
    case COMMANDE_AVANCE_100: reculer(-100); return true;
    case COMMANDE_AVANCE_1000: reculer(-1000); return true;
    case COMMANDE_DEBUT:
        if (course) aller(0);
        return true;
    case COMMANDE_DERNIER:
        if (course) aller(horizon());
        return true;
    case COMMANDE_BARRE:
        if (course) aller(cible_barre_);
        return true;
    case COMMANDE_ALLER:
        if (course && !services_course.retour) dire(services_course.sans_retour);
        else if (course) cycle_tape_ = std::string();
        return true;
    case COMMANDE_DESTINATIONS:
        vue_.basculer_destinations();
        dire(vue_.destinations() ? "lines to the destinations: on (Ctrl+D)" : "lines to the destinations: off");
        return true;
    case COMMANDE_CHALEUR:
        vue_.basculer_chaleur();
        dire(vue_.chaleur() ? "where the ants walked, the last 1000 cycles: on (Ctrl+H)" : "heat map: off");
        return true;
    case COMMANDE_TRACES:
        vue_.basculer_traces();
        dire(vue_.traces() ? "the ants' tracks, the last 100 cycles: on (Ctrl+T)" : "tracks: off");
        return true;
    case COMMANDE_IMAGE: capturer(Prise::instantane); return true;
    case COMMANDE_REJEU: capturer(Prise::rejeu); return true;
    case COMMANDE_FILM: capturer(Prise::film); return true;
    default: return false;
    }
}

void Fenetre::faire_une_case() {
    if (!vers_colonie_) {
        dire("a replay plays the keys of its file");
        return;
    }
    if (pause_) basculer_pause();
    pour_colonie(TOUCHE_PAS);
}

void Fenetre::faire_un_cycle() {
    if (faits_course().pas_a_pas) {
        if (!vers_colonie_) {
            dire("a replay plays the keys of its file");
            return;
        }
        // This wait's key now, then one at each wait up to the same slot of
        // the next cycle.
        if (pause_) basculer_pause();
        cases_a_taper_ = faits_course().nombre_fourmis - 1;
        pour_colonie(TOUCHE_PAS);
        return;
    }
    un_cycle_ = true;
    if (pause_) basculer_pause();
}

void Fenetre::reculer(std::int64_t cycles) {
    if (phase_ != Phase::course || confirmation_) return;
    const std::int64_t ici = faits_course().cycle + (case_attendue_ > 0 ? 1 : 0);
    aller(std::min(ici - cycles, horizon()));
}

// Shows the run at the end of cycle `cycle`, paused there: the program puts
// it back there (AllerAuCycle) and tells the window (retour_au_cycle).
void Fenetre::aller(std::int64_t cycle) {
    if (!services_course.retour) {
        dire(services_course.sans_retour);
        return;
    }
    cycle = std::clamp<std::int64_t>(cycle, 0, horizon());
    if (cycle == faits_course().cycle && case_attendue_ == 0) {
        if (!pause_) basculer_pause();
        return;
    }
    pause_ = true;
    un_cycle_ = false;
    cases_a_taper_ = 0;
    dessin_.marquer(std::nullopt);
    throw AllerAuCycle{cycle};
}

void Fenetre::retour_au_cycle(std::int64_t cycle) {
    case_attendue_ = 0;
    // What the ants were seen doing is of another moment now.
    vues_.clear();
    vue_.autre_moment();
    cycle_note_ = -1;
    cadence_.repartir(cycle, Horloge::now());
    cadence_.oublier();
    pause_ = true;
    titre(true);
    tenir();
}

// A key while a cycle is typed: digits, Backspace, Enter to go, Escape to
// give up.
void Fenetre::taper_cycle(int code) {
    std::string& s = *cycle_tape_;
    if (code >= '0' && code <= '9' && s.size() < CHIFFRES_CYCLE) {
        s += static_cast<char>(code);
    } else if (code == TOUCHE_RETOUR_ARRIERE) {
        if (!s.empty()) s.pop_back();
    } else if (code == TOUCHE_ECHAP) {
        cycle_tape_.reset();
    } else if (code == TOUCHE_ENTREE) {
        const std::string n = s;
        cycle_tape_.reset();
        if (!n.empty()) aller(std::stoll(n));
    }
}

// The mouse: on the timeline's bar it sets the cycle shown (and drags it),
// elsewhere in the world it follows the ant there.
void Fenetre::souris(const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONUP) {
        if (e.button.button == SDL_BUTTON_LEFT) glisse_ = false;
        return;
    }
    if (e.type == SDL_MOUSEMOTION) {
        if (glisse_ && (e.motion.state & SDL_BUTTON_LMASK) != 0) barre(e.motion.x, e.motion.y, false);
        return;
    }
    if (e.button.button != SDL_BUTTON_LEFT) return;
    if (!barre(e.button.x, e.button.y, true)) cliquer(e.button.x, e.button.y);
}

// Window pixel (x, y) on the bar (`appui`: the button just pressed, which
// must be on it; else dragged, anywhere across): the cycle there is asked
// for, after the keys received before it. False when it is not the bar's.
bool Fenetre::barre(int x, int y, bool appui) {
    if (mode_video != MODE_GRAPHIQUE || !bande_ || phase_ != Phase::course) return false;
    const Agencement& a = dessin_.agencement();
    const int px = (x - a.x) / a.echelle, py = (y - a.y) / a.echelle;
    if (x < a.x || px >= LARGEUR) return false;
    if (appui && (y < a.y || py < Y_BANDE + Y_BARRE - 3 || py > Y_BANDE + Y_BARRE + HAUTEUR_BARRE + 2)) return false;
    const std::optional<std::int64_t> cycle = cycle_sous(px, horizon());
    if (!cycle) return false;
    if (appui) glisse_ = true;
    cible_barre_ = *cycle;
    // One asked for at a time: a drag keeps only where it is now.
    if (std::none_of(recues_.begin(), recues_.end(), [](const Touche& t) { return t.code == COMMANDE_BARRE; }))
        recues_.push_back({COMMANDE_BARRE, false});
    return true;
}

void Fenetre::capturer(Prise quoi) {
    if (mode_video != MODE_GRAPHIQUE || phase_ == Phase::saisie) return;
    if (services_course.capturer == nullptr) {
        dire("nothing can be written from here");
        return;
    }
    std::string message;
    services_course.capturer(quoi, message);
    dire(message);
}

}  // namespace fm
