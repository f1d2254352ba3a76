#include "frontend/statistics_reader.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/files.hpp"

namespace orrery {

namespace {

class ReadOnlyDatabase {
  public:
    explicit ReadOnlyDatabase(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        }
    }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ~ReadOnlyDatabase() { sqlite3_close(db_); }

    const std::string& error() const { return error_; }
    // The last query failed because another connection holds a lock, not for what the file is.
    bool busy() const { return busy_; }

    // Calls row for every result row; false, with error set, when the query fails. The range
    // is bound to ?1 and ?2, NULL where it is open.
    bool Query(const char* sql, const TimeRange& range,
               const std::function<void(sqlite3_stmt*)>& row) {
        if (!error_.empty()) return false;
        sqlite3_stmt* statement = nullptr;
        int status = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (status == SQLITE_OK) status = Bind(statement, 1, range.from);
        if (status == SQLITE_OK) status = Bind(statement, 2, range.before);
        while (status == SQLITE_OK || status == SQLITE_ROW) {
            status = sqlite3_step(statement);
            if (status == SQLITE_ROW) row(statement);
        }
        if (status != SQLITE_DONE) {
            error_ = sqlite3_errmsg(db_);
            busy_ = (status & 0xff) == SQLITE_BUSY || (status & 0xff) == SQLITE_LOCKED;
        }
        sqlite3_finalize(statement);
        return error_.empty();
    }

  private:
    static int Bind(sqlite3_stmt* statement, int index, const std::optional<std::int64_t>& value) {
        return value ? sqlite3_bind_int64(statement, index, *value)
                     : sqlite3_bind_null(statement, index);
    }

    sqlite3* db_ = nullptr;
    std::string error_;
    bool busy_ = false;
};

// Why a path that stat cannot see is not there: missing, or a loop of links, a folder on the
// way that cannot be searched, and the like.
std::string MissingReason(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 || errno == ENOENT || errno == ENOTDIR)
        return "no statistics database at " + path;
    return "cannot reach " + path + ": " + std::strerror(errno);
}

StatValue Column(sqlite3_stmt* statement, int index) {
    if (sqlite3_column_type(statement, index) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement, index);
}

}  // namespace

StatisticsRead ReadStatistics(const std::string& path, const TimeRange& range) {
    switch (Files::KindOf(path)) {
        case Files::Kind::Missing:
            return {std::nullopt, MissingReason(path)};
        case Files::Kind::Folder:
            return {std::nullopt, path + " is a folder"};
        case Files::Kind::Regular:
            break;
        default:
            // SQLite would wait on a pipe for a writer, or read an endless device.
            return {std::nullopt, path + " is not a regular file"};
    }
    ReadOnlyDatabase db(path);
    Statistics stats;
    bool read =
        db.Query(
            "SELECT id, timein, timeout, games FROM _session"
            " WHERE (?1 IS NULL OR timein >= ?1) AND (?2 IS NULL OR timein < ?2)"
            " ORDER BY id",
            range,
            [&](sqlite3_stmt* s) {
                stats.sessions.push_back(
                    {sqlite3_column_int64(s, 0), Column(s, 1), Column(s, 2), Column(s, 3)});
            }) &&
        db.Query(
            "SELECT id, session_id, time, stars_added, objects_added, comets_added, "
            "black_holes FROM game"
            " WHERE (?1 IS NULL OR time >= ?1) AND (?2 IS NULL OR time < ?2) ORDER BY id",
            range, [&](sqlite3_stmt* s) {
                stats.games.push_back({sqlite3_column_int64(s, 0), Column(s, 1), Column(s, 2),
                                       Column(s, 3), Column(s, 4), Column(s, 5), Column(s, 6)});
            });
    if (!read && db.busy()) {
        return {std::nullopt, path + " is locked by another program (" + db.error() +
                                  "); try again when it is done"};
    }
    if (!read) return {std::nullopt, path + " is not a statistics database: " + db.error()};
    return {stats, ""};
}

}  // namespace orrery
