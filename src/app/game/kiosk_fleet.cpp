/*
 * Decides at start-up whether this run's statistics rows also go to a fleet sender, and after each
 * frame empties that sender's queue of messages into the log. StartKioskFleet returns null both
 * when no fleet is configured and when one cannot be used, so a caller has to test the pointer.
 */
#include "app/game/kiosk_fleet.hpp"

#include "fleet/fleet_sender.hpp"
#include "frontend/db.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace orrery::game {

namespace {

class SendingFleet : public KioskFleet {
  public:
    explicit SendingFleet(std::shared_ptr<fleet::FleetSender> sender)
        : sender_(std::move(sender)) {}
    void AfterFrame() override {
        for (const fleet::FleetSender::Message& message : sender_->TakeMessages()) {
            message.warning ? Log::Warning(message.text) : Log::Info(message.text);
        }
    }

  private:
    // Shared, because AttachRowSink is handed the same sender for the world's rows.
    std::shared_ptr<fleet::FleetSender> sender_;
};

}  // namespace

std::unique_ptr<KioskFleet> StartKioskFleet(World& world, const std::string& fleetFile) {
    std::string error;
    std::optional<fleet::FleetConfig> config = fleet::ChooseFleetConfig(fleetFile, error);
    if (!config) {
        // An empty error means there was simply no fleet to join, which passes silently.
        if (!error.empty()) Log::Warning("fleet: statistics kept on this kiosk only: " + error);
        return nullptr;
    }
    auto sender = std::make_shared<fleet::FleetSender>(*config, DB::FilePath() + ".sent");
    if (!AttachRowSink(world, sender)) {
        Log::Warning("fleet: statistics not sent: the first scene keeps no statistics");
        return nullptr;
    }
    return std::make_unique<SendingFleet>(sender);
}

}  // namespace orrery::game
