// The statistics database's side of keeping a copy elsewhere: the file's own id, and each row
// handed to the sink after it is written. Nothing here runs without a sink, so a file that is
// kept alone is written exactly as it would be without this code.
#include <sqlite3.h>

#include <cstdio>
#include <random>

#include "frontend/db.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace orrery {

namespace {

// A table of its own, beside the two the game writes: a file made anew gets a new id, and a
// copy of the file (a restored backup) keeps the id of the rows it holds.
constexpr const char* kIdentityTable =
    "CREATE TABLE IF NOT EXISTS _fleet (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "database_id TEXT NOT NULL)";

std::string RandomId() {
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}

// A statement prepared on the connection, finalized when it goes.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            statement_ = nullptr;
    }
    Statement(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }
    sqlite3_stmt* get() const { return statement_; }
    bool Bind(int index, std::int64_t value) {
        return statement_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
    }
    bool Bind(int index, const std::string& text) {
        return statement_ &&
               sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }

  private:
    sqlite3_stmt* statement_ = nullptr;
};

StatValue Column(sqlite3_stmt* statement, int index) {
    if (sqlite3_column_type(statement, index) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement, index);
}

constexpr const char* kSessionRow = "SELECT id, timein, timeout, games FROM _session WHERE id = ?";
constexpr const char* kGameRow =
    "SELECT id, session_id, time, stars_added, objects_added, comets_added, black_holes FROM "
    "game WHERE id = ?";
constexpr const char* kSessionsFrom =
    "SELECT id, timein, timeout, games FROM _session WHERE id >= ? ORDER BY id";
constexpr const char* kGamesFrom =
    "SELECT id, session_id, time, stars_added, objects_added, comets_added, black_holes FROM "
    "game WHERE id >= ? ORDER BY id";

SessionRow SessionOf(sqlite3_stmt* s) {
    return {sqlite3_column_int64(s, 0), Column(s, 1), Column(s, 2), Column(s, 3)};
}

GameRow GameOf(sqlite3_stmt* s) {
    return {sqlite3_column_int64(s, 0),
            Column(s, 1),
            Column(s, 2),
            Column(s, 3),
            Column(s, 4),
            Column(s, 5),
            Column(s, 6)};
}

}  // namespace

std::string DB::DatabaseId() {
    if (sqlite3_exec(_dbc, kIdentityTable, nullptr, nullptr, nullptr) != SQLITE_OK) return "";
    Statement insert(_dbc, "INSERT OR IGNORE INTO _fleet (id, database_id) VALUES (1, ?)");
    if (!insert.Bind(1, RandomId()) || insert.Step() != SQLITE_DONE) return "";
    Statement select(_dbc, "SELECT database_id FROM _fleet WHERE id = 1");
    if (select.Step() != SQLITE_ROW) return "";
    const unsigned char* text = sqlite3_column_text(select.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Reads the rows the sink may lack before the first frame, in one read of each table.
bool DB::AttachSink() {
    std::string id = DatabaseId();
    if (id.empty()) {
        Log::Warning("statistics not shared: the file's id cannot be kept: " +
                     std::string(sqlite3_errmsg(_dbc)));
        return false;
    }
    RowsFrom from = rowSink->Attach(id);
    sinkAttached_ = true;
    ShareBacklog(from);
    rowSink->HandedOver();
    return true;
}

void DB::ShareBacklog(const RowsFrom& from) {
    Statement sessions(_dbc, kSessionsFrom);
    if (sessions.Bind(1, from.sessions)) {
        while (sessions.Step() == SQLITE_ROW)
            rowSink->SessionWritten(SessionOf(sessions.get()));
    }
    Statement games(_dbc, kGamesFrom);
    if (games.Bind(1, from.games)) {
        while (games.Step() == SQLITE_ROW)
            rowSink->GameWritten(GameOf(games.get()));
    }
}

// The row as the file now holds it: what the sink gets is what the file says, whatever the
// statement did. The two reads stay prepared, since each write of play makes one.
void DB::ShareRow(const std::string& tableName, std::int64_t id) {
    if (!rowSink || !sinkAttached_ || id <= 0) return;
    bool session = tableName == SESSION;
    if (!session && tableName != OVGAME) return;
    sqlite3_stmt*& read = session ? sessionRead_ : gameRead_;
    if (!read && sqlite3_prepare_v3(_dbc, session ? kSessionRow : kGameRow, -1,
                                    SQLITE_PREPARE_PERSISTENT, &read, nullptr) != SQLITE_OK) {
        return;
    }
    if (sqlite3_bind_int64(read, 1, id) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW) {
        if (session) {
            rowSink->SessionWritten(SessionOf(read));
        } else {
            rowSink->GameWritten(GameOf(read));
        }
    }
    // Reset at once so that no statement holds a lock on the file between frames.
    sqlite3_reset(read);
}

void DB::ForgetRowReads() {
    sqlite3_finalize(sessionRead_);
    sqlite3_finalize(gameRead_);
    sessionRead_ = gameRead_ = nullptr;
}

bool AttachRowSink(World& world, std::shared_ptr<StatisticsRowSink> sink) {
    SceneObject* persistent = world.Find("Persistent");
    DB* db = persistent ? persistent->GetComponent<DB>() : nullptr;
    if (!db) return false;
    db->rowSink = std::move(sink);
    return true;
}

}  // namespace orrery
