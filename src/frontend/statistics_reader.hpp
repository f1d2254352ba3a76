#pragma once
// Reads the statistics database back, for the people who run a kiosk. The file is opened
// read-only: reading never changes it, nor creates one that is missing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulation/statistics_rows.hpp"

namespace orrery {

struct Statistics {
    std::vector<SessionRow> sessions;  // by id
    std::vector<GameRow> games;        // by id
};

struct StatisticsRead {
    std::optional<Statistics> statistics;
    std::string error;  // why the file could not be read, when statistics is empty
};

// Seconds since 1970 in UTC: rows from `from` on and before `before`; none is open-ended.
struct TimeRange {
    std::optional<std::int64_t> from, before;
};

// Sessions are kept by their start, games by theirs; with a range, rows without a time go.
StatisticsRead ReadStatistics(const std::string& path, const TimeRange& range = {});

}  // namespace orrery
