/*
 * Measures a run as it goes and captures what it prints. SuiviExperience reads the shared food
 * count and ant counters: commencer() must come once before the first cycle, then fin_cycle()
 * after each, and it ends the run by lowering cycles_max. Capture swaps the process's output
 * descriptors for a temporary file and puts them back in finir().
 */
#include "program/experience_suivi.hpp"

#include <unistd.h>

#include <utility>

#include "platform/couleurs.hpp"
#include "colony/etat.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

// Ants that step in the coming cycle: within a cycle an ant's counter
// changes only at its own slot, and an ant steps there when it is 0 or more
// before it (the counter never wraps).
std::int64_t ants_qui_avancent() {
    std::int64_t n = 0;
    if (pas_fourmi != nullptr)
        for (int i = 1; i <= nb_fourmi; ++i) n += pas_fourmi[i] >= 0;
    return n;
}

}  // namespace

// atteints_ takes its size from the member, the parameter being moved from by then; seuils_ must
// stay declared before it.
SuiviExperience::SuiviExperience(std::vector<std::int64_t> seuils, std::optional<Jusqua> jusqua)
    : seuils_(std::move(seuils)), jusqua_(jusqua), atteints_(seuils_.size()) {}

void SuiviExperience::commencer() {
    nourriture_depart_ = nourriture_avant_ = total_suivie;
    a_venir_ = ants_qui_avancent();
}

void SuiviExperience::fin_cycle(std::int64_t cycle) {
    // The count made at the end of the cycle before belongs to the cycle just ended, so it is
    // added before being renewed.
    pas_ += a_venir_;
    a_venir_ = ants_qui_avancent();
    const std::int64_t reste = total_suivie;
    const std::int64_t partie = nourriture_depart_ - reste;
    // With no food at the start, 0 >= 0 would mark each share as reached at once.
    if (nourriture_depart_ > 0) {
        // Whole-number products avoid rounding: of 15 pixels, half is gone at 8, since 16 >= 15.
        if (!moitie_ && 2 * partie >= nourriture_depart_) moitie_ = cycle;
        if (!neuf_dixiemes_ && 10 * partie >= 9 * nourriture_depart_) neuf_dixiemes_ = cycle;
        for (std::size_t i = 0; i < seuils_.size(); ++i)
            if (!atteints_[i] && 100 * partie >= seuils_[i] * nourriture_depart_) atteints_[i] = cycle;
    }
    if (reste < nourriture_avant_) derniere_prise_ = cycle;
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
    return r;
}

Capture::Capture() {
    // Text still in the buffers belongs to the real output and must leave before the switch.
    std::fflush(stdout);
    std::fflush(stderr);
    fichier_ = std::tmpfile();
    if (fichier_ == nullptr) return;
    sortie_ = dup(1);
    erreurs_ = dup(2);
    // Both descriptors share one file position, so the two outputs follow each other without
    // overwriting.
    dup2(fileno(fichier_), 1);
    dup2(fileno(fichier_), 2);
}

Capture::~Capture() { finir(); }

std::string Capture::finir() {
    // A second call, such as the destructor's, finds no file and does nothing.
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
