#pragma once
// The kiosk's part in a fleet: its statistics rows also go to the fleet's server, when the run
// was given the fleet's settings. A build without the fleet (the web page) starts none.
#include <memory>
#include <string>

namespace orrery {
class World;
}

namespace orrery::game {

class KioskFleet {
  public:
    virtual ~KioskFleet() = default;
    // Passes the sender's news to the log; cheap when there is none.
    virtual void AfterFrame() = 0;
};

// After the first scene is built and before it starts: the sender for the loader's statistics,
// from `--fleet FILE` or fleet.conf, or none (a refused file costs one warning).
std::unique_ptr<KioskFleet> StartKioskFleet(World& world, const std::string& fleetFile);

}  // namespace orrery::game
