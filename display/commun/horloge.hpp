#pragma once
// The clock the displays pace themselves by: steady, so that changing the time of
// day never makes a run jump or stall.
#include <chrono>

namespace fm {

using Horloge = std::chrono::steady_clock;
using Instant = Horloge::time_point;

}  // namespace fm
