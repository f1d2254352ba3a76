/*
 * Makes and checks the fleet's tables, finds the kiosk's own row and writes batches of sessions
 * and games under it. PrepareSchema comes first on a new connection, then KioskId, whose result
 * UpsertRows needs as the kiosk_id of its rows. A batch travels as one array per column, which the
 * server unnests back into rows, so the arrays must agree in length and order. Errors come back as
 * one line of text, and an empty string means success.
 */
#include "fleet/fleet_schema.hpp"

#include <algorithm>
#include <utility>

namespace orrery::fleet {

namespace {

// The order matters: session and game refer to kiosk, and the indexes need their tables. IF NOT
// EXISTS leaves a table that is already there as it is, even with other columns, which is why
// CheckColumns runs afterwards.
constexpr const char* kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS kiosk (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
    "name text NOT NULL, database_id text NOT NULL, first_seen timestamptz NOT NULL DEFAULT "
    "now(), last_seen timestamptz NOT NULL DEFAULT now(), UNIQUE (name, database_id))",
    "CREATE TABLE IF NOT EXISTS session (kiosk_id bigint NOT NULL REFERENCES kiosk (id), "
    "local_id bigint NOT NULL, timein bigint, timeout bigint, games bigint, "
    "version bigint NOT NULL DEFAULT 0, PRIMARY KEY (kiosk_id, local_id))",
    "CREATE TABLE IF NOT EXISTS game (kiosk_id bigint NOT NULL REFERENCES kiosk (id), "
    "local_id bigint NOT NULL, session_id bigint, time bigint, stars_added bigint, "
    "objects_added bigint, comets_added bigint, black_holes bigint, "
    "version bigint NOT NULL DEFAULT 0, PRIMARY KEY (kiosk_id, local_id))",
    // The reader sums by kiosk over a range of start times.
    "CREATE INDEX IF NOT EXISTS session_timein ON session (timein)",
    "CREATE INDEX IF NOT EXISTS game_time ON game (time)",
};

struct ColumnNeed {
    const char* table;
    const char* column;
    const char* type;
};

// Types are spelled as information_schema gives them and compared as text, so "int8" here would
// not match a bigint column.
constexpr ColumnNeed kColumns[] = {
    {"kiosk", "id", "bigint"},          {"kiosk", "name", "text"},
    {"kiosk", "database_id", "text"},   {"session", "kiosk_id", "bigint"},
    {"session", "local_id", "bigint"},  {"session", "timein", "bigint"},
    {"session", "timeout", "bigint"},   {"session", "games", "bigint"},
    {"game", "kiosk_id", "bigint"},     {"game", "local_id", "bigint"},
    {"game", "session_id", "bigint"},   {"game", "time", "bigint"},
    {"game", "stars_added", "bigint"},  {"game", "objects_added", "bigint"},
    {"game", "comets_added", "bigint"}, {"game", "black_holes", "bigint"},
    {"session", "version", "bigint"},   {"game", "version", "bigint"},
};

// to_regclass gives NULL for an unknown name instead of failing. False means either that a table
// is missing or that the question failed, so the caller must test `error` first.
bool TablesExist(ServerConnection& server, std::string& error) {
    ServerResult result = server.Run(
        "SELECT to_regclass('kiosk') IS NOT NULL AND to_regclass('session') IS NOT NULL AND "
        "to_regclass('game') IS NOT NULL");
    if (!result.ok() || result.rows() != 1) {
        error = "the server did not say whether the fleet's tables exist: " + result.Error();
        return false;
    }
    return result.Text(0, 0) == "t";
}

// Several kiosks may find the tables missing at once; the lock lets one make them.
std::string CreateTables(ServerConnection& server) {
    std::string error;
    if (ServerResult begin = server.Run("BEGIN"); !begin.ok()) return begin.Error();
    // The lock lasts until the transaction ends, so COMMIT or ROLLBACK releases it. A kiosk that
    // waited here then finds the tables made, and its own statements change nothing.
    ServerResult lock = server.Run("SELECT pg_advisory_xact_lock(hashtext('orrery fleet'))");
    for (const char* statement : kCreateStatements) {
        if (!lock.ok()) break;
        ServerResult result = server.Run(statement);
        if (!result.ok()) {
            error = result.Error();
            break;
        }
    }
    if (!lock.ok()) error = lock.Error();
    // PostgreSQL rolls back CREATE TABLE like other changes, so a failure halfway leaves none of
    // the tables made here. The first error is kept whatever ROLLBACK answers.
    ServerResult end = server.Run(error.empty() ? "COMMIT" : "ROLLBACK");
    if (error.empty() && !end.ok()) error = end.Error();
    return error.empty() ? "" : "the fleet's tables cannot be made: " + error;
}

std::string CheckColumns(ServerConnection& server) {
    ServerResult result = server.Run(
        "SELECT table_name, column_name, data_type FROM information_schema.columns "
        "WHERE table_schema = current_schema() AND table_name IN ('kiosk', 'session', 'game')");
    if (!result.ok()) return "the server did not describe the fleet's tables: " + result.Error();
    // Each needed column is looked up among the rows; one that is not found leaves `found` empty
    // and is reported as missing. Extra columns on the server are accepted.
    for (const ColumnNeed& need : kColumns) {
        std::string found;
        for (int row = 0; row < result.rows(); ++row) {
            if (result.Text(row, 0) == need.table && result.Text(row, 1) == need.column) {
                found = result.Text(row, 2);
            }
        }
        if (found != need.type) {
            return std::string("the server's table ") + need.table + " does not fit: column " +
                   need.column + " is " + (found.empty() ? "missing" : found) + ", not " +
                   need.type;
        }
    }
    return "";
}

template <typename Row>
std::vector<StatValue> Ids(const std::vector<Versioned<Row>>& rows) {
    std::vector<StatValue> ids;
    for (const Versioned<Row>& v : rows)
        ids.emplace_back(v.row.id);
    return ids;
}

template <typename Row>
std::vector<StatValue> Versions(const std::vector<Versioned<Row>>& rows) {
    std::vector<StatValue> versions;
    for (const Versioned<Row>& v : rows)
        versions.emplace_back(v.version);
    return versions;
}

// The member pointer picks the column, as in &SessionRow::timein. A value that is none keeps its
// place in the list, because leaving it out would shift later values onto other rows.
template <typename Row>
std::vector<StatValue> Values(const std::vector<Versioned<Row>>& rows, StatValue Row::*member) {
    std::vector<StatValue> values;
    values.reserve(rows.size());
    for (const Versioned<Row>& v : rows)
        values.push_back(v.row.*member);
    return values;
}

// A row already on the server at the same or a newer version is left alone.
constexpr const char* kUpsert =
    "WITH s AS (INSERT INTO session (kiosk_id, local_id, timein, timeout, games, version) "
    "SELECT $1::bigint, * FROM unnest($2::bigint[], $3::bigint[], $4::bigint[], $5::bigint[], "
    "$6::bigint[]) ON CONFLICT (kiosk_id, local_id) DO UPDATE SET timein = EXCLUDED.timein, "
    "timeout = EXCLUDED.timeout, games = EXCLUDED.games, version = EXCLUDED.version "
    "WHERE session.version < EXCLUDED.version RETURNING 1) "
    "INSERT INTO game (kiosk_id, local_id, session_id, time, stars_added, objects_added, "
    "comets_added, black_holes, version) SELECT $1::bigint, * FROM unnest($7::bigint[], "
    "$8::bigint[], $9::bigint[], $10::bigint[], $11::bigint[], $12::bigint[], $13::bigint[], "
    "$14::bigint[]) ON CONFLICT (kiosk_id, local_id) DO UPDATE SET session_id = "
    "EXCLUDED.session_id, time = EXCLUDED.time, stars_added = EXCLUDED.stars_added, "
    "objects_added = EXCLUDED.objects_added, comets_added = EXCLUDED.comets_added, "
    "black_holes = EXCLUDED.black_holes, version = EXCLUDED.version "
    "WHERE game.version < EXCLUDED.version";

}  // namespace

// The values 5, none, 7 give "{5,NULL,7}"; the size test skips the comma while the text is still
// just "{". No values give "{}", which unnests to no rows, so a batch may hold sessions alone or
// games alone.
std::string BigintArray(const std::vector<StatValue>& values) {
    std::string text = "{";
    for (const StatValue& value : values) {
        if (text.size() > 1) text += ',';
        text += value ? std::to_string(*value) : "NULL";
    }
    return text + "}";
}

std::string PrepareSchema(ServerConnection& server, bool create) {
    std::string error;
    bool exist = TablesExist(server, error);
    // Tested before `exist`, or a failed question would be taken for missing tables.
    if (!error.empty()) return error;
    if (!exist) {
        if (!create) return "the server has no fleet tables (orrery-lab fleet init makes them)";
        if (std::string made = CreateTables(server); !made.empty()) return made;
    }
    return CheckColumns(server);
}

std::optional<std::int64_t> KioskId(ServerConnection& server, const std::string& name,
                                    const std::string& databaseId, std::string& error) {
    // DO UPDATE, not DO NOTHING, because RETURNING gives a row only when one was inserted or
    // updated; a kiosk already known would otherwise yield no id.
    ServerResult result = server.Run(
        "INSERT INTO kiosk (name, database_id) VALUES ($1, $2) ON CONFLICT (name, database_id) "
        "DO UPDATE SET last_seen = now() RETURNING id",
        {name, databaseId});
    if (!result.ok()) {
        error = "the server refused the kiosk's row: " + result.Error();
        return std::nullopt;
    }
    if (result.rows() != 1 || result.IsNull(0, 0)) {
        error = "the server gave no id for the kiosk's row";
        return std::nullopt;
    }
    // stoll throws on text that is not a number and on one out of range; both become an error line
    // here.
    try {
        return std::stoll(result.Text(0, 0));
    } catch (const std::exception&) {
        error = "the server gave a kiosk id that is not a number";
        return std::nullopt;
    }
}

// A batch must not hold the same id twice in one list, since PostgreSQL refuses an ON CONFLICT DO
// UPDATE that touches a row a second time, and the whole statement fails with it.
std::string UpsertRows(ServerConnection& server, std::int64_t kioskId, const Batch& batch,
                       bool* serverGone) {
    const auto& sessions = batch.sessions;
    const auto& games = batch.games;
    // The position in this list is the parameter number in kUpsert: the kiosk is $1, the session
    // columns are $2 to $6 and the game columns $7 to $14.
    std::vector<ServerParam> params = {
        std::to_string(kioskId),
        BigintArray(Ids(sessions)),
        BigintArray(Values(sessions, &SessionRow::timein)),
        BigintArray(Values(sessions, &SessionRow::timeout)),
        BigintArray(Values(sessions, &SessionRow::games)),
        BigintArray(Versions(sessions)),
        BigintArray(Ids(games)),
        BigintArray(Values(games, &GameRow::sessionId)),
        BigintArray(Values(games, &GameRow::time)),
        BigintArray(Values(games, &GameRow::starsAdded)),
        BigintArray(Values(games, &GameRow::objectsAdded)),
        BigintArray(Values(games, &GameRow::cometsAdded)),
        BigintArray(Values(games, &GameRow::blackHoles)),
        BigintArray(Versions(games)),
    };
    ServerResult result = server.Run(kUpsert, params);
    // False after a success, so the caller's flag is set on both outcomes. SendLoop uses it to
    // tell a lost connection from a refusal.
    if (serverGone) *serverGone = !result.ok() && server.Lost(result);
    if (!result.ok()) return "the server refused the rows: " + result.Error();
    // Rows the server holds at a newer version are left as they are, and not counted.
    if (result.Changed() < 0 || result.Changed() > static_cast<long long>(games.size())) {
        return "the server wrote " + std::to_string(result.Changed()) + " of " +
               std::to_string(games.size()) + " game rows";
    }
    return "";
}

}  // namespace orrery::fleet
