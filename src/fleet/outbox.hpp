#pragma once
// The rows waiting for the server, shared by the main thread (which puts them in) and the
// sending thread (which takes them out in batches). Each row is kept once, in its latest form.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fleet/fleet_schema.hpp"
#include "fleet/fleet_sender.hpp"
#include "simulation/statistics_rows.hpp"

namespace orrery::fleet {

struct Outbox {
    std::mutex mutex;
    std::condition_variable wake;  // rows came, or the sender is to stop
    std::condition_variable sent;  // the outbox emptied, or the sending thread ended
    std::map<std::int64_t, Versioned<SessionRow>> sessions;
    std::map<std::int64_t, Versioned<GameRow>> games;
    std::size_t capacity = 0;
    bool backlogOpen = true;  // the file's rows are still being handed over: no bound
    bool inFlight = false;
    bool stopping = false;
    bool finished = false;  // the sending thread has closed its connection and returned
    // The lowest id of a row left out for want of room, per table.
    std::optional<std::int64_t> droppedSession, droppedGame;
    std::size_t dropped = 0;
    // The highest ids the server has confirmed, per table.
    std::int64_t newestSession = 0, newestGame = 0;
    std::vector<FleetSender::Message> messages;
    std::atomic<bool> hasMessages{false};

    // Main thread: keeps the row, or leaves it out when the outbox is full.
    template <typename Row>
    void Put(std::map<std::int64_t, Versioned<Row>>& rows, std::optional<std::int64_t>& droppedFrom,
             const Versioned<Row>& row);
    // Sending thread: the oldest rows, at most `limit`, now in flight.
    Batch Take(std::size_t limit);
    // Sending thread: the batch is on the server (or, with `sent` false, it is not).
    void Settle(const Batch& batch, bool sent);
    // Sending thread: the batch is settled and what was sent is kept; a wait for the outbox to
    // empty may end.
    void Done();
    // Where the rows begin that must go again after a restart, given the last such marks.
    RowsFrom Marks(RowsFrom last) const;
    void Say(bool warning, std::string text);
};

template <typename Row>
void Outbox::Put(std::map<std::int64_t, Versioned<Row>>& rows,
                 std::optional<std::int64_t>& droppedFrom, const Versioned<Row>& row) {
    std::int64_t id = row.row.id;
    {
        std::lock_guard lock(mutex);
        auto found = rows.find(id);
        if (found != rows.end()) {
            found->second = row;
        } else if (backlogOpen || sessions.size() + games.size() < capacity) {
            rows.emplace(id, row);
        } else {
            droppedFrom = droppedFrom ? std::min(*droppedFrom, id) : id;
            ++dropped;
            return;
        }
    }
    wake.notify_one();
}

}  // namespace orrery::fleet
