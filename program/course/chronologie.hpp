#pragma once
// The timeline of a run in the window. A run is a function of its seed, its
// number of ants and the keys its keyboard received at their polls, so it
// can be shown at any cycle it has reached: from the whole state kept at a
// cycle before that one (a checkpoint, simulation/points_reprise.hpp), the
// cycles in between are run again headless with the keys received, up to
// that cycle.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"
#include "simulation/modifications.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/points_reprise.hpp"

namespace fm {

class Chronologie final : public ObservateurCycle {
public:
    Chronologie() = default;
    Chronologie(const Chronologie&) = delete;
    Chronologie& operator=(const Chronologie&) = delete;
    ~Chronologie();

    // The run has started: the first checkpoint, cycle 0; the display may
    // now ask for a cycle (services_course), unless not `ouverte` (a replay,
    // which follows its file until it is taken over: then `ouvrir`).
    void commencer(bool ouverte = true);
    void ouvrir();
    // End of a cycle: a checkpoint when it is due; the run going on from
    // a cycle it was put back at starts its branch there.
    void fin_cycle(std::int64_t cycle) override;

    // The furthest cycle the run may be put at: the cycle it has reached,
    // or, while it stands where it was put back and no key has come since,
    // the furthest cycle of the branch it was put back on.
    std::int64_t horizon() const;
    // The run put at the end of cycle `cycle` (0 ... horizon()), exactly as a
    // run of the same seed, ants and keys stopped there stands; the keys
    // received are those of the branch up to there, and so are the edits asked
    // (those of that cycle still to act); the run's own edits stay.
    void aller(std::int64_t cycle);

    std::size_t points() const { return points_.nombre(); }
    std::int64_t periode() const { return points_.periode(); }
    // What the checkpoints hold, in bytes.
    std::size_t octets() const;

private:
    bool tenue() const;

    PointsReprise points_;
    // The branch the run was put back on: its keys, its edits (those asked
    // during it among them), its figures, and how far it went.
    std::vector<ToucheRecue> branche_;
    std::vector<Modification> modifications_branche_;
    std::vector<Figures> releves_branche_;
    std::int64_t horizon_ = 0;
    // Where the run was put back, while it stands there: -1 once it goes on.
    std::int64_t arrivee_ = -1;
    std::size_t touches_arrivee_ = 0;
    std::uint64_t polls_arrivee_ = 0;
    std::uint64_t demandees_arrivee_ = 0;
    bool en_route_ = false;  // running the cycles again up to where it is going
};

}  // namespace fm
