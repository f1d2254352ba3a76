#pragma once
// The fleet's statistics as the server holds them: each kiosk's sums, by kiosk name (a kiosk
// whose database was made anew has rows under two database ids, counted together).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fleet/fleet_config.hpp"
#include "simulation/statistics_rows.hpp"

namespace orrery::fleet {

struct KioskSums {
    std::string name;
    std::int64_t sessions = 0, games = 0;
    std::int64_t stars = 0, objects = 0, comets = 0, blackHoles = 0;
    StatValue lastGame;
    // Set when one of its sums is more than 64 bits hold (the server keeps it exactly): the
    // report refuses the kiosk rather than show a wrong number.
    std::string error;
};

struct FleetRead {
    std::vector<KioskSums> kiosks;  // by name
    std::string error;              // one line when the server could not be read
};

// Sessions by their start, games by theirs, from `from` on and before `before` (seconds since
// 1970, UTC; none is open-ended).
FleetRead ReadFleet(const FleetConfig& server, std::optional<std::int64_t> from,
                    std::optional<std::int64_t> before);

// Whether a --db names a server rather than a file: a libpq URI.
bool IsServerAddress(const std::string& db);

}  // namespace orrery::fleet
