#pragma once
// The wall clock, in UTC and in the machine's local time. Tests and the lab can put other
// sources in their place, so that times written to files and file names are reproducible.
#include <functional>

namespace orrery {

// A local calendar time: month 1 to 12, day 1 to 31, hour 0 to 23.
struct LocalTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct Clock {
    // Seconds since 1970-01-01 00:00:00 UTC, with the fraction.
    static double UtcSeconds();
    static inline std::function<double()> utcSource;

    // The date and time now in the machine's time zone.
    static LocalTime Local();
    static inline std::function<LocalTime()> localSource;
};

}  // namespace orrery
