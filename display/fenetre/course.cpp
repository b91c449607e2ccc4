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
    pomper();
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

void Fenetre::changer_vitesse(char touche) {
    if (!cadence_.changer(touche, faits_course().cycle, Horloge::now())) return;
    vitesse_changee_ = true;
    titre(true);
}

void Fenetre::fin_cycle(std::int64_t cycle) {
    vue_.fin_cycle();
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

void Fenetre::attendre_touche() {
    // The program waits in step mode, at the slot of the poll just made.
    const FaitsCourse f = faits_course();
    case_attendue_ = f.case_fourmi;
    // F9: the keys of the slots up to the same slot of the next cycle, one
    // a wait, typed as a person would (a recording keeps them).
    if (cases_a_taper_ > 0) {
        --cases_a_taper_;
        empiler_touche(TOUCHE_PAS);
        const Instant t = Horloge::now();
        if (t >= prochaine_image_) image(t);
        case_attendue_ = 0;
        return;
    }
    pomper();
    verifier_fermeture();
    livrer(true);
    if (!touche_en_attente()) {
        // The ant of the slot is marked on the picture (over it, not in the raster).
        dessin_.marquer(std::pair{f.x_case, f.y_case});
        presenter();
        titre(true);
        while (!touche_en_attente()) {
            attendre_sans_fin();
            verifier_fermeture();
            if (signal_recu != 0) interrompre_course();
            livrer(true);
            presenter();
        }
        dessin_.marquer(std::nullopt);
        // Keys pressed together with this one wait for the next poll; a key
        // held down is not pressed again.
        const Instant fin = Horloge::now() + ACCORD;
        while (Horloge::now() < fin) {
            attendre(fin);
            verifier_fermeture();
            livrer(false);
        }
    }
    case_attendue_ = 0;
    cadence_.repartir(faits_course().cycle, Horloge::now());
    cadence_.oublier();
}

void Fenetre::fin_course() {
    phase_ = Phase::fin;
    pause_ = confirmation_ = un_cycle_ = glisse_ = false;
    cases_a_taper_ = 0;
    cycle_tape_.reset();
    case_attendue_ = 0;
    dessin_.marquer(std::nullopt);
    cellules_fin_ = cellules_fin(faits_course().cycle);
    montrer_calque();
    pomper();
    if (fermee_) return;
    // Only a key pressed from now on acts: n or s for a new run, q or
    // Escape to quit; the window's own keys still serve, other keys do
    // nothing.
    recues_.clear();
    presenter();
    titre(true);
    while (!fermee_) {
        attendre_sans_fin();
        while (const std::optional<Touche> t = touche_suivante())
            if (!t->repetition && (t->code == 'q' || t->code == 'Q' || t->code == TOUCHE_ECHAP)) return;
            else if (!t->repetition) touche_de_fin(t->code);
        presenter();
        titre(false);
    }
}

void Fenetre::touche_de_fin(int code) {
    if (code == 'n' || code == 'N') throw NouvelleCourse{false};
    if (code == 's' || code == 'S') throw NouvelleCourse{true};
}

}  // namespace fm
