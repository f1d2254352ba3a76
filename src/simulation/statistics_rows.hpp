#pragma once
// Rows of the statistics database as they are written, for whatever keeps a copy of them
// elsewhere (a fleet's server). The interface lives below the peers so that the database that
// writes the rows and the sender that ships them never include each other.
#include <cstdint>
#include <optional>
#include <string>

namespace orrery {

using StatValue = std::optional<std::int64_t>;  // none for NULL

struct SessionRow {
    std::int64_t id = 0;
    StatValue timein, timeout, games;
    bool operator==(const SessionRow&) const = default;
};

struct GameRow {
    std::int64_t id = 0;
    StatValue sessionId, time, starsAdded, objectsAdded, cometsAdded, blackHoles;
    bool operator==(const GameRow&) const = default;
};

// The first local ids, per table, of the rows that a copy may not hold in their latest form.
struct RowsFrom {
    std::int64_t sessions = 1;
    std::int64_t games = 1;
    bool operator==(const RowsFrom&) const = default;
};

class StatisticsRowSink {
  public:
    virtual ~StatisticsRowSink() = default;
    // The local database's own id, once it is open; the answer is where the rows that must be
    // handed over again begin.
    virtual RowsFrom Attach(const std::string& databaseId) = 0;
    // The file's rows from Attach's answer on have all been handed over; what comes after is
    // written by play.
    virtual void HandedOver() = 0;
    // A row's values after a write. Called on the main thread; must return at once.
    virtual void SessionWritten(const SessionRow& row) = 0;
    virtual void GameWritten(const GameRow& row) = 0;
};

}  // namespace orrery
