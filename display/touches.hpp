#pragma once
// The keys a person uses, as the window's help and the command line's help
// list them: one list, so that the two never disagree.
#include <string_view>

namespace fm {

struct AideTouche {
    std::string_view touches;
    std::string_view effet;
};

// Keys with a character reach the colony's keyboard, as they always have.
inline constexpr AideTouche TOUCHES_COLONIE[] = {
    {"a", "step by step: each key lets one ant slot go on"},
    {"F f", "stop the run at the end of the cycle"},
    {"+ -", "faster / slower, along 1 2 5 10 ... 1000000, unpaced"},
    {"other keys", "back to running"},
};

// Keys the window keeps, and its mouse: the colony never sees them. Space is one of them
// only while the colony runs, when a key it reads changes nothing but for
// `a`, `F` and `f`; in step mode Space is a key of the colony.
inline constexpr AideTouche TOUCHES_FENETRE[] = {
    {"F1", "this help, shown or hidden"},
    {"F2", "panel beside the world: figures, plots, the ant followed"},
    {"F3", "the ants in the colours of their states, or all white"},
    {"click", "on an ant: follow it; on the ground: let it go"},
    {"Space", "pause / resume while running (in step mode: a key)"},
    {"Pause F5", "pause / resume"},
    {"F6", "leave step mode: types r twice into the colony"},
    {"F7", "back to 200 cycles a second"},
    {"F11 Alt+Enter", "fullscreen / window"},
    {"F12", "new run, asked first: n new seed, s same seed"},
    {"after the end", "n new run, s same seed, other keys quit"},
};

}  // namespace fm
