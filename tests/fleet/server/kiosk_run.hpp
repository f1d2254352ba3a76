#pragma once
// A kiosk as the fleet sees it, in process: the loader's statistics in a folder of its own,
// with the fleet's sender attached before they start, and games played on them.
#include <memory>
#include <string>
#include <vector>

#include "fleet/fleet_sender.hpp"
#include "frontend/db.hpp"
#include "frontend/statistics_reader.hpp"
#include "platform/application.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/world.hpp"
#include "support/temp_folder.hpp"

namespace orrery::fleet::testing {

class KioskRun {
  public:
    // Starts the statistics; with a config, its rows also go to that server.
    void Launch(const std::optional<FleetConfig>& config) {
        world_.reset();
        Application::UseDataDir(folder.path());
        world_ = std::make_unique<World>(backend_);
        world_->CreateObject("Persistent")->AddComponent<DB>();
        sender.reset();
        if (config) {
            SenderOptions options;
            options.firstRetrySeconds = 0.05;
            sender = std::make_shared<FleetSender>(*config, File() + ".sent", options);
            AttachRowSink(*world_, sender);
        }
        world_->RunPendingStarts();
    }
    // Games of one new session, each with counts of its own.
    void Play(int games, int seed) {
        DB& db = *world_->Find("Persistent")->GetComponent<DB>();
        DB::needsSession = true;
        for (int i = 0; i < games; ++i) {
            if (DB::needsSession) db.StartSession();
            db.AddGame();
            db.AddObjects(seed % 5 + i, seed % 7 + 2 * i, seed % 3);
            if ((seed + i) % 4 == 0) db.AddBlackHole();
        }
    }
    // The sender's warnings so far (its other news is left out).
    std::vector<std::string> Warnings() {
        if (sender) {
            for (const FleetSender::Message& m : sender->TakeMessages()) {
                if (m.warning) warnings_.push_back(m.text);
            }
        }
        return warnings_;
    }
    void Stop() {
        world_.reset();
        sender.reset();
    }
    Statistics FileRows() const {
        StatisticsRead read = ReadStatistics(File());
        EXPECT_TRUE(read.statistics) << read.error;
        return read.statistics.value_or(Statistics{});
    }
    std::string File() const { return folder.path() + "/documents/OVData.db"; }

    orrery::testing::TempFolder folder;
    std::shared_ptr<FleetSender> sender;

  private:
    HeadlessBackend backend_;
    std::unique_ptr<World> world_;
    std::vector<std::string> warnings_;
};

}  // namespace orrery::fleet::testing
