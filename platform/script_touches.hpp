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

// The keyboard polls of a run of `fourmis` ants: each cycle polls once per
// ant slot, in order, so that poll p (counted from 0: p polls were made
// before it) is that of slot p % fourmis + 1 in cycle p / fourmis + 1.
struct PositionPoll {
    std::int64_t cycle;
    std::int64_t case_fourmi;
};
constexpr PositionPoll position_poll(std::uint64_t poll, std::int64_t fourmis) {
    if (fourmis <= 0) return {0, 0};
    const auto n = static_cast<std::uint64_t>(fourmis);
    return {static_cast<std::int64_t>(poll / n) + 1, static_cast<std::int64_t>(poll % n) + 1};
}
// The other way: the poll of slot `case_fourmi` in `cycle`.
constexpr std::uint64_t poll_position(std::int64_t cycle, std::int64_t case_fourmi, std::int64_t fourmis) {
    return static_cast<std::uint64_t>((cycle - 1) * fourmis + (case_fourmi - 1));
}
// The slot of the last of `polls` polls made, when it is one of the cycle
// under way once `cycles` are completed; 0 when that cycle has made none.
constexpr std::int64_t case_du_dernier_poll(std::uint64_t polls, std::int64_t cycles, std::int64_t fourmis) {
    if (polls == 0) return 0;
    const PositionPoll p = position_poll(polls - 1, fourmis);
    return p.cycle == cycles + 1 ? p.case_fourmi : 0;
}

}  // namespace fm
