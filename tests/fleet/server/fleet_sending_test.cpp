// Kiosks sending to a real PostgreSQL server: the server ends with the rows of each kiosk's
// file, whatever happened on the way (an outage, a kill in the middle of a send, a database
// made anew), and trouble costs one warning.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/lab/fleet_command.hpp"
#include "fleet/fleet_schema.hpp"
#include "fleet/server/fleet_server.hpp"
#include "fleet/server/kiosk_run.hpp"
#include "platform/clock.hpp"

namespace orrery::fleet::testing {
namespace {

using orrery::testing::TempFolder;

// A kiosk's play from the loader: a session of two games, as the menu starts them.
constexpr const char* kScript =
    R"({"platform":"pc","scene":"loader","frames":900,"events":[)"
    R"({"frame":2,"mouse":{"x":5,"y":5,"down":0}},{"frame":3,"mouse":{"up":0}},)"
    R"({"frame":5,"call":"StartGame"},{"frame":400,"key":{"name":"Escape","down":true}},)"
    R"({"frame":401,"key":{"name":"Escape","down":false}},{"frame":500,"call":"StartGame"}]})";

std::string FileDatabaseId(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string id;
    if (sqlite3_prepare_v2(db, "SELECT database_id FROM _fleet", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        id = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return id;
}

void ExpectSameRows(const Statistics& server, const Statistics& file) {
    ASSERT_EQ(server.sessions.size(), file.sessions.size());
    ASSERT_EQ(server.games.size(), file.games.size());
    for (std::size_t i = 0; i < file.sessions.size(); ++i)
        EXPECT_EQ(server.sessions[i], file.sessions[i]) << "session " << file.sessions[i].id;
    for (std::size_t i = 0; i < file.games.size(); ++i)
        EXPECT_EQ(server.games[i], file.games[i]) << "game " << file.games[i].id;
}

class Sending : public FleetServer {
  protected:
    void SetUp() override {
        FleetServer::SetUp();
        Clock::utcSource = [this] { return now += 3; };
    }
    void TearDown() override {
        Clock::utcSource = nullptr;
        Application::UseDataDir("");
    }
    void ExpectOnServer(KioskRun& kiosk, const std::string& name) {
        std::string id = FileDatabaseId(kiosk.File());
        ASSERT_FALSE(id.empty());
        ExpectSameRows(ServerRows(name, id), kiosk.FileRows());
    }
    double now = 1767225600;
};

TEST_F(Sending, AScriptedKioskSessionReachesTheServerWithItsFilesRows) {
    TempFolder folder;
    Application::UseDataDir(folder.path());
    orrery::testing::WriteText(folder / "play.json", kScript);
    std::ostringstream out, err;
    ASSERT_EQ(
        lab::PlayWithFleet(folder / "play.json", WriteConf(folder.path(), "foyer"), 30, out, err),
        0)
        << err.str();
    EXPECT_EQ(err.str(), "");
    std::string file = folder / "documents/OVData.db";
    StatisticsRead local = ReadStatistics(file);
    ASSERT_TRUE(local.statistics) << local.error;
    ASSERT_EQ(local.statistics->games.size(), 2u);
    ExpectSameRows(ServerRows("foyer", FileDatabaseId(file)), *local.statistics);
}

TEST_F(Sending, AServerStoppedDuringPlayIsCaughtUpWithoutDuplicates) {
    KioskRun kiosk;
    kiosk.Launch(Config(kiosk.folder.path(), "hall"));
    kiosk.Play(2, 1);
    ASSERT_TRUE(kiosk.sender->WaitSent(20));
    Control("stop");
    kiosk.Play(3, 2);
    EXPECT_FALSE(kiosk.sender->WaitSent(1)) << "nothing reaches a stopped server";
    Control("start-again");
    ASSERT_TRUE(kiosk.sender->WaitSent(30));
    ExpectOnServer(kiosk, "hall");
    EXPECT_EQ(Count("SELECT count(*) FROM game"), 5);
    EXPECT_EQ(Count("SELECT count(*) FROM session"), 2);
    std::vector<std::string> warnings = kiosk.Warnings();
    EXPECT_EQ(warnings.size(), 1u)
        << "one warning for the outage, however many tries: " << ::testing::PrintToString(warnings);
}

TEST_F(Sending, AStatementThatReachesTheServerLateReplacesNoNewerValues) {
    KioskRun kiosk;
    kiosk.Launch(Config(kiosk.folder.path(), "late"));
    kiosk.Play(2, 1);
    ASSERT_TRUE(kiosk.sender->WaitSent(20));
    // What a run left behind had sent before these writes, arriving only now.
    Statistics file = kiosk.FileRows();
    Batch stale;
    stale.sessions.push_back({file.sessions[0], 1});
    stale.games.push_back({file.games[0], 1});
    stale.sessions[0].row.games = 0;
    stale.games[0].row.starsAdded = 0;
    std::string error;
    auto server = ServerConnection::Open(Config(kiosk.folder.path(), "late"), error);
    ASSERT_TRUE(server) << error;
    std::vector<std::string> ids = Admin("orrery", "SELECT id FROM kiosk WHERE name = 'late'");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(UpsertRows(*server, std::stoll(ids[0]), stale), "");
    ExpectOnServer(kiosk, "late");
}

TEST_F(Sending, AHungServerAndARestartLeaveTheFilesRowsOnTheServer) {
    KioskRun kiosk;
    kiosk.Launch(Config(kiosk.folder.path(), "hung"));
    kiosk.Play(1, 1);
    ASSERT_TRUE(kiosk.sender->WaitSent(20));
    Control("pause");
    kiosk.Play(2, 2);  // sent into a server that answers nothing
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kiosk.Launch(Config(kiosk.folder.path(), "hung"));  // the old run's sender is left behind
    kiosk.Play(1, 3);
    Control("resume");
    ASSERT_TRUE(kiosk.sender->WaitSent(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the old statement lands
    ExpectOnServer(kiosk, "hung");
}

TEST_F(Sending, ADatabaseMadeAnewJoinsItsKioskNameWithoutMeetingOldRows) {
    KioskRun kiosk;
    kiosk.Launch(Config(kiosk.folder.path(), "lobby"));
    kiosk.Play(3, 4);
    ASSERT_TRUE(kiosk.sender->WaitSent(20));
    std::string oldId = FileDatabaseId(kiosk.File());
    Statistics oldRows = kiosk.FileRows();
    kiosk.Stop();
    std::filesystem::remove(kiosk.File());  // re-imaged: the file of what was sent stays
    kiosk.Launch(Config(kiosk.folder.path(), "lobby"));
    kiosk.Play(1, 9);
    ASSERT_TRUE(kiosk.sender->WaitSent(20));
    std::string newId = FileDatabaseId(kiosk.File());
    ASSERT_NE(newId, oldId);
    ExpectSameRows(ServerRows("lobby", oldId), oldRows);
    ExpectSameRows(ServerRows("lobby", newId), kiosk.FileRows());
    EXPECT_EQ(Count("SELECT count(*) FROM kiosk WHERE name = 'lobby'"), 2);
}

TEST_F(Sending, AWrongPasswordAndAMissingDatabaseWarnOnceEach) {
    struct Case {
        std::string connection, extra, says;
    };
    const Case cases[] = {
        {Url(), "password = not-the-one\n", "password authentication failed"},
        {Url("no_such_database"), "", "does not exist"},
    };
    for (const Case& c : cases) {
        KioskRun kiosk;
        kiosk.Launch(Config(kiosk.folder.path(), "door", c.extra, c.connection));
        kiosk.Play(2, 3);
        EXPECT_TRUE(WaitUntil([&] { return !kiosk.Warnings().empty(); }, 10));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // several more tries
        std::vector<std::string> warnings = kiosk.Warnings();
        ASSERT_EQ(warnings.size(), 1u) << c.says << ::testing::PrintToString(warnings);
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find(password), std::string::npos) << "the password is never said";
        EXPECT_EQ(warnings[0].find("not-the-one"), std::string::npos);
        EXPECT_EQ(kiosk.FileRows().games.size(), 2u) << "the file has every game all the same";
    }
}

TEST_F(Sending, AServerWhoseTablesDoNotFitWarnsOnceAndPlayGoesOn) {
    for (const char* table : {"game", "session", "kiosk"})
        Admin("other", std::string("DROP TABLE IF EXISTS ") + table);
    Admin("other",
          "CREATE TABLE kiosk (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name "
          "varchar(3) NOT NULL, database_id text NOT NULL, UNIQUE (name, database_id))");
    Admin("other", "GRANT ALL ON kiosk TO kiosk");
    KioskRun kiosk;
    kiosk.Launch(Config(kiosk.folder.path(), "atrium", "", Url("other")));
    kiosk.Play(2, 5);
    EXPECT_TRUE(WaitUntil([&] { return !kiosk.Warnings().empty(); }, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    kiosk.Play(1, 6);
    std::vector<std::string> warnings = kiosk.Warnings();
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("does not fit"), std::string::npos) << warnings[0];
    EXPECT_EQ(kiosk.FileRows().games.size(), 3u);
    for (const char* table : {"game", "session", "kiosk"})
        Admin("other", std::string("DROP TABLE IF EXISTS ") + table);
}

TEST_F(Sending, VerifyFullConnectsWithTheServersAuthorityAndWarnsWithAnother) {
    std::string tls = "postgresql://kiosk@localhost:" + port + "/orrery";
    KioskRun trusted;
    trusted.Launch(Config(trusted.folder.path(), "gallery",
                          "sslmode = verify-full\nsslrootcert = " + dir + "/ca.crt\n", tls));
    trusted.Play(1, 7);
    ASSERT_TRUE(trusted.sender->WaitSent(20)) << ::testing::PrintToString(trusted.Warnings());
    ExpectOnServer(trusted, "gallery");
    // The server's own certificate is no authority: the chain does not verify.
    KioskRun wary;
    wary.Launch(Config(wary.folder.path(), "annex",
                       "sslmode = verify-full\nsslrootcert = " + dir + "/server.crt\n", tls));
    wary.Play(1, 8);
    EXPECT_TRUE(WaitUntil([&] { return !wary.Warnings().empty(); }, 10));
    ASSERT_EQ(wary.Warnings().size(), 1u);
    EXPECT_NE(wary.Warnings()[0].find("certificate"), std::string::npos) << wary.Warnings()[0];
}

}  // namespace
}  // namespace orrery::fleet::testing
