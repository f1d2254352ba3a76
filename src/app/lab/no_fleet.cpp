// A lab built without the fleet's server library (the web build): the fleet's commands are
// refused in one line, and no --db names a server.
#include <ostream>

#include "app/lab/fleet_command.hpp"

namespace orrery::lab {

namespace {
constexpr const char* kNoFleet = "this build of the lab has no fleet (built without libpq)";
}

int FleetCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "orrery-lab fleet: " << kNoFleet << '\n';
    return 2;
}

int PlayWithFleet(const std::string&, const std::string&, double, std::ostream&,
                  std::ostream& err) {
    err << "orrery-lab play: " << kNoFleet << '\n';
    return 2;
}

bool IsServerAddress(const std::string&) {
    return false;
}

ServerRead ReadServerKiosks(const std::string&, std::optional<std::int64_t>,
                            std::optional<std::int64_t>) {
    return {{}, kNoFleet};
}

}  // namespace orrery::lab
