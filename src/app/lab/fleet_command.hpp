#pragma once
// The lab's side of a fleet of kiosks: `fleet init URL` makes the server's tables, `fleet
// simulate` loads a made-up fleet, `play --fleet FILE` sends a scripted kiosk's statistics,
// and `stats --db URL` reads the server. A lab built without the fleet's library (the web
// build) refuses them in one line.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "simulation/statistics_rows.hpp"

namespace orrery::lab {

// args are the words after "fleet".
int FleetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A play script run with its statistics sent to the server of the fleet settings file; the
// command then waits up to `waitSeconds` for the rows to arrive (a kiosk would go on running),
// and says on err what it could not send.
int PlayWithFleet(const std::string& script, const std::string& fleetFile, double waitSeconds,
                  std::ostream& out, std::ostream& err);

struct ServerKiosk {
    std::string name;
    std::int64_t sessions = 0, games = 0;
    std::int64_t stars = 0, objects = 0, comets = 0, blackHoles = 0;
    StatValue lastGame;
    std::string error;  // a sum too large to hold; the kiosk is not read
};

struct ServerRead {
    std::vector<ServerKiosk> kiosks;
    std::string error;  // the server could not be read at all
};

// Whether a --db names the fleet's server: a postgresql:// or postgres:// URI.
bool IsServerAddress(const std::string& db);
ServerRead ReadServerKiosks(const std::string& address, std::optional<std::int64_t> from,
                            std::optional<std::int64_t> before);

}  // namespace orrery::lab
