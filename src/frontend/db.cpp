#include "frontend/db.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/application.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace orrery {

namespace {

constexpr const char* kConnectionPrefix = "URI=file:";
// A reader of the file (the lab's stats) may hold it for a moment; waiting that long on the
// main thread is cheaper than losing the statistic.
constexpr int kBusyTimeoutMs = 50;

struct TableSchema {
    const std::string& name;
    std::vector<std::string> definitions;
};

// The only tables and columns a statement can name: names come from this code, never from
// the caller's text.
const std::vector<TableSchema>& Schema() {
    static const std::vector<TableSchema> schema = {
        {DB::SESSION, {"timein INTEGER", "timeout INTEGER", "games INTEGER DEFAULT '0'"}},
        {DB::OVGAME,
         {"session_id INTEGER", "stars_added INTEGER DEFAULT '0'",
          "objects_added INTEGER DEFAULT '0'", "comets_added INTEGER DEFAULT '0'",
          "black_holes INTEGER DEFAULT '0'", "time INTEGER"}},
    };
    return schema;
}

const TableSchema* FindTable(const std::string& name) {
    for (const TableSchema& table : Schema()) {
        if (table.name == name) return &table;
    }
    return nullptr;
}

std::string ColumnOf(const std::string& definition) {
    return definition.substr(0, definition.find(' '));
}

bool HasColumn(const TableSchema& table, const std::string& column) {
    return std::any_of(table.definitions.begin(), table.definitions.end(),
                       [&](const std::string& d) { return ColumnOf(d) == column; });
}

bool KnownColumn(const std::string& tableName, const std::string& column) {
    const TableSchema* table = FindTable(tableName);
    if (table && HasColumn(*table, column)) return true;
    Log::Warning("statistics: no column " + column + " in table " + tableName);
    return false;
}

std::string Joined(const std::vector<std::string>& parts);

std::string CreateTableStatement(const std::string& tableName,
                                 const std::vector<std::string>& columns) {
    return "CREATE TABLE IF NOT EXISTS " + tableName + " (id INTEGER PRIMARY KEY AUTOINCREMENT, " +
           Joined(columns) + ")";
}

std::string Quoted(const std::string& name) {
    return "`" + name + "`";
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ",") + part;
    return text;
}

bool Bind(sqlite3_stmt* statement, int index, const DBParam& param) {
    if (const auto* number = std::get_if<std::int64_t>(&param)) {
        return sqlite3_bind_int64(statement, index, *number) == SQLITE_OK;
    }
    const std::string& text = std::get<std::string>(param);
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

DB::DB(const DB& other)
    : ComponentOf<DB>(other), sessionID(other.sessionID), gameID(other.gameID) {}

DB::~DB() {
    Close();
}

int DB::CurTime() {
    double seconds = std::trunc(Clock::UtcSeconds());
    seconds = std::clamp(seconds, static_cast<double>(std::numeric_limits<int>::min()),
                         static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(seconds);
}

std::string DB::FilePath() {
    if (Application::documentsPath.empty()) return "";
    return Application::documentsPath + "/OVData.db";
}

void DB::Start() {
    _constr = kConnectionPrefix + FilePath();
    Ready();
}

void DB::OnDestroy() {
    Close();
}

// The connection string names a plain file path; it is not read as an SQLite URI, so a
// folder name with '?' or '#' in it means nothing special.
bool DB::Open() {
    if (_dbc) return true;
    if (_constr.empty()) _constr = kConnectionPrefix + FilePath();
    std::string path = _constr.substr(std::string_view(kConnectionPrefix).size());
    if (path.empty()) {
        Log::Warning("statistics not recorded: no documents folder");
        return false;
    }
    std::string error;
    std::string folder = path.substr(0, path.find_last_of('/'));
    if (!folder.empty() && !Files::CreateFolders(folder, error)) {
        Log::Warning("statistics not recorded: " + error);
        return false;
    }
    // A pipe or a device there would stall the scene or feed it garbage; only a file will do.
    Files::Kind kind = Files::KindOf(path);
    if (kind != Files::Kind::Missing && kind != Files::Kind::Regular) {
        Log::Warning("statistics not recorded: " + path + " is not a regular file");
        return false;
    }
    sqlite3* connection = nullptr;
    int status = sqlite3_open_v2(path.c_str(), &connection,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (status != SQLITE_OK) {
        Log::Warning("statistics not recorded: cannot open " + path + ": " +
                     (connection ? sqlite3_errmsg(connection) : sqlite3_errstr(status)));
        sqlite3_close(connection);
        return false;
    }
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    _dbc = connection;
    return true;
}

void DB::Close() {
    ForgetRowReads();
    sqlite3_finalize(_dbcm);
    _dbcm = nullptr;
    sqlite3_close(_dbc);
    _dbc = nullptr;
    tablesReady_ = false;
    sinkAttached_ = false;
}

// A connection that could not be opened, or tables that could not be made, are tried again
// before the next statement, so statistics resume once the file can be written.
bool DB::Ready() {
    if (!_dbc && !Open()) return false;
    if (!tablesReady_) tablesReady_ = CreateTables();
    if (tablesReady_ && rowSink && !sinkAttached_) sinkAttached_ = AttachSink();
    return tablesReady_;
}

// Stops at the first table that fails: a file that refuses one (locked, full) refuses the
// rest for the same reason, and one warning says so.
bool DB::CreateTables() {
    for (const TableSchema& table : Schema()) {
        if (!Execute(CreateTableStatement(table.name, table.definitions), {})) return false;
    }
    return true;
}

void DB::AddTable(const std::string& tableName, const std::vector<std::string>& columns) {
    const TableSchema* table = FindTable(tableName);
    bool known = table && std::all_of(columns.begin(), columns.end(), [&](const std::string& c) {
                     return std::find(table->definitions.begin(), table->definitions.end(), c) !=
                            table->definitions.end();
                 });
    if (!known) {
        Log::Warning("statistics: no table " + tableName + " with those columns");
        return;
    }
    DBQuery(CreateTableStatement(tableName, columns));
}

void DB::StartSession() {
    std::int64_t t = CurTime();
    // After a failed insert the last rowid belongs to an older row; taking it would send later
    // counts to the wrong row. A session that did not reach the file is asked for again.
    if (DBQuery("INSERT INTO _session (`timein`, `timeout`) VALUES (?, ?)", {t, t})) {
        sessionID = LastInsertID();
        needsSession = false;
        ShareRow(SESSION, sessionID);
    } else {
        sessionID = 0;
    }
}

void DB::AddGame() {
    // After a failed insert the last rowid belongs to an older row.
    gameID = InsertRow(OVGAME, {}) ? LastInsertID() : 0;
    UpdateData(SESSION, sessionID, "games", "1", "modify");
}

bool DB::InsertRow(const std::string& tableName, const std::vector<Combo>& extra) {
    if (!FindTable(tableName)) {
        Log::Warning("statistics: no table " + tableName);
        return false;
    }
    std::vector<std::string> columns = {"`session_id`", "`time`"};
    std::vector<std::string> marks = {"?", "?"};
    std::vector<DBParam> values = {std::int64_t{sessionID}, std::int64_t{CurTime()}};
    for (const Combo& combo : extra) {
        if (!KnownColumn(tableName, combo.column)) return false;
        columns.push_back(Quoted(combo.column));
        marks.push_back("?");
        values.emplace_back(combo.value);
    }
    std::string statement = "INSERT INTO " + Quoted(tableName) + " (" + Joined(columns) +
                            ") VALUES (" + Joined(marks) + ")";
    if (!DBQuery(statement, values)) return false;
    ShareRow(tableName, sqlite3_last_insert_rowid(_dbc));
    return true;
}

void DB::UpdateData(const std::string& tableName, int id, const std::string& column,
                    const std::string& value, const std::string& type) {
    bool modify = type == "modify", set = type == "set";
    if ((modify || set) && KnownColumn(tableName, column)) {
        std::string target = Quoted(column);
        std::string change = modify ? target + " = " + target + " + ?" : target + " = ?";
        DBQuery("UPDATE " + Quoted(tableName) + " SET " + change + " WHERE `id` = ?",
                {value, std::int64_t{id}});
        ShareRow(tableName, id);
    } else if (!modify && !set) {
        DBQuery("");
    }
    UpdateSession();
}

void DB::UpdateSession() {
    DBQuery("UPDATE `_session` SET `timeout` = ? WHERE `id` = ?",
            {std::int64_t{CurTime()}, std::int64_t{sessionID}});
    ShareRow(SESSION, sessionID);
}

void DB::AddObjects(int stars, int objects, int comets) {
    DBQuery(
        "UPDATE `game` SET `stars_added` = `stars_added` + ?, `objects_added` = "
        "`objects_added` + ?, `comets_added` = `comets_added` + ? WHERE `id` = ?",
        {std::int64_t{stars}, std::int64_t{objects}, std::int64_t{comets}, std::int64_t{gameID}});
    ShareRow(OVGAME, gameID);
}

void DB::AddBlackHole() {
    UpdateData(OVGAME, gameID, "black_holes", "1", "modify");
}
void DB::AddStar() {
    UpdateData(OVGAME, gameID, "stars_added", "1", "modify");
}
void DB::AddObject() {
    UpdateData(OVGAME, gameID, "objects_added", "1", "modify");
}
void DB::AddComet() {
    UpdateData(OVGAME, gameID, "comets_added", "1", "modify");
}

int DB::LastInsertID() {
    if (!DBQuery("SELECT last_insert_rowid()") || !_dbr.firstValue) return 0;
    return static_cast<int>(*_dbr.firstValue);
}

bool DB::DBQuery(std::string_view query, const std::vector<DBParam>& params) {
    sqlite3_finalize(_dbcm);
    _dbcm = nullptr;
    _dbr = DBResult{};
    return Ready() && Execute(query, params);
}

bool DB::Execute(std::string_view query, const std::vector<DBParam>& params) {
    sqlite3_finalize(_dbcm);
    _dbcm = nullptr;
    _dbr = DBResult{};
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(_dbc, query.data(), static_cast<int>(query.size()), &_dbcm, &rest) !=
        SQLITE_OK) {
        LogFailure(query);
        return false;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (_dbcm && !Bind(_dbcm, static_cast<int>(i) + 1, params[i])) {
            LogFailure(query);
            return false;
        }
    }
    int status = _dbcm ? sqlite3_step(_dbcm) : SQLITE_DONE;
    if (status == SQLITE_ROW && sqlite3_column_type(_dbcm, 0) != SQLITE_NULL) {
        _dbr.firstValue = sqlite3_column_int64(_dbcm, 0);
    }
    _dbr.ok = status == SQLITE_ROW || status == SQLITE_DONE;
    if (!_dbr.ok) LogFailure(query);
    // Reset at once so that no statement holds a lock on the file between frames.
    if (_dbcm) sqlite3_reset(_dbcm);
    return _dbr.ok;
}

void DB::LogFailure(std::string_view query) const {
    Log::Warning("statistics: " + std::string(sqlite3_errmsg(_dbc)) + " in \"" +
                 std::string(query) + "\"");
}

}  // namespace orrery
