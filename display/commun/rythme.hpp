#pragma once
// The times of the window and of the page, which behave alike.
#include <chrono>

namespace fm {

// The PC's text cursor: 16 frames on, 16 off at 60 Hz.
constexpr auto CLIGNOTEMENT = std::chrono::milliseconds(267);

// How long the number taken stays on the text screen before the world.
constexpr auto TENUE_ECHO = std::chrono::milliseconds(1000);
// The hold the window keeps: TENUE_ECHO, unless the program was started with
// FOURMILIERE_HOLD_MS, the window tests' knob that shortens it (their runs
// would otherwise wait a second each before the world).
inline std::chrono::milliseconds tenue_echo = TENUE_ECHO;

// In step mode, keys pressed within this time of the one that ends a wait
// count as pressed together: the next poll finds them waiting, which is how
// step mode is left.
constexpr auto ACCORD = std::chrono::milliseconds(50);

}  // namespace fm
