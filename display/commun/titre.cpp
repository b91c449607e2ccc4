/*
 * Puts the title together in two forms, with and without the cycle number, and decides when a
 * display should write it. titre_fenetre appends the parts from left to right; SuiviTitre then
 * compares both forms with the last pair it accepted. A change seen only in the full form is held
 * back until PERIODE_TITRE has passed.
 */
#include "display/commun/titre.hpp"

#include <cmath>

namespace fm {

namespace {

std::string pluriel(std::int64_t n, const char* un, const char* plusieurs) {
    return std::to_string(n) + (n == 1 ? un : plusieurs);
}

}  // namespace

Titre titre_fenetre(const FaitsTitre& f) {
    Titre t;
    t.sans_cycle = "fourmiliere";
    const std::string fourmis = pluriel(f.nombre_fourmis, " ant", " ants");
    if (f.phase == Phase::saisie) {
        t.sans_cycle += f.nombre_fourmis > 0 ? " - " + fourmis : " - number of ants?";
        t.complet = t.sans_cycle;
        return t;
    }
    std::string debut = t.sans_cycle + " - " + fourmis + " - seed " + std::to_string(f.graine);
    if (!f.parametres_hors_defaut.empty()) debut.append(" - ").append(f.parametres_hors_defaut);
    if (!f.nom_monde.empty()) debut.append(" - world ").append(f.nom_monde);
    const bool attente = f.case_attendue > 0;
    const std::string cycle = " - cycle " + std::to_string(attente ? f.cycle + 1 : f.cycle);
    std::string allure =
        f.vitesse > 0 ? pluriel(f.vitesse, " cycle/s", " cycles/s") : std::string("unpaced");
    // This copy gets a dash where the measured pace goes, so a new measurement alone leaves
    // sans_cycle equal and does not get past the delay.
    std::string allure_sans = allure;
    if (f.atteinte) {
        const auto r = static_cast<std::int64_t>(std::llround(*f.atteinte));
        if (f.vitesse == 0) {
            allure += ", " + pluriel(r, " cycle/s", " cycles/s");
            allure_sans += ", - cycles/s";
        } else if (std::abs(*f.atteinte - f.vitesse) > ECART_VITESSE * f.vitesse) {
            // With 200 asked the margin is 10: a measured 180 gives "180 of 200 cycles/s", while
            // 195 leaves the pace asked alone.
            allure = std::to_string(r) + " of " + allure;
            allure_sans = "- of " + allure_sans;
        }
    }
    std::string mode;
    if (f.phase == Phase::fin) mode = f.relance ? "ended: n new run, s same seed, q quit" : "ended";
    else if (f.confirmation) mode = "new run? n new seed, s same seed, other keys go on";
    else if (f.pause) mode = "paused";
    else if (f.pas_a_pas) mode = attente ? "step by step, ant " + std::to_string(f.case_attendue) : "step by step";
    else mode = "running";
    // The cycle goes before the pace and the mode.
    t.sans_cycle = debut + " - " + allure_sans + " - " + mode;
    t.complet = debut + cycle + " - " + allure + " - " + mode;
    return t;
}

bool SuiviTitre::a_ecrire(const Titre& t, bool tout_de_suite, Instant maintenant) {
    if (t.complet == complet_) return false;
    // A refused title leaves change_ untouched, so the wait runs from the last accepted one and
    // repeated calls cannot prolong it.
    if (!tout_de_suite && t.sans_cycle == sans_cycle_ && maintenant - change_ < PERIODE_TITRE) return false;
    complet_ = t.complet;
    sans_cycle_ = t.sans_cycle;
    change_ = maintenant;
    return true;
}

}  // namespace fm
