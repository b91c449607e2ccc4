// The window while the colony runs: each cycle on time, the pictures at the
// display's rate meanwhile, the waits of step-by-step running, and the last
// picture held until a key.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "display/commun/aide.hpp"
#include "display/commun/rythme.hpp"
#include "display/fenetre/fenetre_sdl.hpp"
#include "platform/plateforme.hpp"

namespace fm {

// One picture while the loop runs: the events first, so that keys and the
// close button are seen at the same rate.
void Fenetre::image(Instant maintenant) {
    prochaine_image_ = maintenant + periode_image_;
    recevoir();
    verifier_fermeture();
    livrer(true);
    presenter();
    cadence_.noter(faits_course().cycle, maintenant);
    titre(false);
}

// Sleeps on the window's events until `echeance`, showing pictures on time
// meanwhile; returns early when a key has changed the pace. A cycle due
// before the next picture runs at once: nobody sees it sooner or later, and
// the loop wakes once a picture instead of once a cycle (the simulation
// itself then runs in bursts, with its memory still in the caches).
void Fenetre::dormir_jusqua(Instant echeance) {
    vitesse_changee_ = false;
    for (;;) {
        const Instant t = Horloge::now();
        if (t >= prochaine_image_) image(t);
        if (vitesse_changee_ || t >= echeance || echeance <= prochaine_image_) return;
        attendre(std::min(echeance, prochaine_image_));
        verifier_fermeture();
        livrer(true);
    }
}

void Fenetre::fin_cycle(std::int64_t cycle) {
    vue_.fin_cycle(cycle);
    // Running ahead to a cycle asked for: unpaced, a picture now and then
    // with how far it is, paused once there (or when paused on the way).
    if (avance_ >= 0 && pause_) avance_ = -1;
    if (avance_ >= 0) {
        if (cycle >= avance_) {
            avance_ = -1;
            pause_ = true;
            dire("at cycle " + std::to_string(cycle));
            tenir();
            return;
        }
        const Instant t = Horloge::now();
        if (t >= prochaine_image_) {
            dire("running ahead to cycle " + std::to_string(avance_) + ": " + std::to_string(cycle) + " (" +
                 std::to_string(cycle * 100 / std::max<std::int64_t>(avance_, 1)) + " %)");
            image(t);
        }
        return;
    }
    // F9 while paused: this cycle, then the pause again.
    if (un_cycle_) {
        un_cycle_ = false;
        pause_ = true;
        tenir();
        return;
    }
    if (!cadence_.horloge_a_lire()) return;
    const Instant t = Horloge::now();
    if (const std::optional<Instant> due = cadence_.fin_cycle(cycle, t)) {
        if (*due > prochaine_image_) dormir_jusqua(*due);
        else if (t >= prochaine_image_) image(t);
        return;
    }
    if (t >= prochaine_image_) image(t);
}

// F9 in step mode: the keys of the slots up to the same slot of the next
// cycle, one a wait, typed as a person would (a recording keeps them).
bool Fenetre::attente_servie() {
    if (cases_a_taper_ == 0) return false;
    --cases_a_taper_;
    empiler_touche(TOUCHE_PAS);
    const Instant t = Horloge::now();
    if (t >= prochaine_image_) image(t);
    return true;
}

void Fenetre::marquer(bool oui) {
    if (!oui) {
        dessin_.marquer(std::nullopt);
        return;
    }
    const FaitsCourse f = faits_course();
    dessin_.marquer(std::pair{f.x_case, f.y_case});
}

void Fenetre::fin_course() {
    un_cycle_ = glisse_ = false;
    avance_ = -1;
    cases_a_taper_ = 0;
    cycle_tape_.reset();
    cellules_fin_ = cellules_fin(faits_course().cycle, !vers_colonie_, services_course.retour);
    // The end's box with the status line: the phase first.
    phase_ = Phase::fin;
    confirmation_ = false;
    montrer_calque();
    Interaction::fin_course();
}

}  // namespace fm
