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
    {"other keys", "back to running (step by step: one slot goes on)"},
};

// Keys the window keeps, and its mouse: the colony never sees them, but for
// the keys that F6, F8 and F9 type into it. Space is one of them only while
// the colony runs, when a key it reads changes nothing but for `a`, `F` and
// `f`; in step mode Space is a key of the colony.
inline constexpr AideTouche TOUCHES_FENETRE[] = {
    {"F1 F4", "this help; the status line (and the end's box)"},
    {"F2 F3", "the panel; the ants in the colours of their states"},
    {"Space F5 Pause", "pause / resume (Space: running only; Del: drop keys)"},
    {"F6", "leave step mode: types r twice into the colony"},
    {"F7", "back to 200 cycles a second"},
    {"F8 F9", "one ant slot / one whole cycle (they type a into the colony)"},
    {"F10", "parameters, ants, seed, brush: Up Down Left Right 0-9"},
    {"Left Right", "back / forward a cycle: the run shown as it was"},
    {"PgUp PgDn", "back / forward 100 cycles; with Shift, 1000"},
    {"Home End Ctrl+G", "cycle 0 / the last one run / a cycle typed"},
    {"Ctrl+D Ctrl+H", "lines to the destinations / where ants walked"},
    {"Ctrl+T", "fading tracks of the ants"},
    {"Ctrl+S Ctrl+R", "the world (Shift: all shown) as PNG / the run as replay"},
    {"Ctrl+M", "a movie, started or ended (in the current folder)"},
    {"F11 Alt+Enter", "fullscreen / window"},
    {"F12", "new run, asked first: n new seed, s same seed"},
    {"click", "an ant: follow it; the bar under the wall: go there"},
    {"after the end", "n new run, s same seed, q or Escape quit"},
};

// In a replay, the help's last line of the window's keys: how to make it a
// run of one's own.
inline constexpr AideTouche TOUCHE_REPRISE = {"a replay paused", "a key, a change or a paint takes it over"};

}  // namespace fm
