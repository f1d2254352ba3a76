#pragma once
// Sends a kiosk's statistics rows to the fleet's server on a thread of its own. The main thread
// only puts rows into a bounded outbox and never waits on the network: a slow, hung or missing
// server costs a frame nothing. Rows are upserted by (kiosk, local database, table, local id)
// with their latest values, so a retry or a restart never counts one twice; what has reached
// the server is kept in a small file beside the database, so a crash loses none. On quit the
// thread is left behind: the local file is the truth, and the next start catches up.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fleet/fleet_config.hpp"
#include "simulation/statistics_rows.hpp"

namespace orrery::fleet {

struct SenderOptions {
    // Rows of play kept for the server at most; one more is left to the next start's catch-up.
    std::size_t capacity = 10000;
    std::size_t batchRows = 500;  // rows per statement
    double firstRetrySeconds = 1;
    double lastRetrySeconds = 60;  // the wait between tries doubles up to this
};

struct Outbox;

class FleetSender : public StatisticsRowSink {
  public:
    // statePath: the file beside the database that remembers what was sent.
    FleetSender(FleetConfig config, std::string statePath, SenderOptions options = {});
    FleetSender(const FleetSender&) = delete;
    ~FleetSender() override;

    RowsFrom Attach(const std::string& databaseId) override;
    void HandedOver() override;
    void SessionWritten(const SessionRow& row) override;
    void GameWritten(const GameRow& row) override;

    // Lines for the log since the last call ("fleet: ..."), warnings first-class.
    struct Message {
        bool warning;
        std::string text;
    };
    std::vector<Message> TakeMessages();
    // Waits until every row handed over is on the server, or the time is up; true when sent.
    bool WaitSent(double seconds);
    std::size_t Waiting() const;
    // Tells the thread to end and waits up to `seconds` for it to close its connection; true
    // when it did. A program that goes on to exit while the thread is busy must end without
    // tearing down the libraries the thread uses.
    bool Stop(double seconds);
    // Rows of play left out because the outbox was full.
    std::size_t Dropped() const;

  private:
    FleetConfig config_;
    std::string statePath_;
    SenderOptions options_;
    std::shared_ptr<Outbox> outbox_;
    bool started_ = false;
    // The version of the next row handed over: this run's number above, a count below.
    std::int64_t nextVersion_ = 0;
};

// The settings of `--fleet FILE`, or of fleet.conf in the persistent-data folder when no file
// is named; none without either, or with one line in `error` when the file is refused.
std::optional<FleetConfig> ChooseFleetConfig(const std::string& named, std::string& error);

}  // namespace orrery::fleet
