#include "fleet/fleet_sender.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#include "fleet/fleet_schema.hpp"
#include "fleet/outbox.hpp"
#include "fleet/send_state.hpp"
#include "fleet/server_connection.hpp"

namespace orrery::fleet {

namespace {

// A run's rows are counted in the low bits of their versions (no run hands over 2^30 rows);
// the run's number above them fits 33 bits until the year 2242.
constexpr int kVersionBits = 30;

// The sending thread's own state; it shares only the outbox with the main thread.
class SendLoop {
  public:
    SendLoop(std::shared_ptr<Outbox> outbox, FleetConfig config, std::string statePath,
             SenderOptions options, SendState state)
        : outbox_(std::move(outbox)),
          config_(std::move(config)),
          statePath_(std::move(statePath)),
          options_(options),
          state_(std::move(state)),
          retry_(options.firstRetrySeconds) {}

    void Run() {
        while (WaitForRows()) {
            if (!server_ && !Connect()) {
                Pause();
                continue;
            }
            Batch batch = outbox_->Take(options_.batchRows);
            bool serverGone = false;
            std::string problem = UpsertRows(*server_, kioskId_, batch, &serverGone);
            outbox_->Settle(batch, problem.empty());
            if (!problem.empty()) {
                outbox_->Done();
                Trouble(serverGone ? Kind::connection : Kind::answer, problem);
                server_.reset();
                Pause();
                continue;
            }
            Recovered();
            SaveMarks();
            outbox_->Done();
        }
    }

  private:
    bool WaitForRows() {
        std::unique_lock lock(outbox_->mutex);
        outbox_->wake.wait(lock, [&] {
            return outbox_->stopping || !outbox_->sessions.empty() || !outbox_->games.empty();
        });
        return !outbox_->stopping;
    }

    // Waits before the next try, longer after each failure; a stop cuts it short.
    void Pause() {
        std::unique_lock lock(outbox_->mutex);
        outbox_->wake.wait_for(lock, std::chrono::duration<double>(retry_),
                               [&] { return outbox_->stopping; });
        retry_ = std::min(retry_ * 2, options_.lastRetrySeconds);
    }

    bool Connect() {
        std::string error;
        std::unique_ptr<ServerConnection> server = ServerConnection::Open(config_, error);
        if (!server) {
            Trouble(Kind::connection, error);
            return false;
        }
        error = PrepareSchema(*server, true);
        std::optional<std::int64_t> id;
        if (error.empty()) id = KioskId(*server, config_.kiosk, state_.databaseId, error);
        if (!error.empty()) {
            Trouble(server->Healthy() ? Kind::answer : Kind::connection, error);
            return false;
        }
        kioskId_ = *id;
        server_ = std::move(server);
        return true;
    }

    // No server to talk to (down, unreachable, refusing the login), a server that answers
    // what the fleet cannot use, or this kiosk's own file of what was sent.
    enum class Kind { none, connection, answer, local };

    // One warning when trouble begins or changes kind; an outage says nothing more while it
    // lasts, whatever each try meets.
    void Trouble(Kind kind, const std::string& problem) {
        if (kind == trouble_) return;
        trouble_ = kind;
        outbox_->Say(true, "fleet: statistics not sent: " + problem);
    }

    void Recovered() {
        retry_ = options_.firstRetrySeconds;
        if (!announced_ || trouble_ != Kind::none) {
            outbox_->Say(false,
                         "fleet: statistics of kiosk " + config_.kiosk + " reach " + state_.server);
        }
        announced_ = true;
        trouble_ = Kind::none;
    }

    void SaveMarks() {
        RowsFrom marks;
        {
            std::lock_guard lock(outbox_->mutex);
            marks = outbox_->Marks(state_.from);
        }
        if (marks.sessions == state_.from.sessions && marks.games == state_.from.games) return;
        SendState next = state_;
        next.from = marks;
        if (std::string error = WriteSendState(statePath_, next); !error.empty()) {
            Trouble(Kind::local, error);
            return;
        }
        state_ = next;
    }

    std::shared_ptr<Outbox> outbox_;
    FleetConfig config_;
    std::string statePath_;
    SenderOptions options_;
    SendState state_;
    double retry_;
    std::unique_ptr<ServerConnection> server_;
    std::int64_t kioskId_ = 0;
    Kind trouble_ = Kind::none;
    bool announced_ = false;
};

}  // namespace

FleetSender::FleetSender(FleetConfig config, std::string statePath, SenderOptions options)
    : config_(std::move(config)),
      statePath_(std::move(statePath)),
      options_(options),
      outbox_(std::make_shared<Outbox>()) {
    if (config_.retrySeconds > 0) options_.lastRetrySeconds = config_.retrySeconds;
    outbox_->capacity = options_.capacity;
}

// The thread may be waiting on a server that never answers: it is told to stop and left to
// end with the process, holding its own share of the outbox.
FleetSender::~FleetSender() {
    {
        std::lock_guard lock(outbox_->mutex);
        outbox_->stopping = true;
    }
    outbox_->wake.notify_all();
}

// A database opened again in the same run (after a failure) hands its rows over again, under
// the run's own versions.
RowsFrom FleetSender::Attach(const std::string& databaseId) {
    SendState now{databaseId, config_.kiosk, DescribeTarget(config_), {}};
    std::optional<SendState> saved = ReadSendState(statePath_);
    now.from = ResumeFrom(saved, now);
    {
        std::lock_guard lock(outbox_->mutex);
        outbox_->backlogOpen = true;
    }
    if (started_) return now.from;
    // The run's number is kept before any of its rows can reach the server, so that a later
    // run's rows always outrank this one's; it is at least the clock's seconds, so that a lost
    // file of what was sent does not start the count again.
    now.run = std::max<std::int64_t>((saved ? saved->run : 0) + 1, std::time(nullptr));
    if (std::string error = WriteSendState(statePath_, now); !error.empty()) {
        outbox_->Say(true, "fleet: statistics not sent: " + error);
        return now.from;
    }
    nextVersion_ = now.run << kVersionBits;
    started_ = true;
    std::thread([outbox = outbox_, config = config_, path = statePath_, options = options_, now] {
        SendLoop(outbox, config, path, options, now).Run();
        {
            std::lock_guard lock(outbox->mutex);
            outbox->finished = true;
        }
        outbox->sent.notify_all();
    }).detach();
    return now.from;
}

bool FleetSender::Stop(double seconds) {
    std::unique_lock lock(outbox_->mutex);
    outbox_->stopping = true;
    outbox_->wake.notify_all();
    return !started_ || outbox_->sent.wait_for(lock, std::chrono::duration<double>(seconds),
                                               [&] { return outbox_->finished; });
}

void FleetSender::HandedOver() {
    std::lock_guard lock(outbox_->mutex);
    outbox_->backlogOpen = false;
}

void FleetSender::SessionWritten(const SessionRow& row) {
    if (started_) outbox_->Put(outbox_->sessions, outbox_->droppedSession, {row, ++nextVersion_});
}

void FleetSender::GameWritten(const GameRow& row) {
    if (started_) outbox_->Put(outbox_->games, outbox_->droppedGame, {row, ++nextVersion_});
}

std::vector<FleetSender::Message> FleetSender::TakeMessages() {
    if (!outbox_->hasMessages) return {};
    std::lock_guard lock(outbox_->mutex);
    outbox_->hasMessages = false;
    return std::exchange(outbox_->messages, {});
}

bool FleetSender::WaitSent(double seconds) {
    std::unique_lock lock(outbox_->mutex);
    return outbox_->sent.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        return outbox_->sessions.empty() && outbox_->games.empty() && !outbox_->inFlight;
    });
}

std::size_t FleetSender::Waiting() const {
    std::lock_guard lock(outbox_->mutex);
    return outbox_->sessions.size() + outbox_->games.size();
}

std::size_t FleetSender::Dropped() const {
    std::lock_guard lock(outbox_->mutex);
    return outbox_->dropped;
}

std::optional<FleetConfig> ChooseFleetConfig(const std::string& named, std::string& error) {
    error.clear();
    std::string path = named.empty() ? StandardConfigPath() : named;
    if (path.empty()) return std::nullopt;
    if (named.empty() && ::access(path.c_str(), F_OK) != 0) return std::nullopt;
    return ReadFleetConfig(path, error);
}

}  // namespace orrery::fleet
