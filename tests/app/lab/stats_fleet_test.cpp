// `orrery-lab stats` over several kiosks' databases, and rows limited by UTC date: the totals
// side by side, the fleet's sum, and unreadable files named while the others are still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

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

constexpr double kJan1 = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr double kDay = 86400;

struct Outcome {
    int status;
    std::string out, err;
};

Outcome Stats(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = StatsCommand(args, out, err);
    return {status, out.str(), err.str()};
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct PlayedGame {
    double at;  // when the game starts
    int stars, objects, comets;
    bool newSession = false;
};

// A kiosk's database under dir/documents, written by the game's own statistics component.
std::string RecordKiosk(const std::string& dir, const std::vector<PlayedGame>& games) {
    Application::UseDataDir(dir);
    double now = 0;
    Clock::utcSource = [&] { return now; };
    HeadlessBackend backend;
    {
        World world(backend);
        DB* db = world.CreateObject("Persistent")->AddComponent<DB>();
        world.RunPendingStarts();
        DB::needsSession = true;
        for (const PlayedGame& g : games) {
            now = g.at;
            if (g.newSession) DB::needsSession = true;
            if (DB::needsSession) db->StartSession();
            db->AddGame();
            db->AddObjects(g.stars, g.objects, g.comets);
        }
    }
    Clock::utcSource = nullptr;
    DB::needsSession = true;
    Application::dataPath.clear();
    Application::screenshotsPath.clear();
    Application::persistentDataPath.clear();
    Application::documentsPath.clear();
    return dir + "/documents/OVData.db";
}

class Fleet : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        a = RecordKiosk(folder / "a", {{kJan1 + 60, 1, 2, 3}, {kJan1 + kDay, 0, 4, 0}});
        b = RecordKiosk(folder / "b", {{kJan1 + 2 * kDay, 2, 0, 5},
                                       {kJan1 + 3 * kDay - 1, 1, 1, 1, true},
                                       {kJan1 + 3 * kDay, 0, 0, 7, true}});
    }
    TempFolder folder;
    std::string a, b;
};

TEST_F(Fleet, TableShowsEachKioskAndTheFleetSideBySide) {
    Outcome o = Stats({"--db", a, "--db", b});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.err.empty()) << o.err;
    std::string pad(a.size() - std::string("kiosk").size(), ' ');
    std::string fleet = "fleet (2 of 2 kiosks)";
    std::string fleetPad(a.size() - fleet.size(), ' ');
    ASSERT_GE(a.size(), fleet.size());
    EXPECT_EQ(o.out,
              "Kiosks (times in UTC)\n"
              "kiosk" +
                  pad + "  sessions  games  stars  objects  comets  black holes  last game\n" + a +
                  "         1      2      1        6       3            0  2026-01-02 00:00:00\n" +
                  b +
                  "         3      3      3        1      13            0  2026-01-04 00:00:00\n" +
                  fleet + fleetPad +
                  "         4      5      4        7      16            0  2026-01-04 00:00:00\n");
}

TEST_F(Fleet, JsonHoldsEveryKiosksTotalsAndTheFleets) {
    Outcome o = Stats({"--json", "--db", a, "--db", b});
    ASSERT_EQ(o.status, 0) << o.err;
    nlohmann::json json = nlohmann::json::parse(o.out);
    ASSERT_EQ(json["kiosks"].size(), 2u);
    EXPECT_EQ(json["kiosks"][0]["db"], a);
    EXPECT_EQ(json["kiosks"][0]["totals"], nlohmann::json::parse(R"({"sessions":1,"games":2,
        "stars_added":1,"objects_added":6,"comets_added":3,"black_holes":0})"));
    EXPECT_EQ(json["kiosks"][1]["totals"]["comets_added"], 13);
    EXPECT_EQ(json["kiosks"][1]["last_game"], kJan1 + 3 * kDay);
    EXPECT_EQ(json["fleet"], nlohmann::json::parse(R"({"kiosks":2,"read":2,"totals":{
        "sessions":4,"games":5,"stars_added":4,"objects_added":7,"comets_added":16,
        "black_holes":0},"last_game":1767484800})"));
}

TEST_F(Fleet, UnreadableKiosksAreNamedAndTheOthersStillRead) {
    orrery::testing::WriteText(folder / "text.db", "this is not a database");
    Outcome o = Stats({"--db", folder / "none.db", "--db", a, "--db", folder / "text.db", "--db",
                       folder.path(), "--db", b});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(Lines(o.err), 3) << o.err;
    EXPECT_NE(o.err.find("no statistics database at " + folder / "none.db"), std::string::npos);
    EXPECT_NE(o.err.find(folder / "text.db" + " is not a statistics database"), std::string::npos);
    EXPECT_NE(o.err.find(folder.path() + " is a folder"), std::string::npos);
    EXPECT_NE(o.out.find(folder / "none.db"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("not read"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("fleet (2 of 5 kiosks)"), std::string::npos) << o.out;

    Outcome json = Stats({"--json", "--db", folder / "none.db", "--db", a, "--db", b});
    EXPECT_EQ(json.status, 1);
    nlohmann::json parsed = nlohmann::json::parse(json.out);
    EXPECT_TRUE(parsed["kiosks"][0].contains("error"));
    EXPECT_FALSE(parsed["kiosks"][0].contains("totals"));
    EXPECT_EQ(parsed["fleet"]["read"], 2);
    EXPECT_EQ(parsed["fleet"]["totals"]["games"], 5);

    Outcome none = Stats({"--db", folder / "none.db", "--db", folder / "text.db"});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.out.empty());
    EXPECT_EQ(Lines(none.err), 2) << none.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "none.db"));
}

// Day boundaries: --since takes its whole day, --until its whole day, in UTC.
TEST_F(Fleet, DatesLimitSessionsAndGamesByTheirStart) {
    struct Case {
        std::vector<std::string> range;
        int sessions, games, comets;
    };
    const Case cases[] = {
        {{}, 4, 5, 16},
        {{"--since", "2026-01-02"}, 3, 4, 13},
        {{"--until", "2026-01-02"}, 1, 2, 3},
        {{"--since", "2026-01-03", "--until", "2026-01-03"}, 2, 2, 6},
        {{"--since", "2026-01-04"}, 1, 1, 7},
        {{"--since", "2026-01-05"}, 0, 0, 0},
        {{"--until", "2025-12-31"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--json", "--db", a, "--db", b};
        args.insert(args.end(), c.range.begin(), c.range.end());
        Outcome o = Stats(args);
        ASSERT_EQ(o.status, 0) << o.err;
        nlohmann::json fleet = nlohmann::json::parse(o.out)["fleet"]["totals"];
        std::string which = c.range.empty() ? "no range" : c.range[0] + " " + c.range[1];
        EXPECT_EQ(fleet["sessions"], c.sessions) << which;
        EXPECT_EQ(fleet["games"], c.games) << which;
        EXPECT_EQ(fleet["comets_added"], c.comets) << which;
    }
}

TEST_F(Fleet, OneKioskWithDatesKeepsItsRowsForm) {
    Outcome o = Stats({"--db", b, "--since", "2026-01-04", "--until", "2026-01-04"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.rfind("Rows from 2026-01-04 to 2026-01-04 (UTC dates)\n\nSessions", 0), 0u)
        << o.out;
    EXPECT_NE(o.out.find("Totals: 1 sessions, 1 games, 0 stars, 0 objects, 7 comets"),
              std::string::npos)
        << o.out;

    Outcome json = Stats({"--json", "--db", b, "--until", "2026-01-03"});
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed["until"], "2026-01-03");
    EXPECT_EQ(parsed["games"].size(), 2u);
    EXPECT_EQ(parsed["sessions"].size(), 2u);
}

TEST_F(Fleet, BadDatesGetOneLineAndStatusTwo) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--since", "2026-1-1"},
             {"--since", "2026-02-30"},
             {"--until", "2025-02-29"},
             {"--until", "2026-13-01"},
             {"--since", "yesterday"},
             {"--since", "2026-01-01'; DROP TABLE game; --"},
             {"--since", "2026-01-03", "--until", "2026-01-02"},
             {"--until"},
         }) {
        args.insert(args.begin(), {"--db", a, "--db", b});
        Outcome o = Stats(args);
        EXPECT_EQ(o.status, 2) << args[4];
        EXPECT_TRUE(o.out.empty()) << args[4];
        EXPECT_EQ(Lines(o.err), 1) << o.err;
    }
    EXPECT_EQ(Stats({"--db", a, "--since", "2024-02-29"}).status, 0);
}

}  // namespace
}  // namespace orrery::lab
