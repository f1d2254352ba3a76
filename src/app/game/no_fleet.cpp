// A build without the fleet's server library: statistics stay where the build keeps them.
#include "app/game/kiosk_fleet.hpp"

namespace orrery::game {

std::unique_ptr<KioskFleet> StartKioskFleet(World&, const std::string&) {
    return nullptr;
}

}  // namespace orrery::game
