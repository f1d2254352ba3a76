#include "platform/clock.hpp"

#include <chrono>
#include <ctime>

namespace orrery {

double Clock::UtcSeconds() {
    if (utcSource) return utcSource();
    std::chrono::duration<double> sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return sinceEpoch.count();
}

LocalTime Clock::Local() {
    if (localSource) return localSource();
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!localtime_r(&now, &parts)) return LocalTime{};
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

}  // namespace orrery
