#pragma once
// A key of a key script: what the command line, a replay file and the
// headless displays share, under all of them.
#include <cstdint>

namespace fm {

// Key `touche` starts waiting just before the keyboard poll of ant slot
// `case_fourmi` in cycle `cycle` (both from 1).
struct ToucheScript {
    std::int64_t cycle;
    std::int64_t case_fourmi;
    char touche;

    bool operator==(const ToucheScript&) const = default;
};

}  // namespace fm
