#pragma once
// The outputs made of the figures kept during a run: the statistics file and
// the plot.
#include <cstdio>
#include <string>

#include "platform/figures.hpp"
#include "simulation/observateurs.hpp"

namespace fm {

// The statistics file: the header, then every row kept so far.
bool ecrire_releves(std::FILE* f);

// A statistics file on the standard output, for one run: the header, then
// each row as it is kept, at the end of its cycle. Heard after the figures.
class DiffusionReleves final : public ObservateurCycle {
public:
    void fin_cycle(std::int64_t cycle) override;
    // The rows kept since the last cycle (the run's last one); false once a
    // write has failed.
    bool finir();

private:
    std::size_t diffuses_ = 0;
    bool entete_ = false;
    bool ok_ = true;
};

// The plot's gnuplot script for the rows `lignes` (header first), drawn to
// `chemin` (its name chooses the terminal); see tracer_releves.
std::string script_releves(int fourmis, unsigned int graine, const std::string& lignes, bool papier,
                           const std::string& chemin, const Figures* depart);

// The rows kept so far drawn by gnuplot as a PNG written to `chemin`: food
// left per source, ants by state. On failure `erreur` says why.
// `papier`: the print style, white (--style paper); a .svg or .pdf name, a vector file.
// `depart`: the figures at the start, when the food is drawn as a percent of
// each source's (--plot-food-share).
bool tracer_releves(const std::string& chemin, int fourmis, unsigned int graine, std::string& erreur,
                    bool papier = false, const Figures* depart = nullptr);

}  // namespace fm
