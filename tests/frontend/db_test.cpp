// The statistics database on a folder of its own: the schema text, the rows each operation
// leaves, and the failures that must cost nothing but the statistic.
#include "frontend/db.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <memory>

#include "frontend/statistics_reader.hpp"
#include "platform/application.hpp"
#include "platform/clock.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "support/scripted_play.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

using testing::TempFolder;

// A direct look into the file, independent of the component under test.
class Peek {
  public:
    explicit Peek(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    Peek(const Peek&) = delete;
    ~Peek() { sqlite3_close(db_); }

    // The first column of every row, as text ("NULL" for none).
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        sqlite3_finalize(s);
        return values;
    }
    std::string Row(const std::string& sql) {
        std::vector<std::string> rows = Column(sql);
        return rows.empty() ? "none" : rows[0];
    }
    void Run(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Files may not grow past limit bytes while it lives: a write beyond fails as on a full disk
// (the signal such a write raises is ignored meanwhile).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::uintmax_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = static_cast<rlim_t>(limit);
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }

  private:
    rlimit saved_{};
    void (*savedSignal_)(int) = nullptr;
};

const char* kSessions =
    "SELECT id || ',' || timein || ',' || timeout || ',' || games FROM _session";
const char* kGames =
    "SELECT id || ',' || session_id || ',' || time || ',' || stars_added || ',' || "
    "objects_added || ',' || comets_added || ',' || black_holes FROM game";

class Statistics : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::utcSource = [this] { return now; };
        DB::needsSession = true;
        Log::Clear();
    }
    void TearDown() override {
        world.reset();
        Clock::utcSource = nullptr;
        DB::needsSession = true;
    }

    // A run of the game as far as the statistics see it: the loader's object and its start.
    DB& Launch() {
        world.reset();
        world = std::make_unique<World>(backend);
        SceneObject* persistent = world->CreateObject("Persistent");
        DB* db = persistent->AddComponent<DB>();
        world->RunPendingStarts();
        return *db;
    }
    // What the menu's start does in the desktop build.
    static void StartGame(DB& db) {
        if (DB::needsSession) db.StartSession();
        db.AddGame();
    }
    std::string File() const { return folder.path() + "/documents/OVData.db"; }

    testing::TempDataDir folder;
    double now = 1700000000.25;
    HeadlessBackend backend;
    std::unique_ptr<World> world;
};

TEST_F(Statistics, TheTablesAreCreatedWithTheirColumnDefinitions) {
    Launch();
    Peek peek(File());
    EXPECT_EQ(peek.Row("SELECT sql FROM sqlite_master WHERE name = '_session'"),
              "CREATE TABLE _session (id INTEGER PRIMARY KEY AUTOINCREMENT, timein "
              "INTEGER,timeout INTEGER,games INTEGER DEFAULT '0')");
    EXPECT_EQ(peek.Row("SELECT sql FROM sqlite_master WHERE name = 'game'"),
              "CREATE TABLE game (id INTEGER PRIMARY KEY AUTOINCREMENT, session_id "
              "INTEGER,stars_added INTEGER DEFAULT '0',objects_added INTEGER DEFAULT "
              "'0',comets_added INTEGER DEFAULT '0',black_holes INTEGER DEFAULT '0',time "
              "INTEGER)");
    EXPECT_EQ(peek.Column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"_session", "game", "sqlite_sequence"}));
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(Statistics, AFirstGameOpensASessionAndAGameRow) {
    DB& db = Launch();
    db.StartSession();
    EXPECT_EQ(db.sessionID, 1);
    EXPECT_FALSE(DB::needsSession);
    EXPECT_EQ(Peek(File()).Row(kSessions), "1,1700000000,1700000000,0");
    now += 5;
    db.AddGame();
    EXPECT_EQ(db.gameID, 1);
    Peek peek(File());
    EXPECT_EQ(peek.Row(kSessions), "1,1700000000,1700000005,1");
    EXPECT_EQ(peek.Row(kGames), "1,1,1700000005,0,0,0,0");
    EXPECT_EQ(peek.Row("SELECT typeof(timein) || typeof(session_id) FROM _session, game"),
              "integerinteger");
}

TEST_F(Statistics, TwoStartsShareASessionAndAnIdleReturnOpensANewOne) {
    DB& db = Launch();
    StartGame(db);
    now += 60;
    StartGame(db);
    Peek first(File());
    EXPECT_EQ(first.Column(kSessions), std::vector<std::string>{"1,1700000000,1700000060,2"});
    EXPECT_EQ(first.Column(kGames),
              (std::vector<std::string>{"1,1,1700000000,0,0,0,0", "2,1,1700000060,0,0,0,0"}));
    DB::needsSession = true;  // as the idle return leaves it
    now += 300;
    StartGame(db);
    EXPECT_EQ(db.sessionID, 2);
    EXPECT_EQ(db.gameID, 3);
    Peek second(File());
    EXPECT_EQ(second.Row(kSessions + std::string(" WHERE id = 2")), "2,1700000360,1700000360,1");
    EXPECT_EQ(second.Row(kGames + std::string(" WHERE id = 3")), "3,2,1700000360,0,0,0,0");
}

TEST_F(Statistics, CountsGoToTheCurrentGameAndOnlyBlackHolesMoveTheSessionEnd) {
    DB& db = Launch();
    StartGame(db);
    now += 10;
    db.AddObjects(2, 3, 4);
    db.AddObjects(0, 0, 0);
    db.AddObjects(1, 0, 1);
    EXPECT_EQ(Peek(File()).Row(kSessions), "1,1700000000,1700000000,1");
    EXPECT_EQ(Peek(File()).Row(kGames), "1,1,1700000000,3,3,5,0");
    now += 10;
    db.AddBlackHole();
    db.AddBlackHole();
    EXPECT_EQ(Peek(File()).Row(kSessions), "1,1700000000,1700000020,1");
    EXPECT_EQ(Peek(File()).Row(kGames), "1,1,1700000000,3,3,5,2");
    db.AddStar();
    db.AddObject();
    db.AddComet();
    EXPECT_EQ(Peek(File()).Row(kGames), "1,1,1700000000,4,4,6,2");
}

TEST_F(Statistics, UpdateDataModifiesSetsOrOnlyMovesTheSessionEnd) {
    DB& db = Launch();
    StartGame(db);
    now += 7;
    db.UpdateData("game", db.gameID, "stars_added", "5", "set");
    db.UpdateData("game", db.gameID, "stars_added", "2", "modify");
    EXPECT_EQ(Peek(File()).Row("SELECT stars_added FROM game"), "7");
    now += 7;
    db.UpdateData("game", db.gameID, "stars_added", "9", "replace");
    EXPECT_EQ(Peek(File()).Row("SELECT stars_added FROM game"), "7");
    EXPECT_EQ(Peek(File()).Row(kSessions), "1,1700000000,1700000014,1");
}

// Names reach a statement only when they are the schema's own; values are always bound.
TEST_F(Statistics, NamesOutsideTheSchemaAndHostileValuesChangeNothing) {
    DB& db = Launch();
    StartGame(db);
    db.UpdateData("game", db.gameID, "stars_added` = 99 --", "1", "modify");
    db.UpdateData("game; DROP TABLE game", db.gameID, "stars_added", "1", "modify");
    db.InsertRow("game", {{"black_holes`) VALUES (1,1,1) --", "1"}});
    db.UpdateData("game", db.gameID, "comets_added", "0' ; DROP TABLE game; --", "set");
    Peek peek(File());
    EXPECT_EQ(peek.Column("SELECT id FROM game"), std::vector<std::string>{"1"});
    EXPECT_EQ(peek.Row("SELECT stars_added FROM game"), "0");
    EXPECT_EQ(peek.Row("SELECT comets_added FROM game"), "0' ; DROP TABLE game; --");
    EXPECT_EQ(Log::Lines().size(), 3u);
}

TEST_F(Statistics, CountsBeforeAnyGameMatchNoRow) {
    DB& db = Launch();
    db.AddObjects(1, 1, 1);
    db.AddBlackHole();
    Peek peek(File());
    EXPECT_TRUE(peek.Column(kGames).empty());
    EXPECT_TRUE(peek.Column(kSessions).empty());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(Statistics, LaterRunsKeepTheRowsAndNeverReuseAnId) {
    StartGame(Launch());
    StartGame(Launch());  // a second run of the program; the first game's session ended with it
    Peek(File()).Run("DELETE FROM game WHERE id = 2");
    DB::needsSession = true;
    DB& third = Launch();
    StartGame(third);
    EXPECT_EQ(third.gameID, 3);
    EXPECT_EQ(Peek(File()).Column("SELECT id FROM game"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(Peek(File()).Column("SELECT id FROM _session"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(Statistics, CurTimeDropsTheFraction) {
    for (double t : {1000.9, 1000.0, 1000.5}) {
        now = t;
        EXPECT_EQ(DB::CurTime(), 1000) << t;
    }
    now = -0.5;
    EXPECT_EQ(DB::CurTime(), 0);
}

TEST_F(Statistics, AFolderThatCannotBeMadeIsLoggedAndSkipped) {
    testing::WriteText(folder.path() + "/documents", "a file where the folder should be");
    DB& db = Launch();
    EXPECT_FALSE(db.IsOpen());
    StartGame(db);
    db.AddObjects(1, 2, 3);
    EXPECT_EQ(db.sessionID, 0);
    EXPECT_EQ(db.gameID, 0);
    EXPECT_TRUE(DB::needsSession) << "a session that did not reach the file is asked for again";
    EXPECT_FALSE(Log::Lines().empty());

    // Once the folder can be made, the next statement opens the file and the tables.
    std::filesystem::remove(folder.path() + "/documents");
    StartGame(db);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.sessionID, 1);
    EXPECT_EQ(Peek(File()).Row(kGames), "1,1,1700000000,0,0,0,0");
}

// A pipe or a device where the database belongs is never opened: SQLite would wait on the
// pipe for a writer, or take the device's bytes. The warning is said once, with its count.
TEST_F(Statistics, APipeOrADeviceAtThePathIsSkippedWithOneWarning) {
    std::filesystem::create_directories(folder.path() + "/documents");
    for (bool pipe : {true, false}) {
        std::filesystem::remove(File());
        if (pipe) {
            ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", File());
        }
        Log::Clear();
        DB& db = Launch();
        for (int i = 0; i < 5; ++i) {
            StartGame(db);
            db.AddObjects(1, 1, 1);
        }
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.gameID, 0);
        ASSERT_EQ(Log::Lines().size(), 1u) << pipe;
        EXPECT_NE(Log::Lines()[0].find("is not a regular file (said"), std::string::npos)
            << Log::Lines()[0];
    }
}

TEST_F(Statistics, AFileThatIsNotADatabaseIsLoggedAndLeftAsItWas) {
    std::vector<std::uint8_t> text(5000, 'x');
    testing::WriteBytes(File(), text);
    DB& db = Launch();
    StartGame(db);
    db.AddObjects(1, 1, 1);
    db.AddBlackHole();
    EXPECT_EQ(db.gameID, 0);
    EXPECT_FALSE(Log::Lines().empty());
    for (const std::string& line : Log::Lines()) {
        EXPECT_NE(line.find("statistics"), std::string::npos) << line;
    }
    world.reset();
    EXPECT_EQ(testing::ReadBytes(File()), text);
    EXPECT_EQ(testing::Entries(folder.path() + "/documents"),
              std::vector<std::string>{"OVData.db"});
}

// When the game insert fails, the last inserted rowid is the session's; taking it as the
// game's id would count this game's black holes in an older game row.
TEST_F(Statistics, AFailedGameInsertSendsNoCountToAnOlderRow) {
    DB& db = Launch();
    StartGame(db);
    now += 1;
    Peek(File()).Run(
        "CREATE TRIGGER full BEFORE INSERT ON game BEGIN SELECT RAISE(ABORT, 'full'); END");
    DB::needsSession = true;
    StartGame(db);
    EXPECT_EQ(db.sessionID, 2);
    EXPECT_EQ(db.gameID, 0);
    db.AddBlackHole();
    db.AddObjects(5, 5, 5);
    EXPECT_EQ(Peek(File()).Column(kGames), std::vector<std::string>{"1,1,1700000000,0,0,0,0"});
}

// A disk that fills while the statistics are written, at several sizes: the writes past the
// limit fail as on a full disk. What was written before stays, the file stays a sound
// database, and statistics resume once there is room again.
TEST_F(Statistics, AFullDiskLeavesTheDatabaseReadableAndTheOldRowsIntact) {
    for (bool growing : {false, true}) {
        SCOPED_TRACE(growing ? "full once the file grows" : "full before any write");
        world.reset();
        std::filesystem::remove_all(folder.path() + "/documents");
        DB::needsSession = true;
        DB& db = Launch();
        StartGame(db);
        db.AddObjects(1, 2, 3);
        std::vector<std::string> games = Peek(File()).Column(kGames);
        std::vector<std::string> sessions = Peek(File()).Column(kSessions);
        Log::Clear();
        {
            FileSizeLimit full(growing ? std::filesystem::file_size(File()) : 0);
            for (int i = 0; i < 400; ++i) {
                StartGame(db);
                db.AddObjects(1, 1, 1);
                db.AddBlackHole();
            }
        }
        EXPECT_FALSE(Log::Lines().empty()) << "the failure is said";
        Peek peek(File());
        EXPECT_EQ(peek.Row("PRAGMA integrity_check"), "ok");
        std::vector<std::string> after = peek.Column(kGames);
        ASSERT_GE(after.size(), games.size());
        EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + games.size()), games);
        EXPECT_EQ(
            peek.Row("SELECT id || ',' || timein FROM _session"),
            sessions.at(0).substr(0, sessions.at(0).rfind(',', sessions.at(0).rfind(',') - 1)));
        if (!growing) {
            EXPECT_EQ(after, games) << "nothing reached a disk with no room";
        }
        EXPECT_FALSE(std::filesystem::exists(File() + "-journal"));

        now += 10;
        DB::needsSession = true;
        StartGame(db);
        EXPECT_GT(db.gameID, 0) << "statistics resume when there is room";
        EXPECT_EQ(
            Peek(File()).Row("SELECT COUNT(*) FROM game WHERE id = " + std::to_string(db.gameID)),
            "1");
    }
}

// Another program holding the file locked: every statement gives up at once, the menu starts
// a game that plays, the warning is said once, and the rows come once the lock is let go.
TEST_F(Statistics, AFileLockedByAnotherConnectionCostsOnlyTheStatistic) {
    DB& first = Launch();
    StartGame(first);
    world.reset();
    std::vector<std::string> games = Peek(File()).Column(kGames);
    Log::Clear();
    {
        Peek holder(File());
        holder.Run("BEGIN EXCLUSIVE");
        testing::ScriptedPlay play(
            {{"platform", "pc"},
             {"scene", "loader"},
             {"frames", 20},
             {"events",
              {testing::MouseDown(2, 5, 5), testing::MouseUp(3, 5, 5),
               testing::Call(5, "StartGame"), testing::KeyEvent(8, "Escape"),
               testing::KeyEvent(9, "Escape", false), testing::Call(11, "StartGame")}}});
        play.Run();
        EXPECT_TRUE(play.game().sun) << "the play scene runs";
        int warnings = 0;
        std::string log;
        for (const std::string& line : Log::Lines()) {
            log += line + "\n";
            if (line.find("statistics") != std::string::npos) ++warnings;
        }
        EXPECT_EQ(warnings, 1) << log;
        holder.Run("COMMIT");
    }
    EXPECT_EQ(Peek(File()).Column(kGames), games) << "nothing written past the lock";
    DB& db = Launch();
    now += 10;
    DB::needsSession = true;
    StartGame(db);
    EXPECT_EQ(Peek(File()).Column(kGames).size(), games.size() + 1);
}

TEST_F(Statistics, TheGameFindsTheComponentOnPersistent) {
    DB& db = Launch();
    EXPECT_EQ(FindStatistics(*world), &db);
    world->Find("Persistent")->name = "Elsewhere";
    EXPECT_EQ(FindStatistics(*world), nullptr);
}

TEST_F(Statistics, TheReaderGivesBackEveryRowAndNeverWrites) {
    DB& db = Launch();
    StartGame(db);
    db.AddObjects(1, 2, 3);
    world.reset();
    std::vector<std::uint8_t> before = testing::ReadBytes(File());
    StatisticsRead read = ReadStatistics(File());
    ASSERT_TRUE(read.statistics) << read.error;
    ASSERT_EQ(read.statistics->sessions.size(), 1u);
    ASSERT_EQ(read.statistics->games.size(), 1u);
    EXPECT_EQ(read.statistics->sessions[0].games, 1);
    EXPECT_EQ(read.statistics->games[0].objectsAdded, 2);
    EXPECT_EQ(read.statistics->games[0].cometsAdded, 3);
    EXPECT_EQ(testing::ReadBytes(File()), before);
    EXPECT_EQ(testing::Entries(folder.path() + "/documents"),
              std::vector<std::string>{"OVData.db"});

    EXPECT_FALSE(ReadStatistics(folder.path() + "/missing.db").statistics);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/missing.db"));
    testing::WriteText(folder.path() + "/text.db", "not a database at all");
    StatisticsRead damaged = ReadStatistics(folder.path() + "/text.db");
    EXPECT_FALSE(damaged.statistics);
    EXPECT_NE(damaged.error.find("not a statistics database"), std::string::npos) << damaged.error;
}

}  // namespace
}  // namespace orrery
