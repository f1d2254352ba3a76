#pragma once
// Reads the statistics database back, for the people who run a kiosk. The file is opened
// read-only: reading never changes it, nor creates one that is missing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orrery {

using StatValue = std::optional<std::int64_t>;  // none for NULL

struct SessionRow {
    std::int64_t id = 0;
    StatValue timein, timeout, games;
};

struct GameRow {
    std::int64_t id = 0;
    StatValue sessionId, time, starsAdded, objectsAdded, cometsAdded, blackHoles;
};

struct Statistics {
    std::vector<SessionRow> sessions;  // by id
    std::vector<GameRow> games;        // by id
};

struct StatisticsRead {
    std::optional<Statistics> statistics;
    std::string error;  // why the file could not be read, when statistics is empty
};

StatisticsRead ReadStatistics(const std::string& path);

}  // namespace orrery
