// The rows waiting for the server: each kept once in its latest form, bounded during play,
// and the marks that say which rows a restart must send again.
#include "fleet/outbox.hpp"

#include <gtest/gtest.h>

namespace orrery::fleet {
namespace {

Versioned<SessionRow> Session(std::int64_t id, std::int64_t games) {
    return {{id, 100 * id, 100 * id + 5, games}, id};
}
Versioned<GameRow> Game(std::int64_t id, std::int64_t stars) {
    return {{id, 1, 100 * id, stars, 0, 0, 0}, id * 10 + stars};
}

class OutboxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        box.capacity = 4;
        box.backlogOpen = false;
    }
    void PutGame(const Versioned<GameRow>& row) { box.Put(box.games, box.droppedGame, row); }
    void PutSession(const Versioned<SessionRow>& row) {
        box.Put(box.sessions, box.droppedSession, row);
    }
    Outbox box;
};

TEST_F(OutboxTest, ARowWrittenAgainIsKeptOnceInItsLatestForm) {
    PutGame(Game(1, 1));
    PutGame(Game(1, 5));
    PutSession(Session(1, 1));
    Batch batch = box.Take(10);
    ASSERT_EQ(batch.games.size(), 1u);
    EXPECT_EQ(batch.games[0].row.starsAdded, 5);
    EXPECT_EQ(batch.games[0].version, 15) << "with the version of its latest form";
    EXPECT_EQ(batch.sessions.size(), 1u);
    EXPECT_TRUE(box.inFlight);
    box.Settle(batch, true);
    EXPECT_TRUE(box.inFlight) << "until what was sent is kept";
    box.Done();
    EXPECT_FALSE(box.inFlight);
    EXPECT_TRUE(box.games.empty());
}

TEST_F(OutboxTest, AFailedBatchGoesBackUnlessANewerFormCame) {
    PutGame(Game(1, 1));
    PutGame(Game(2, 1));
    Batch batch = box.Take(10);
    PutGame(Game(2, 9));
    box.Settle(batch, false);
    ASSERT_EQ(box.games.size(), 2u);
    EXPECT_EQ(box.games[1].row.starsAdded, 1);
    EXPECT_EQ(box.games[2].row.starsAdded, 9) << "the newer form stays";
}

TEST_F(OutboxTest, AFullOutboxLeavesNewRowsOutAndTheMarksBelowThem) {
    for (std::int64_t id = 1; id <= 6; ++id)
        PutGame(Game(id, 0));
    EXPECT_EQ(box.games.size(), 4u);
    EXPECT_EQ(box.dropped, 2u);
    PutGame(Game(4, 7));
    EXPECT_EQ(box.games[4].row.starsAdded, 7) << "a row already kept is still brought up to date";
    Batch batch = box.Take(10);
    box.Settle(batch, true);
    EXPECT_EQ(box.Marks({1, 1}).games, 4) << "the newest sent may change still";
    PutGame(Game(7, 0));
    box.Settle(box.Take(10), true);
    RowsFrom marks = box.Marks({1, 1});
    EXPECT_EQ(marks.games, 5) << "rows 5 and 6 never went; a restart sends them";
    EXPECT_EQ(marks.sessions, 1);
}

TEST_F(OutboxTest, TheFilesBacklogIsNotBounded) {
    box.backlogOpen = true;
    for (std::int64_t id = 1; id <= 10; ++id)
        PutSession(Session(id, 1));
    EXPECT_EQ(box.sessions.size(), 10u);
    EXPECT_EQ(box.dropped, 0u);
}

TEST_F(OutboxTest, MarksStopAtTheNewestSentRowAndAtAnyRowStillWaiting) {
    struct Case {
        std::vector<std::int64_t> sent, waiting;
        std::int64_t last, mark;
    };
    const Case cases[] = {
        {{}, {}, 3, 3},          // nothing happened: the old mark stands
        {{3, 4, 5}, {}, 3, 5},   // the newest may still change, so it goes again
        {{3, 4, 5}, {4}, 3, 4},  // a newer form of 4 waits
        {{7}, {8, 9}, 3, 7},     // rows after the newest sent wait
        {{}, {2}, 3, 2},         // a waiting row below the old mark
    };
    for (const Case& c : cases) {
        Outbox fresh;
        fresh.capacity = 100;
        Batch sent;
        for (std::int64_t id : c.sent)
            sent.games.push_back(Game(id, 0));
        fresh.Settle(sent, true);
        for (std::int64_t id : c.waiting)
            fresh.Put(fresh.games, fresh.droppedGame, Game(id, 0));
        EXPECT_EQ(fresh.Marks({1, c.last}).games, c.mark) << "case with mark " << c.mark;
    }
}

}  // namespace
}  // namespace orrery::fleet
