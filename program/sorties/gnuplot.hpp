#pragma once
// Pictures drawn by gnuplot, for the plot of a run and of an experiment.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/figures.hpp"

namespace fm {

// The plots of the program look as the window does: black, grey axes and
// text, each series in its colour of the palette (platform/figures.hpp).
// The script's lines that set that look, for a terminal already set.
std::string allure_gnuplot();
// A colour code as gnuplot names it: rgb '#AA5500'.
std::string couleur_gnuplot(std::uint8_t code);
// "with lines lw 2 lc rgb '#AA5500' title 'big block'": a series drawn.
std::string serie_gnuplot(const SerieTrace& s, const char* style = "lines lw 2");

// The print style (--style paper): white ground, black text, each series'
// colour of the palette as the nearest of Okabe and Ito's, which readers
// who see colours otherwise tell apart.
std::string allure_gnuplot_papier();
std::string couleur_papier(std::uint8_t code);
std::string serie_papier(const SerieTrace& s, const char* style = "lines lw 2");

// Writes `fichiers` (name, content) and the script `trace.gp` into a private
// temporary folder, runs gnuplot there on the script (no shell: nothing the
// user typed reaches its command line, and the script names only the files of
// that folder), then writes the picture it left as `image` to `chemin`
// through the program's safe write path. The folder is removed afterwards.
// gnuplot runs in a process group of its own, for at most the seconds of
// FOURMILIERE_GNUPLOT_TIMEOUT (120 by default), and no longer than the first
// SIGINT, SIGTERM or SIGHUP that comes meanwhile (which is then noted in
// signal_recu, as the run's handler notes it): past either it is killed.
// On failure, false, and `erreur` says why, in one line.
bool tracer_gnuplot(const std::string& chemin, const std::vector<std::pair<std::string, std::string>>& fichiers,
                    const std::string& script, const std::string& image, std::string& erreur);

// Whether gnuplot is a program the PATH leads to, as the plot would start it.
bool gnuplot_installe();

// Kills gnuplot if it runs and removes its folder: for a signal handler
// that ends the program at once.
void abandonner_gnuplot();

}  // namespace fm
