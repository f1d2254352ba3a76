#include "platform/clock.hpp"

#include <chrono>

namespace orrery {

double Clock::UtcSeconds() {
    if (utcSource) return utcSource();
    std::chrono::duration<double> sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return sinceEpoch.count();
}

}  // namespace orrery
