#include "fleet/outbox.hpp"

#include <algorithm>

namespace orrery::fleet {

namespace {

template <typename Row>
void TakeOldest(std::map<std::int64_t, Row>& rows, std::vector<Row>& into, std::size_t limit) {
    while (!rows.empty() && into.size() < limit) {
        into.push_back(rows.begin()->second);
        rows.erase(rows.begin());
    }
}

// A row that failed goes back unless a newer form of it came in the meantime.
template <typename Row>
void PutBack(std::map<std::int64_t, Row>& rows, const std::vector<Row>& batch) {
    for (const Row& row : batch)
        rows.emplace(row.row.id, row);
}

template <typename Row>
std::int64_t Newest(const std::vector<Row>& batch, std::int64_t newest) {
    for (const Row& row : batch)
        newest = std::max(newest, row.row.id);
    return newest;
}

// Rows below the newest on the server are final (only the newest row of a table is ever
// changed), unless one of them still waits or was left out.
template <typename Row>
std::int64_t MarkOf(const std::map<std::int64_t, Row>& waiting,
                    const std::optional<std::int64_t>& droppedFrom, std::int64_t newest,
                    std::int64_t last) {
    std::int64_t mark = newest > 0 ? std::max(newest, last) : last;
    if (!waiting.empty()) mark = std::min(mark, waiting.begin()->first);
    if (droppedFrom) mark = std::min(mark, *droppedFrom);
    return std::max<std::int64_t>(mark, 1);
}

}  // namespace

Batch Outbox::Take(std::size_t limit) {
    std::lock_guard lock(mutex);
    Batch batch;
    TakeOldest(sessions, batch.sessions, limit);
    TakeOldest(games, batch.games, limit - batch.sessions.size());
    inFlight = !batch.empty();
    return batch;
}

void Outbox::Settle(const Batch& batch, bool wasSent) {
    std::lock_guard lock(mutex);
    if (wasSent) {
        newestSession = Newest(batch.sessions, newestSession);
        newestGame = Newest(batch.games, newestGame);
    } else {
        PutBack(sessions, batch.sessions);
        PutBack(games, batch.games);
    }
}

void Outbox::Done() {
    {
        std::lock_guard lock(mutex);
        inFlight = false;
    }
    sent.notify_all();
}

RowsFrom Outbox::Marks(RowsFrom last) const {
    return {MarkOf(sessions, droppedSession, newestSession, last.sessions),
            MarkOf(games, droppedGame, newestGame, last.games)};
}

void Outbox::Say(bool warning, std::string text) {
    std::lock_guard lock(mutex);
    messages.push_back({warning, std::move(text)});
    hasMessages = true;
}

}  // namespace orrery::fleet
