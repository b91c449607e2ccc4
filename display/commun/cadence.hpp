#pragma once
// The pace of the cycle loop, reckoned from the instants a display reads on
// its clock: when each cycle is due, and how often the clock is read when
// the loop runs unpaced. No SDL, no browser and no clock here: the window
// and the page read the time, and wait on their events until the instant
// this gives.
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "display/commun/horloge.hpp"

namespace fm {

// A pace that has fallen this far behind starts again from now, instead of
// running the missed cycles in a burst.
constexpr auto RETARD_MAX = std::chrono::milliseconds(100);

// A cycle due sooner than this is run at once: no sleep is that precise.
constexpr auto ATTENTE_MIN = std::chrono::microseconds(500);

// Unpaced, the clock is read every few cycles, so that it is read about once
// a millisecond however long a cycle takes: more cycles between readings
// when less than PAS_COURT has passed, fewer when more than PAS_LONG has.
constexpr auto PAS_COURT = std::chrono::milliseconds(1);
constexpr auto PAS_LONG = std::chrono::milliseconds(4);
constexpr std::int64_t PAS_HORLOGE_MAX = 1 << 20;

class Cadence {
public:
    // `vitesse`: cycles a second, 0 for as fast as they compute.
    explicit Cadence(int vitesse) : vitesse_(vitesse) {}

    int vitesse() const { return vitesse_; }

    // At the end of a cycle: whether the clock is to be read this time.
    // Paced, it always is; unpaced, once in a few cycles.
    bool horloge_a_lire() { return --avant_horloge_ <= 0; }

    // The clock read `t` at the end of cycle `cycle` (from 1): the instant
    // the next cycle is due, when the loop has to wait for it. The first
    // reading starts the pace.
    std::optional<Instant> fin_cycle(std::int64_t cycle, Instant t);

    // The cycles a second actually run since the pace last started, `cycle`
    // cycles completed at `t`; 0 while none is known.
    double mesuree(std::int64_t cycle, Instant t) const;

    // Key `touche` at `t`, `cycle` cycles completed (`+` doubles the pace,
    // `-` halves it, see vitesse_apres): true when the pace has changed; it
    // then starts from there.
    bool changer(char touche, std::int64_t cycle, Instant t);

    // The pace set to `vitesse` (F7: back to the default); as changer.
    bool regler(int vitesse, std::int64_t cycle, Instant t);

    // The pace reached, for the title: `cycle` cycles completed at `t`, noted
    // at every picture; atteinte gives the cycles a second over the last
    // second of notes, nothing until half a second is known. oublier drops
    // the notes (after a pause, a wait, a change of pace).
    void noter(std::int64_t cycle, Instant t);
    std::optional<double> atteinte() const;
    void oublier() { notes_.clear(); }

    // After a wait for a key: the pace starts again from `t`, not from
    // before the wait.
    void repartir(std::int64_t cycle, Instant t) {
        depart_ = t;
        cycle_depart_ = cycle;
    }

private:
    int vitesse_;
    bool en_course_ = false;
    // Cycle `cycle_depart_` ended at `depart_`; cycle n is due
    // (n - cycle_depart_) / vitesse_ seconds later.
    Instant depart_{};
    std::int64_t cycle_depart_ = 0;
    // Unpaced, the clock is read every pas_horloge_ cycles; avant_horloge_
    // counts down to the next reading.
    std::int64_t avant_horloge_ = 1;
    std::int64_t pas_horloge_ = 1;
    Instant dernier_controle_{};
    // (instant, cycles completed) over a little more than the last second.
    std::deque<std::pair<Instant, std::int64_t>> notes_;
};

}  // namespace fm
