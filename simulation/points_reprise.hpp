#pragma once
// The checkpoints of a run's timeline: the whole state kept at cycles of the
// run (sauvegarde.hpp), from which the run can be put back and run on to any
// cycle it has reached. They are taken every `periode()` cycles as the run
// goes, at most POINTS_MAX of them: when they are that many, one in two goes
// and the period doubles, so that a jump anywhere runs again fewer cycles
// than the period.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulation/sauvegarde.hpp"

namespace fm {

constexpr std::size_t POINTS_MAX = 512;
constexpr std::int64_t PERIODE_POINTS = 128;

struct PointReprise {
    std::int64_t cycle;
    std::size_t touches;  // keys received by then (touches_recues)
    EtatCourse etat;
};

class PointsReprise {
public:
    // None, the period back at its start.
    void vider();
    // Whether the end of `cycle` is due for a checkpoint.
    bool du(std::int64_t cycle) const { return cycle % periode_ == 0; }
    // The state as it stands at the end of `cycle`, kept (once a cycle):
    // the points of the doubled period stay when they are too many.
    void garder(std::int64_t cycle);
    // The checkpoint to start from to reach the end of `cycle`: the last one
    // at or before it. There must be one (cycle 0's is always kept).
    const PointReprise& depart(std::int64_t cycle) const;
    // The checkpoints after `cycle` let go: the run goes another way from there.
    void oublier_apres(std::int64_t cycle);

    std::size_t nombre() const { return points_.size(); }
    std::int64_t periode() const { return periode_; }
    // What they hold, in bytes.
    std::size_t octets() const;

private:
    std::vector<PointReprise> points_;  // by cycle
    std::int64_t periode_ = PERIODE_POINTS;
};

}  // namespace fm
