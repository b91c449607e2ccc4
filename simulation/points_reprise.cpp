/*
 * Keeps saved states of the run sorted by cycle, at most one per cycle, and thins them by doubling
 * the period once there are more than POINTS_MAX.
 */
#include "simulation/points_reprise.hpp"

#include <algorithm>

#include "platform/plateforme.hpp"

namespace fm {

void PointsReprise::vider() {
    points_.clear();
    periode_ = PERIODE_POINTS;
}

void PointsReprise::garder(std::int64_t cycle) {
    const auto ici = std::lower_bound(points_.begin(), points_.end(), cycle,
                                      [](const PointReprise& p, std::int64_t c) { return p.cycle < c; });
    if (ici != points_.end() && ici->cycle == cycle) return;
    points_.insert(ici, PointReprise{cycle, touches_recues.size(), prendre_etat()});
    if (points_.size() <= POINTS_MAX) return;
    // Full: the points of the doubled period stay (cycle 0 among them).
    periode_ *= 2;
    // If the period goes from 100 to 200, the points at 200 and 400 stay while 100 and 300 go.
    std::erase_if(points_, [&](const PointReprise& p) { return p.cycle % periode_ != 0; });
}

// Gives the latest point at or before `cycle`. One must exist: otherwise the step back would go
// before the first element.
const PointReprise& PointsReprise::depart(std::int64_t cycle) const {
    return *(std::upper_bound(points_.begin(), points_.end(), cycle,
                              [](std::int64_t c, const PointReprise& q) { return c < q.cycle; }) -
             1);
}

void PointsReprise::oublier_apres(std::int64_t cycle) {
    std::erase_if(points_, [&](const PointReprise& p) { return p.cycle > cycle; });
}

std::size_t PointsReprise::octets() const {
    std::size_t n = 0;
    for (const PointReprise& p : points_) n += p.etat.octets();
    return n;
}

}  // namespace fm
