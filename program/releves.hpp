#pragma once
// The outputs made of the figures kept during a run: the statistics file and
// the plot.
#include <cstdio>
#include <string>

#include "platform/figures.hpp"

namespace fm {

// The statistics file: the header, then every row kept so far.
bool ecrire_releves(std::FILE* f);

// Given to the simulation for a statistics file on the standard output: each
// row goes out as it is kept, the header before the first. False, from then
// on, once a write has failed.
void diffuser_releve(const Figures& f);
bool diffusion_reussie();

// The rows kept so far drawn by gnuplot as a PNG written to `chemin`: food
// left per source, ants by state. On failure `erreur` says why.
bool tracer_releves(const std::string& chemin, int fourmis, unsigned int graine,
                    std::string& erreur);

}  // namespace fm
