// The statistics database with a row sink: the file keeps an id of its own, each write hands
// the row as the file holds it, and a start hands over the rows from where the sink asks.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>

#include "frontend/db.hpp"
#include "frontend/statistics_reader.hpp"
#include "platform/clock.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/world.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

class RecordingSink : public StatisticsRowSink {
  public:
    RowsFrom Attach(const std::string& id) override {
        databaseIds.push_back(id);
        handedOver = false;
        return from;
    }
    void HandedOver() override { handedOver = true; }
    void SessionWritten(const SessionRow& row) override {
        sessions[row.id] = row;
        (handedOver ? duringPlay : backlog) += 1;
    }
    void GameWritten(const GameRow& row) override {
        games[row.id] = row;
        (handedOver ? duringPlay : backlog) += 1;
    }

    RowsFrom from;
    std::vector<std::string> databaseIds;
    std::map<std::int64_t, SessionRow> sessions;
    std::map<std::int64_t, GameRow> games;
    bool handedOver = false;
    int backlog = 0, duringPlay = 0;
};

class SharedRows : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::utcSource = [this] { return now; };
        DB::needsSession = true;
    }
    void TearDown() override {
        world.reset();
        Clock::utcSource = nullptr;
        DB::needsSession = true;
    }
    DB& Launch(std::shared_ptr<RecordingSink> with) {
        world.reset();
        world = std::make_unique<World>(backend);
        world->CreateObject("Persistent")->AddComponent<DB>();
        if (with) {
            EXPECT_TRUE(AttachRowSink(*world, with));
        }
        world->RunPendingStarts();
        DB::needsSession = true;
        return *world->Find("Persistent")->GetComponent<DB>();
    }
    void Play(DB& db, int games) {
        for (int i = 0; i < games; ++i) {
            if (DB::needsSession) db.StartSession();
            db.AddGame();
            now += 7;
            db.AddObjects(1, 2 + i, 3);
            db.AddBlackHole();
        }
    }
    std::string File() const { return folder.path() + "/documents/OVData.db"; }
    // Every table the file holds.
    std::vector<std::string> Tables() const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                           -1, &s, nullptr);
        std::vector<std::string> names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return names;
    }

    testing::TempDataDir folder;
    double now = 1700000000;
    HeadlessBackend backend;
    std::unique_ptr<World> world;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

TEST_F(SharedRows, TheSinkHoldsEveryRowAsTheFileDoesAfterEachWrite) {
    Play(Launch(sink), 3);
    StatisticsRead file = ReadStatistics(File());
    ASSERT_TRUE(file.statistics) << file.error;
    ASSERT_EQ(sink->sessions.size(), file.statistics->sessions.size());
    ASSERT_EQ(sink->games.size(), 3u);
    for (const SessionRow& row : file.statistics->sessions)
        EXPECT_EQ(sink->sessions[row.id], row);
    for (const GameRow& row : file.statistics->games)
        EXPECT_EQ(sink->games[row.id], row) << "game " << row.id;
    EXPECT_EQ(sink->games[3].objectsAdded, 4);
    EXPECT_EQ(sink->games[3].blackHoles, 1) << "the last write of the game reached the sink";
    EXPECT_EQ(sink->backlog, 0) << "a new file has nothing to hand over";
}

TEST_F(SharedRows, TheFileKeepsItsIdAndAFileMadeAnewGetsANewOne) {
    Play(Launch(sink), 1);
    Play(Launch(sink), 1);
    ASSERT_EQ(sink->databaseIds.size(), 2u);
    EXPECT_EQ(sink->databaseIds[0], sink->databaseIds[1]);
    EXPECT_EQ(sink->databaseIds[0].size(), 32u);
    world.reset();
    std::filesystem::remove(File());
    Launch(sink);
    ASSERT_EQ(sink->databaseIds.size(), 3u);
    EXPECT_NE(sink->databaseIds[2], sink->databaseIds[0]);
}

TEST_F(SharedRows, AStartHandsOverTheRowsFromWhereTheSinkAsks) {
    Play(Launch(nullptr), 4);
    auto later = std::make_shared<RecordingSink>();
    later->from = {2, 3};
    Launch(later);
    EXPECT_TRUE(later->handedOver);
    ASSERT_EQ(later->games.size(), 2u);
    EXPECT_EQ(later->games.begin()->first, 3);
    EXPECT_EQ(later->games.rbegin()->first, 4);
    EXPECT_EQ(later->sessions.size(), 0u) << "the file has one session, below the mark";
    EXPECT_EQ(later->backlog, 2);
}

TEST_F(SharedRows, WithoutASinkTheFileHoldsTheTwoTablesAlone) {
    Play(Launch(nullptr), 2);
    EXPECT_EQ(Tables(), (std::vector<std::string>{"_session", "game", "sqlite_sequence"}));
    world.reset();
    Launch(sink);
    EXPECT_EQ(Tables(),
              (std::vector<std::string>{"_fleet", "_session", "game", "sqlite_sequence"}));
}

}  // namespace
}  // namespace orrery
