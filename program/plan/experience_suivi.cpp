#include "program/plan/experience_suivi.hpp"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/couleurs.hpp"
#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "communication/compteurs.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

SuiviExperience::SuiviExperience(std::vector<std::int64_t> seuils, std::optional<Jusqua> jusqua,
                                 std::int64_t plat)
    : seuils_(std::move(seuils)), jusqua_(jusqua), atteints_(seuils_.size()), plat_(plat) {}

// One pass over the ants at the end of a cycle (at start-up, `depart`: their
// places only): the ants that step in the coming cycle (within a cycle an
// ant's counter changes only at its own slot, and an ant steps there when it
// is 0 or more before it; the counter never wraps), the moves of the cycle
// (one pixel at most a step: a place that changed is one move), and the ants
// by state as etat_fourmi tells them, without a branch so that the compiler
// takes several ants at a time.
void SuiviExperience::compter_fourmis(bool depart) {
    a_venir_ = 0;
    if (pas_fourmi == nullptr) return;
    const int n = nb_fourmi;  // no cycle changes it
    if (depart) {
        x_avant_.assign(static_cast<std::size_t>(n) + 1, 0);
        y_avant_.assign(static_cast<std::size_t>(n) + 1, 0);
    }
    const std::int16_t *const x = x_fourmi, *const y = y_fourmi, *const pas = pas_fourmi, *const obs = obstacle,
                              *const mem = mem_fourmi;
    std::int16_t *const xa = x_avant_.data(), *const ya = y_avant_.data();
    const std::int16_t perdu_apres = parametres.perdu_apres;
    // 16-bit counts: at most 999 ants a cycle, and 16-bit lanes, eight at a time.
    std::int16_t avancent = 0, bougees = 0, nid = 0, perdues = 0, murs = 0, memoires = 0;
    for (int i = 1; i <= n; ++i) {
        const std::int16_t p = pas[i];
        const int dehors = p > 0, perdue = (p > perdu_apres) & dehors, reste = dehors & (perdue ^ 1);
        const int mur = reste & (obs[i] != 0);
        avancent = static_cast<std::int16_t>(avancent + (p >= 0));
        bougees = static_cast<std::int16_t>(bougees + ((x[i] != xa[i]) | (y[i] != ya[i])));
        nid = static_cast<std::int16_t>(nid + (dehors ^ 1));
        perdues = static_cast<std::int16_t>(perdues + perdue);
        murs = static_cast<std::int16_t>(murs + mur);
        memoires = static_cast<std::int16_t>(memoires + (reste & (mur ^ 1) & (mem[i] > 1)));
    }
    std::copy(x + 1, x + n + 1, xa + 1);
    std::copy(y + 1, y + n + 1, ya + 1);
    a_venir_ = avancent;
    if (depart) return;
    mesures_.distance += bougees;
    mesures_.etats[static_cast<int>(EtatFourmi::au_nid)] += nid;
    mesures_.etats[static_cast<int>(EtatFourmi::perdue)] += perdues;
    mesures_.etats[static_cast<int>(EtatFourmi::mur)] += murs;
    mesures_.etats[static_cast<int>(EtatFourmi::memoire)] += memoires;
    mesures_.etats[static_cast<int>(EtatFourmi::cherche)] += n - nid - perdues - murs - memoires;
    mesures_.fourmis_cycles += n;
}

void SuiviExperience::commencer() {
    nourriture_depart_ = nourriture_avant_ = total_suivie;
    compter_fourmis(true);
}

Mesures SuiviExperience::mesures() const {
    Mesures m = mesures_;
    m.contacts = static_cast<std::int64_t>(contacts_avant + contacts_cycle);
    m.echanges = static_cast<std::int64_t>(echanges_avant + echanges_cycle);
    m.derniere_prise = derniere_prise_;
    return m;
}

void SuiviExperience::fin_cycle(std::int64_t cycle) {
    pas_ += a_venir_;
    compter_fourmis(false);
    const std::int64_t reste = total_suivie;
    const std::int64_t partie = nourriture_depart_ - reste;
    if (nourriture_depart_ > 0) {
        if (!moitie_ && 2 * partie >= nourriture_depart_) moitie_ = cycle;
        if (!neuf_dixiemes_ && 10 * partie >= 9 * nourriture_depart_) neuf_dixiemes_ = cycle;
        for (std::size_t i = 0; i < seuils_.size(); ++i)
            if (!atteints_[i] && 100 * partie >= seuils_[i] * nourriture_depart_) atteints_[i] = cycle;
    }
    if (reste < nourriture_avant_) {
        derniere_prise_ = cycle;
        mesures_.mangee += nourriture_avant_ - reste;
    }
    if (!mesures_.plat && cycle - derniere_prise_ >= plat_) mesures_.plat = derniere_prise_;
    nourriture_avant_ = reste;
    if (!jusqua_ || arret_) return;
    if (jusqua_->nourriture && 100 * reste <= *jusqua_->nourriture * nourriture_depart_) arret_ = Fin::peu_de_nourriture;
    else if (jusqua_->sans_prise && cycle - derniere_prise_ >= *jusqua_->sans_prise) arret_ = Fin::sans_prise;
    // The run ends here, at the end of this cycle, as at its last one.
    if (arret_) cycles_max = cycle;
}

FiguresFin figures_fin() {
    const Figures f = figures_actuelles();
    FiguresFin r;
    r.grand_bloc = f.grand_bloc;
    r.petit_bloc = f.petit_bloc;
    r.miettes = f.miettes;
    r.au_nid = f.nombre(EtatFourmi::au_nid);
    r.cherche = f.nombre(EtatFourmi::cherche);
    r.memoire = f.nombre(EtatFourmi::memoire);
    r.mur = f.nombre(EtatFourmi::mur);
    r.perdue = f.nombre(EtatFourmi::perdue);
    r.par_taches = f.par_taches;
    r.taches = f.taches;
    r.nourriture = f.nourriture;
    return r;
}

Capture::Capture() {
    std::fflush(stdout);
    std::fflush(stderr);
    fichier_ = std::tmpfile();
    if (fichier_ == nullptr) return;
    sortie_ = dup(1);
    erreurs_ = dup(2);
    dup2(fileno(fichier_), 1);
    dup2(fileno(fichier_), 2);
}

Capture::~Capture() { finir(); }

std::string Capture::finir() {
    if (fichier_ == nullptr) return {};
    std::fflush(stdout);
    std::fflush(stderr);
    if (sortie_ >= 0) dup2(sortie_, 1), close(sortie_);
    if (erreurs_ >= 0) dup2(erreurs_, 2), close(erreurs_);
    sortie_ = erreurs_ = -1;
    std::string lu;
    std::rewind(fichier_);
    char tampon[4096];
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, fichier_)) > 0;)
        if (lu.size() < 65536) lu.append(tampon, n);
    std::fclose(fichier_);
    fichier_ = nullptr;
    return lu;
}

}  // namespace fm
