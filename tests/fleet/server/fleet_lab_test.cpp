// The operator's commands against a real server: `fleet init` makes the tables a kiosk's role
// may then use without the right to make them, and a small `fleet simulate` loads exactly the
// fleet it says, once however often it runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/lab/fleet_command.hpp"
#include "app/lab/stats_command.hpp"
#include "fleet/server/fleet_server.hpp"
#include "fleet/server/kiosk_run.hpp"

namespace orrery::fleet::testing {
namespace {

using Json = nlohmann::json;

class Operator : public FleetServer {
  protected:
    int Lab(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
            const std::vector<std::string>& args, std::string& out) {
        ::setenv("PGPASSWORD", password.c_str(), 1);
        std::ostringstream text, err;
        int status = command(args, text, err);
        ::unsetenv("PGPASSWORD");
        EXPECT_EQ(err.str(), "");
        out = text.str();
        return status;
    }
};

TEST_F(Operator, InitMakesTablesThatARoleWithoutTheRightToMakeThemUses) {
    std::string out;
    ASSERT_EQ(Lab(lab::FleetCommand, {"init", Url()}, out), 0);
    EXPECT_NE(out.find("kiosk, session and game are ready"), std::string::npos) << out;
    ASSERT_EQ(Lab(lab::FleetCommand, {"init", Url()}, out), 0) << "a second init changes nothing";
    EXPECT_EQ(
        Admin("orrery",
              "SELECT indexname FROM pg_indexes WHERE tablename IN ('session', "
              "'game') ORDER BY indexname"),
        (std::vector<std::string>{"game_pkey", "game_time", "session_pkey", "session_timein"}));
    Admin("orrery", "DROP ROLE IF EXISTS limited_kiosk");
    Admin("orrery", "CREATE ROLE limited_kiosk LOGIN PASSWORD '" + password + "'");
    Admin("orrery", "REVOKE CREATE ON SCHEMA public FROM PUBLIC");
    Admin("orrery", "GRANT SELECT, INSERT, UPDATE ON kiosk, session, game TO limited_kiosk");
    {
        KioskRun kiosk;
        kiosk.Launch(Config(kiosk.folder.path(), "limited", "",
                            "postgresql://limited_kiosk@127.0.0.1:" + port + "/orrery"));
        kiosk.Play(2, 3);
        ASSERT_TRUE(kiosk.sender->WaitSent(20)) << ::testing::PrintToString(kiosk.Warnings());
        EXPECT_EQ(kiosk.Warnings(), std::vector<std::string>{});
        EXPECT_EQ(Count("SELECT count(*) FROM game"), 2);
    }
    for (const char* table : {"game", "session", "kiosk"})
        Admin("orrery", std::string("DROP TABLE ") + table);
    Admin("orrery", "DROP OWNED BY limited_kiosk");
    Admin("orrery", "DROP ROLE limited_kiosk");
}

TEST_F(Operator, ASmallSimulatedFleetLoadsOnceHoweverOftenItRuns) {
    std::string out;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(
            Lab(lab::FleetCommand,
                {"simulate", "--kiosks", "7", "--days", "3", "--connections", "3", Url()}, out),
            0);
        EXPECT_NE(out.find("420 sessions and 840 games"), std::string::npos) << out;
    }
    ASSERT_EQ(Lab(lab::StatsCommand, {"--json", "--db", Url()}, out), 0);
    Json report = Json::parse(out);
    ASSERT_EQ(report["kiosks"].size(), 7u);
    EXPECT_EQ(report["kiosks"][0]["db"], "sim-0001");
    EXPECT_EQ(report["kiosks"][6]["totals"]["sessions"], 60);
    EXPECT_EQ(report["fleet"]["totals"]["sessions"], 420);
    EXPECT_EQ(report["fleet"]["totals"]["games"], 840);
    EXPECT_EQ(report["fleet"]["last_game"], 1798761600 - 86400 + 9 * 3600 + 19 * 1500 + 660);
    ASSERT_EQ(Lab(lab::StatsCommand, {"--json", "--db", Url(), "--since", "2026-12-31"}, out), 0);
    EXPECT_EQ(Json::parse(out)["fleet"]["totals"]["games"], 7 * 40) << "the last day's games";
}

}  // namespace
}  // namespace orrery::fleet::testing
