#pragma once
// Play statistics of the desktop build, kept on the loader's "Persistent" object: one row per
// session of use and one per game, in a local SQLite file. Statistics are a side effect: a
// database that cannot be opened or a statement that fails is logged and skipped, and the
// next statement tries again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/component.hpp"
#include "simulation/play_statistics.hpp"
#include "simulation/statistics_rows.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace orrery {

class World;

// One extra column of a row and its value.
struct Combo {
    std::string column;
    std::string value;
};

// A value bound into a statement; statements never carry values in their text.
using DBParam = std::variant<std::int64_t, std::string>;

// What the statement issued last gave back.
struct DBResult {
    bool ok = false;
    std::optional<std::int64_t> firstValue;
};

class DB : public ComponentOf<DB>, public PlayStatistics {
  public:
    static inline const std::string SESSION = "_session";
    static inline const std::string OVGAME = "game";
    int sessionID = 0;
    int gameID = 0;
    // Where each row goes after it is written, or none (the default: the file alone). Set
    // before the component starts; with one, the file also keeps an id of its own.
    std::shared_ptr<StatisticsRowSink> rowSink;

    DB() = default;
    // A copy shares no connection: it opens its own when it starts.
    DB(const DB& other);
    DB& operator=(const DB&) = delete;
    ~DB() override;

    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static int CurTime();
    static std::string FilePath();

    void Start() override;
    void OnDestroy() override;

    void AddTable(const std::string& tableName, const std::vector<std::string>& columns);
    void StartSession() override;
    void AddGame() override;
    // True when the row went in.
    bool InsertRow(const std::string& tableName, const std::vector<Combo>& extra);
    void UpdateData(const std::string& tableName, int id, const std::string& column,
                    const std::string& value, const std::string& type);
    void UpdateSession();
    void AddObjects(int stars, int objects, int comets) override;
    void AddBlackHole() override;
    void AddStar();
    void AddObject();
    void AddComet();
    int LastInsertID();
    // Runs one statement with its values bound in order; false when it failed.
    bool DBQuery(std::string_view query, const std::vector<DBParam>& params = {});

    bool IsOpen() const { return _dbc != nullptr; }
    const DBResult& lastResult() const { return _dbr; }

  private:
    bool Ready();
    bool Open();
    void Close();
    bool CreateTables();
    bool Execute(std::string_view query, const std::vector<DBParam>& params);
    void LogFailure(std::string_view query) const;
    // The copy's side, in db_rows.cpp: the file's id, the rows handed over at start, and
    // each row again after a write.
    bool AttachSink();
    std::string DatabaseId();
    void ShareBacklog(const RowsFrom& from);
    void ShareRow(const std::string& tableName, std::int64_t id);
    void ForgetRowReads();

    std::string _constr;
    sqlite3* _dbc = nullptr;
    sqlite3_stmt* _dbcm = nullptr;
    DBResult _dbr;
    bool tablesReady_ = false;
    bool sinkAttached_ = false;
    sqlite3_stmt* sessionRead_ = nullptr;
    sqlite3_stmt* gameRead_ = nullptr;
};

// Gives the statistics on the scene's "Persistent" object a row sink before they start; false
// when the scene keeps no statistics.
bool AttachRowSink(World& world, std::shared_ptr<StatisticsRowSink> sink);

}  // namespace orrery
