// `orrery-lab stats` on counts near the ends of 64 bits: a sum that cannot be held is refused
// in one line instead of wrapping, and the tables widen for long numbers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>

#include "app/lab/stat_totals.hpp"
#include "app/lab/stats_command.hpp"
#include "frontend/db.hpp"
#include "platform/application.hpp"
#include "platform/clock.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "support/temp_folder.hpp"

namespace orrery::lab {
namespace {

using orrery::testing::TempFolder;
// Checks the statistics command on star counts at the limits of 64-bit integers and on files it
// cannot get into. KioskWithStars records a database through the game's DB component, overwrites
// the star counts by SQL and returns the path; Stats runs the command on it in-process, and the
// tests read the status and both streams. AddCount, the addition that throws TotalsOverflow, is
// also called directly. The clock source, session flag and application paths belong to the whole
// process and are reset before the path is returned.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

struct Outcome {
    int status;
    std::string out, err;
};

Outcome Stats(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = StatsCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// A kiosk's database of one game per entry of `stars`, each row then given that star count
// directly, as a damaged or hostile file could hold it.
std::string KioskWithStars(const std::string& dir, const std::vector<std::int64_t>& stars) {
    Application::UseDataDir(dir);
    // The clock stands still, so the rows are dated 2026-01-01 00:00:00; a test below looks for
    // that closing :00 right beside the star count.
    double now = 1767225600;
    Clock::utcSource = [&] { return now; };
    HeadlessBackend backend;
    {
        World world(backend);
        DB* db = world.CreateObject("Persistent")->AddComponent<DB>();
        world.RunPendingStarts();
        DB::needsSession = true;
        db->StartSession();
        for (std::size_t i = 0; i < stars.size(); ++i) {
            db->AddGame();
            // SQLite numbers the rows of an empty table from 1, so entry 0 goes to id 1, the game
            // added just before.
            EXPECT_TRUE(db->DBQuery("UPDATE game SET stars_added = ? WHERE id = ?",
                                    {stars[i], static_cast<std::int64_t>(i + 1)}));
        }
    }
    // The source refers to the local now, so it has to go before the function returns. The flag
    // and the paths are statics that the next kiosk would otherwise inherit.
    Clock::utcSource = nullptr;
    DB::needsSession = true;
    Application::dataPath.clear();
    Application::screenshotsPath.clear();
    Application::persistentDataPath.clear();
    Application::documentsPath.clear();
    return dir + "/documents/OVData.db";
}

class StatsSums : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }
    TempFolder folder;
};

TEST_F(StatsSums, SumsPastSixtyFourBitsAreRefusedInOneLine) {
    struct Case {
        std::vector<std::int64_t> stars;
        bool json;
    };
    // kMost + 1 is one past the top. -kMost - 2 is -9223372036854775809, one below the lowest
    // 64-bit value, while -kMost - 1 would still fit. The JSON form must refuse in the same way as
    // the table.
    const Case cases[] = {
        {{kMost, 1}, false},
        {{kMost, 1}, true},
        {{-kMost, -2}, false},
    };
    for (const Case& c : cases) {
        // The folder is named after the second count: k1 for the first two cases, k-2 for the
        // last.
        std::string db = KioskWithStars(folder / ("k" + std::to_string(c.stars[1])), c.stars);
        Outcome o = c.json ? Stats({"--json", "--db", db}) : Stats({"--db", db});
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_NE(o.err.find("stars_added"), std::string::npos) << o.err;
    }
}

TEST_F(StatsSums, TheLargestCountIsHeldExactlyAndItsColumnWidens) {
    // The sum kMost + 0 is the largest that fits and must be printed to its last digit; on the way
    // through a double it would round to 9223372036854775808.
    std::string db = KioskWithStars(folder / "a", {kMost, 0});
    Outcome o = Stats({"--db", db});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find(", 9223372036854775807 stars"), std::string::npos) << o.out;
    // The row's start time and its count keep a space between them.
    EXPECT_NE(o.out.find(":00 9223372036854775807"), std::string::npos) << o.out;
    // kMost counted twice is 2^64 - 2, which wraps to -2 in 64 bits.
    EXPECT_EQ(o.out.find("-2 stars"), std::string::npos) << o.out;
}

TEST_F(StatsSums, AFleetThatCannotBeSummedIsRefusedAndAKioskThatCannotIsNamed) {
    // big and small each fit alone but come to kMost + 1 together; broken overflows by itself,
    // with two rows of kMost.
    std::string big = KioskWithStars(folder / "big", {kMost});
    std::string small = KioskWithStars(folder / "small", {1});
    std::string broken = KioskWithStars(folder / "broken", {kMost, kMost});

    // The sum over the fleet is what fails here, so no table is printed and the status is 2.
    Outcome fleet = Stats({"--db", big, "--db", small});
    EXPECT_EQ(fleet.status, 2);
    EXPECT_TRUE(fleet.out.empty()) << fleet.out;
    EXPECT_EQ(std::count(fleet.err.begin(), fleet.err.end(), '\n'), 1) << fleet.err;

    // Here the overflow stays inside one kiosk, which is treated like an unreadable file: named on
    // the error stream, shown as not read, and the status is 1.
    Outcome partly = Stats({"--db", broken, "--db", small});
    EXPECT_EQ(partly.status, 1) << partly.err;
    EXPECT_NE(partly.err.find(broken), std::string::npos) << partly.err;
    EXPECT_NE(partly.out.find("not read"), std::string::npos) << partly.out;
}

// A file another program holds locked is named as such, and a loop of links is not "missing".
TEST_F(StatsSums, ALockedFileAndALinkLoopAreCalledWhatTheyAre) {
    std::string db = KioskWithStars(folder / "a", {1});
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
    // A second connection takes SQLite's exclusive lock and holds it, by leaving its transaction
    // open, while the command runs.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Outcome locked = Stats({"--db", db});
    // Closing the connection rolls back its open transaction and frees the lock, which the last
    // check of this test needs.
    sqlite3_close(holder);
    // The first argument is the target, so loop2 points to loop1 and loop1 back to loop2, and
    // following either never reaches a file. A symbolic link may be made before its target exists.
    std::filesystem::create_symlink(folder / "loop1", folder / "loop2");
    std::filesystem::create_symlink(folder / "loop2", folder / "loop1");
    Outcome loop = Stats({"--db", folder / "loop1"});
    // outcome refers to locked or loop, which outlive the cases. never holds the wording that
    // would misname the problem.
    struct Case {
        const Outcome& outcome;
        const char* mentions;
        const char* never;
    };
    for (const Case& c : {Case{locked, "locked by another program", "not a statistics database"},
                          Case{loop, "symbolic links", "no statistics database"}}) {
        EXPECT_EQ(c.outcome.status, 2);
        EXPECT_EQ(std::count(c.outcome.err.begin(), c.outcome.err.end(), '\n'), 1) << c.outcome.err;
        EXPECT_NE(c.outcome.err.find(c.mentions), std::string::npos) << c.outcome.err;
        EXPECT_EQ(c.outcome.err.find(c.never), std::string::npos) << c.outcome.err;
    }
    EXPECT_EQ(Stats({"--db", db}).status, 0) << "readable again once the lock is gone";
}

// AddCount changes the total passed to it and throws when the sum would leave the 64-bit range at
// either end. The last step lands exactly on the limit, kMost - 1 plus 1, and is accepted. total
// is set anew before each call, so no check builds on an earlier one.
TEST(StatTotals, AddingPastEitherEndThrowsAndLeavesNoWrappedValue) {
    std::int64_t total = kMost;
    EXPECT_THROW(AddCount(total, 1, "stars_added"), TotalsOverflow);
    total = std::numeric_limits<std::int64_t>::min();
    EXPECT_THROW(AddCount(total, -1, "stars_added"), TotalsOverflow);
    total = kMost - 1;
    AddCount(total, 1, "stars_added");
    EXPECT_EQ(total, kMost);
}

}  // namespace
}  // namespace orrery::lab
