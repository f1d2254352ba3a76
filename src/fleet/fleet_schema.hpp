#pragma once
// The fleet's tables on the server: `kiosk` (one row per kiosk name and local database),
// `session` and `game` (the local rows, keyed by their kiosk row and local id), and the upsert
// that puts a kiosk's rows there in their latest form.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fleet/server_connection.hpp"
#include "simulation/statistics_rows.hpp"

namespace orrery::fleet {

// A row with the version of its values: a later write of the kiosk has a higher one, so a
// statement that reaches the server late (from a run that was left behind) never replaces
// newer values.
template <typename Row>
struct Versioned {
    Row row;
    std::int64_t version = 0;
};

// Rows for one upsert.
struct Batch {
    std::vector<Versioned<SessionRow>> sessions;
    std::vector<Versioned<GameRow>> games;
    bool empty() const { return sessions.empty() && games.empty(); }
};

// Makes the tables and indexes that are missing (when `create`), then checks that the tables
// have the columns the fleet writes. Empty when they are usable; otherwise one line.
std::string PrepareSchema(ServerConnection& server, bool create);

// The server's id for a kiosk name and local database, made on first sight; none with one line
// in `error`.
std::optional<std::int64_t> KioskId(ServerConnection& server, const std::string& name,
                                    const std::string& databaseId, std::string& error);

// Writes the rows' current values, replacing what the server held for the same keys at a lower
// version, in one statement (so all or none of them). Empty when it went well; otherwise one
// line, with `serverGone` set when the failure was the server's going away.
std::string UpsertRows(ServerConnection& server, std::int64_t kioskId, const Batch& batch,
                       bool* serverGone = nullptr);

// A PostgreSQL array literal of bigints, NULL where a value is none.
std::string BigintArray(const std::vector<StatValue>& values);

}  // namespace orrery::fleet
