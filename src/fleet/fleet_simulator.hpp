#pragma once
// A fleet's load made up: N kiosks' D days of sessions, sent to the server concurrently by the
// same upsert the kiosks use, to measure what the server and the reader take.
#include <cstdint>
#include <string>

#include "fleet/fleet_config.hpp"

namespace orrery::fleet {

struct SimulateOptions {
    int kiosks = 10;
    int days = 30;
    int sessionsPerDay = 20;
    int gamesPerSession = 2;
    int connections = 16;  // kiosks sent at once
    // The last simulated day ends here (seconds since 1970, UTC): 2027-01-01 00:00:00.
    std::int64_t end = 1798761600;
};

struct SimulateReport {
    long long sessions = 0, games = 0;
    double seconds = 0;
    std::string error;  // one line when the load did not go in whole
};

// Kiosks are named "sim-0001" on, each with a database id of its own that stays the same from
// one run to the next, so a second run replaces the first's rows instead of adding to them.
SimulateReport Simulate(const FleetConfig& server, const SimulateOptions& options);

}  // namespace orrery::fleet
