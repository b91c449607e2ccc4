#pragma once
// What a run of an experiment keeps as it goes: the ant steps, the cycles at
// which half and nine tenths of the food were gone; the figures at its end;
// and the messages it printed, which make the message of a failed run.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "program/plan/experience_ligne.hpp"
#include "simulation/observateurs.hpp"

namespace fm {

// Follows the run at the end of each cycle, among its observers. It only
// reads the tables and a count the platform keeps: the run is the same with
// it as without.
// With a stop condition (--until), it ends the run at the end of the cycle
// where the condition holds, as --cycles would have there.
class SuiviExperience final : public ObservateurCycle {
public:
    // `seuils`: percents of the start food whose cycles are kept besides the
    // half and the nine tenths.
    // `plat`: the cycles without food taken after which the food-left curve
    // is flat (--flat).
    explicit SuiviExperience(std::vector<std::int64_t> seuils = {}, std::optional<Jusqua> jusqua = {},
                             std::int64_t plat = PLAT_DEFAUT);
    // Start-up is done: the food as the scene left it, the ants about to step.
    void commencer();
    void fin_cycle(std::int64_t cycle) override;

    std::int64_t pas() const { return pas_; }
    std::optional<std::int64_t> moitie() const { return moitie_; }
    std::optional<std::int64_t> neuf_dixiemes() const { return neuf_dixiemes_; }
    std::int64_t nourriture_depart() const { return nourriture_depart_; }
    const std::vector<std::optional<std::int64_t>>& atteints() const { return atteints_; }
    // The run's measures so far (the contacts' totals read at the end).
    Mesures mesures() const;
    // What ended the run, when its condition did.
    std::optional<Fin> arret() const { return arret_; }

private:
    std::vector<std::int64_t> seuils_;
    std::optional<Jusqua> jusqua_;
    std::int64_t nourriture_depart_ = 0;
    std::int64_t pas_ = 0;
    std::int64_t a_venir_ = 0;  // the ants that step in the coming cycle
    std::optional<std::int64_t> moitie_, neuf_dixiemes_;
    std::vector<std::optional<std::int64_t>> atteints_;
    std::int64_t nourriture_avant_ = 0;  // at the end of the cycle before
    std::int64_t derniere_prise_ = 0;    // the last cycle that took food (0: none yet)
    std::optional<Fin> arret_;
    std::int64_t plat_ = PLAT_DEFAUT;
    Mesures mesures_;
    // The ants' places at the end of the cycle before, to count the moves.
    std::vector<std::int16_t> x_avant_, y_avant_;
    void compter_fourmis(bool depart);
};

// The figures of the world as it stands.
FiguresFin figures_fin();

// Standard output and standard error sent to a private file for as long as
// it lives, or until `finir`, which gives back what was written there.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::string finir();

private:
    std::FILE* fichier_ = nullptr;
    int sortie_ = -1, erreurs_ = -1;
};

}  // namespace fm
