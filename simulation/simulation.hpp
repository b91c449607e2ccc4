#pragma once
// The simulation as a whole, for the program, the tests, the benchmark and
// the fuzzing targets: connected to the platform once, and put back as at
// program start between runs.
namespace fm {

// Gives the platform what a display may ask of the run: its facts, its
// figures, an ant's row, the ant at a pixel. Called once at program start;
// until then a display is told nothing.
void brancher_simulation();

// Every state of the colony, the run's control, the figures, the observers
// and the platform (screens, keyboard, generator, display) back as at
// program start. The providers stay connected.
void reinitialiser_simulation();

}  // namespace fm
