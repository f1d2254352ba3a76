/*
 * Asks the server for one row of sums per kiosk name and turns each into a KioskSums. The query
 * sums sessions and games apart before joining them to the kiosks, so that a kiosk's sessions do
 * not multiply its games. ReadFleet opens the connection, checks the tables, runs the query and
 * converts the rows; a failure on the way returns with `error` set and no kiosks.
 */
#include "fleet/fleet_reader.hpp"

#include <charconv>
#include <memory>

#include "fleet/fleet_schema.hpp"
#include "fleet/server_connection.hpp"

namespace orrery::fleet {

namespace {

// Sums are numeric on the server, exact however large; the report takes what 64 bits hold.
constexpr const char* kSums =
    "WITH s AS (SELECT kiosk_id, count(*) AS n FROM session "
    "WHERE ($1::bigint IS NULL OR timein >= $1) AND ($2::bigint IS NULL OR timein < $2) "
    "GROUP BY kiosk_id), "
    "g AS (SELECT kiosk_id, count(*) AS n, sum(stars_added) AS stars, sum(objects_added) AS "
    "objects, sum(comets_added) AS comets, sum(black_holes) AS black_holes, max(time) AS last "
    "FROM game WHERE ($1::bigint IS NULL OR time >= $1) AND ($2::bigint IS NULL OR time < $2) "
    "GROUP BY kiosk_id) "
    "SELECT k.name, coalesce(sum(s.n), 0), coalesce(sum(g.n), 0), coalesce(sum(g.stars), 0), "
    "coalesce(sum(g.objects), 0), coalesce(sum(g.comets), 0), coalesce(sum(g.black_holes), 0), "
    "max(g.last) FROM kiosk k LEFT JOIN s ON s.kiosk_id = k.id LEFT JOIN g ON g.kiosk_id = k.id "
    "GROUP BY k.name ORDER BY k.name COLLATE \"C\"";

constexpr const char* kColumnNames[] = {
    "", "sessions", "games", "stars_added", "objects_added", "comets_added", "black_holes"};

// None unless the whole text is a number within 64 bits: from_chars reports a larger one as out of
// range, and the test of `end` refuses trailing characters.
std::optional<std::int64_t> Whole(const std::string& text) {
    std::int64_t value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

KioskSums ReadKiosk(const ServerResult& result, int row) {
    KioskSums kiosk;
    kiosk.name = result.Text(row, 0);
    // Indexed by result column, so the order must match the SELECT list and kColumnNames; column 0
    // is the name.
    std::int64_t* fields[] = {nullptr,        &kiosk.sessions, &kiosk.games,     &kiosk.stars,
                              &kiosk.objects, &kiosk.comets,   &kiosk.blackHoles};
    for (int column = 1; column <= 6; ++column) {
        std::optional<std::int64_t> value = Whole(result.Text(row, column));
        if (!value) {
            // Sums after this column stay 0, so a caller must look at `error` before using the
            // numbers.
            kiosk.error = "kiosk " + kiosk.name + ": the sum of " + kColumnNames[column] +
                          " is beyond what a 64-bit count holds";
            return kiosk;
        }
        *fields[column] = *value;
    }
    // The time is NULL for a kiosk with no games in the range, and lastGame then stays none.
    if (!result.IsNull(row, 7)) kiosk.lastGame = Whole(result.Text(row, 7));
    return kiosk;
}

}  // namespace

bool IsServerAddress(const std::string& db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

FleetRead ReadFleet(const FleetConfig& server, std::optional<std::int64_t> from,
                    std::optional<std::int64_t> before) {
    FleetRead read;
    std::unique_ptr<ServerConnection> connection = ServerConnection::Open(server, read.error);
    if (!connection) return read;
    // Reading passes false, so it never makes tables on the server.
    if (read.error = PrepareSchema(*connection, false); !read.error.empty()) return read;
    // None is sent as SQL NULL, which the query takes as no limit on that side.
    auto param = [](std::optional<std::int64_t> v) -> ServerParam {
        return v ? ServerParam(std::to_string(*v)) : std::nullopt;
    };
    ServerResult result = connection->Run(kSums, {param(from), param(before)});
    if (!result.ok() || result.columns() != 8) {
        read.error = "the server did not sum the fleet's rows: " + result.Error();
        return read;
    }
    for (int row = 0; row < result.rows(); ++row)
        read.kiosks.push_back(ReadKiosk(result, row));
    return read;
}

}  // namespace orrery::fleet
