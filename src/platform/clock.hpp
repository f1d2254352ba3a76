#pragma once
// The wall clock in UTC. Tests and the lab can put another source in its place, so that times
// written to files are reproducible.
#include <functional>

namespace orrery {

struct Clock {
    // Seconds since 1970-01-01 00:00:00 UTC, with the fraction.
    static double UtcSeconds();
    static inline std::function<double()> utcSource;
};

}  // namespace orrery
