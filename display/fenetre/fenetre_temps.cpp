// The window and the run's time: the status line under the wall, one ant
// slot or one whole cycle at a time (F8, F9), the timeline that shows the run
// as it was at an earlier cycle (the keys and the bar), the captures written
// by the program (Ctrl+S, Ctrl+R, Ctrl+M).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "display/commun/agencement.hpp"
#include "display/commun/ligne_etat.hpp"
#include "display/commun/panneau.hpp"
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
    if (phase_ == Phase::course || phase_ == Phase::fin) f.horizon = horizon();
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
    // A finished run keeps its timeline: one may go back and on from there.
    const bool temps = (phase_ == Phase::course || phase_ == Phase::fin) && !confirmation_;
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
        if (temps) aller(0);
        return true;
    case COMMANDE_DERNIER:
        if (temps) aller(horizon());
        return true;
    case COMMANDE_BARRE:
        if (temps) aller(cible_barre_);
        return true;
    case COMMANDE_ALLER:
        if (temps && !services_course.retour) dire(services_course.sans_retour);
        else if (temps) cycle_tape_ = std::string();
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
    // A paused replay is taken over by it.
    if (!prendre_la_main()) return;
    if (pause_) basculer_pause();
    pour_colonie(TOUCHE_PAS);
}

void Fenetre::faire_un_cycle() {
    if (faits_course().pas_a_pas) {
        if (!prendre_la_main()) return;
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
    if ((phase_ != Phase::course && phase_ != Phase::fin) || confirmation_) return;
    const std::int64_t ici = faits_course().cycle + (case_attendue_ > 0 ? 1 : 0);
    aller(std::min(ici - cycles, horizon()));
}

// Shows the run at the end of cycle `cycle`, paused there: the program puts
// it back there (AllerAuCycle) and tells the window (retour_au_cycle). A
// cycle past the furthest reached is run to from there, unpaced, with its
// progress on the status line; once the run has ended, the furthest is its end.
void Fenetre::aller(std::int64_t cycle) {
    if (!services_course.retour) {
        dire(services_course.sans_retour);
        return;
    }
    std::string annonce;
    const std::optional<std::int64_t> vise = cycle_vise(cycle, horizon(), avance_, annonce);
    if (!annonce.empty()) dire(annonce);
    if (!vise) return;
    un_cycle_ = false;
    cases_a_taper_ = 0;
    dessin_.marquer(std::nullopt);
    throw AllerAuCycle{*vise};
}

void Fenetre::retour_au_cycle(std::int64_t cycle) {
    case_attendue_ = 0;
    // What the ants were seen doing is of another moment now.
    vues_.clear();
    vue_.autre_moment(cycle);
    cycle_note_ = -1;
    cadence_.repartir(cycle, Horloge::now());
    cadence_.oublier();
    // Gone back from the end: the run goes on again from here.
    if (phase_ == Phase::fin) {
        phase_ = Phase::course;
        montrer_calque();
    }
    pause_ = avance_ < 0;
    titre(true);
    if (pause_) tenir();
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
// The mouse on the model panel, or painting the world with its brush: true
// when it was theirs.
bool Fenetre::souris_modele(const SDL_Event& e) {
    if (mode_video != MODE_GRAPHIQUE) return false;
    const bool appui = e.type == SDL_MOUSEBUTTONDOWN, relache = e.type == SDL_MOUSEBUTTONUP;
    if ((appui || relache) && e.button.button != SDL_BUTTON_LEFT) return false;
    if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_LMASK) == 0) glisse_modele_ = Glisse::rien;
    const int x = appui || relache ? e.button.x : e.motion.x, y = appui || relache ? e.button.y : e.motion.y;
    std::string message;
    if (glisse_modele_ == Glisse::pinceau) {
        if (relache) {
            glisse_modele_ = Glisse::rien;
            return true;
        }
        if (const auto p = pixel_sous(x, y, dessin_.agencement())) modele().peindre(p->first, p->second, true, message);
        dire_au_modele(message);
        return true;
    }
    const Agencement& a = dessin_.agencement();
    if (glisse_modele_ == Glisse::modele || (appui && modele_affiche_ && pixel_panneau(x, y, a))) {
        // Past the panel's edges, a drag holds the slider at its end.
        const int px = (x - a.xp) / std::max(1, a.echelle_panneau), py = (y - a.yp) / std::max(1, a.echelle_panneau);
        const bool pris = sur_le_modele([&] { return modele().souris(px, py, appui, relache, message); });
        glisse_modele_ = pris && !relache && appui ? Glisse::modele : relache ? Glisse::rien : glisse_modele_;
        dire_au_modele(message);
        return pris || appui;
    }
    if (appui && phase_ == Phase::course && modele().couleur_pinceau() >= 0) {
        const auto p = pixel_sous(x, y, a);
        if (!p) return false;
        // A paused replay is taken over by the stroke.
        if (!prendre_la_main()) return true;
        glisse_modele_ = Glisse::pinceau;
        modele().peindre(p->first, p->second, false, message);
        dire_au_modele(message);
        return true;
    }
    return false;
}

void Fenetre::souris(const SDL_Event& e) {
    if (souris_modele(e)) return;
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
    if (mode_video != MODE_GRAPHIQUE || !bande_ || (phase_ != Phase::course && phase_ != Phase::fin)) return false;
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

// What the window shows, at scale 1: the world with what is drawn over it,
// the status line in its strip, the panel beside when it is shown.
void Fenetre::capturer_vue() {
    if (mode_video != MODE_GRAPHIQUE || phase_ == Phase::saisie) return;
    if (services_course.capturer_vue == nullptr) {
        dire("nothing can be written from here");
        return;
    }
    const std::uint8_t* image_monde = vue_.composer_monde();
    const std::uint8_t* bande = composer_bande();
    const std::uint8_t* panneau = vue_.composer_panneau(cadence_.vitesse());
    const int largeur = LARGEUR + (panneau != nullptr ? LARGEUR_PANNEAU : 0);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(largeur) * HAUTEUR);
    for (int y = 0; y < HAUTEUR; ++y) {
        std::uint8_t* ligne = image.data() + static_cast<std::ptrdiff_t>(y) * largeur;
        const std::uint8_t* source = bande != nullptr && y >= Y_BANDE ? bande + static_cast<std::ptrdiff_t>(y - Y_BANDE) * LARGEUR
                                     : image_monde != nullptr ? image_monde + static_cast<std::ptrdiff_t>(y) * LARGEUR
                                                        : raster[y];
        std::copy(source, source + LARGEUR, ligne);
        if (panneau != nullptr)
            std::copy(panneau + static_cast<std::ptrdiff_t>(y) * LARGEUR_PANNEAU,
                      panneau + static_cast<std::ptrdiff_t>(y + 1) * LARGEUR_PANNEAU, ligne + LARGEUR);
    }
    std::string message;
    services_course.capturer_vue(image.data(), largeur, HAUTEUR, message);
    dire(message);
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
