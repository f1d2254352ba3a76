// `orrery-lab play` through the front end: scripts that start at the loader, calls of the
// menus' operations, and the files a run leaves behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/lab/play_command.hpp"
#include "frontend/db.hpp"
#include "platform/application.hpp"
#include "platform/screen.hpp"
#include "play/game_script.hpp"
#include "simulation/globals.hpp"
#include "support/temp_folder.hpp"

namespace orrery::lab {
namespace {

using nlohmann::json;

struct Outcome {
    int status;
    json out;
    std::string err;
};

class PlayFrontEnd : public ::testing::Test {
  protected:
    static Outcome Play(const json& script) {
        std::ostringstream out, err;
        int status = PlayScenario(script.dump(), out, err);
        return {status, status == 0 ? json::parse(out.str()) : json(), err.str()};
    }

    orrery::testing::TempDataDir folder;
};

json Call(int frame, const char* name) {
    return {{"frame", frame}, {"call", name}};
}
json Release(int frame) {
    return {{"frame", frame}, {"mouse", {{"up", 0}}}};
}
json Press(int frame) {
    return {{"frame", frame}, {"mouse", {{"x", 5}, {"y", 5}, {"down", 0}}}};
}
json Key(int frame, const char* name, bool down) {
    return {{"frame", frame}, {"key", {{"name", name}, {"down", down}}}};
}

TEST_F(PlayFrontEnd, AScriptFromTheLoaderRecordsASessionWithItsGames) {
    json script = {{"platform", "pc"},
                   {"scene", "loader"},
                   {"frames", 14},
                   {"events",
                    {Press(2), Release(3), Call(5, "StartGame"), Key(8, "Escape", true),
                     Key(9, "Escape", false), Call(11, "StartGame")}}};
    Outcome o = Play(script);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out["scene"], "main");
    EXPECT_EQ(o.out["files"]["settings"], nullptr);
    const json& db = o.out["files"]["database"];
    ASSERT_EQ(db["_session"].size(), 1u);
    EXPECT_EQ(db["_session"][0]["games"], 2);
    EXPECT_EQ(db["_session"][0]["timein"], 1767225600);
    ASSERT_EQ(db["game"].size(), 2u);
    EXPECT_EQ(db["game"][1]["session_id"], 1);
    EXPECT_EQ(Play(script).out["files"]["database"]["game"].size(), 4u)
        << "a second run under the same folder finds the first one's rows";
}

TEST_F(PlayFrontEnd, AnIdleReturnInAScriptOpensANewSession) {
    int idle = 181 * 60;
    json script = {{"platform", "pc"},
                   {"scene", "loader"},
                   {"utcStart", 1000},
                   {"frames", idle + 10},
                   {"events",
                    {Press(1), Release(2), Call(4, "StartGame"), Press(idle), Release(idle + 1),
                     Call(idle + 3, "StartGame")}}};
    Outcome o = Play(script);
    ASSERT_EQ(o.status, 0) << o.err;
    const json& sessions = o.out["files"]["database"]["_session"];
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]["timein"], 1000);
    EXPECT_EQ(sessions[1]["timein"], 1181) << "the run's clock moves with its frames";
    EXPECT_EQ(o.out["scene"], "main");
}

TEST_F(PlayFrontEnd, CallsReachEveryMenuOperation) {
    json menu = {
        {"platform", "mobile"},
        {"scene", "intro mobile"},
        {"frames", 12},
        {"events",
         {Call(1, "ToggleVolume"), Call(2, "ToggleFS"), Call(3, "ShowCredits"), Call(5, "Back")}}};
    Outcome o = Play(menu);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out["scene"], "intro mobile");
    EXPECT_TRUE(Screen::fullScreen) << "the mobile menu has no button for it, the call still works";
    EXPECT_EQ(
        o.out["files"]["settings"],
        json::parse(R"({"volumeOn":false,"placeTutorialDone":false,"camTutorialDone":false})"));
    EXPECT_EQ(o.out["files"]["database"], nullptr) << "no loader, no statistics";

    json web = {{"platform", "webgl"},
                {"scene", "intro web"},
                {"frames", 3},
                {"events", {Call(1, "ToggleFS")}}};
    Screen::fullScreen = false;
    ASSERT_EQ(Play(web).status, 0);
    EXPECT_TRUE(Screen::fullScreen);

    json quit = {
        {"platform", "pc"}, {"scene", "intro"}, {"frames", 50}, {"events", {Call(4, "ExitGame")}}};
    Outcome ended = Play(quit);
    ASSERT_EQ(ended.status, 0) << ended.err;
    EXPECT_TRUE(ended.out["quit"]);
    EXPECT_EQ(ended.out["frames"], 5) << "the run ends with the frame that quit";
}

TEST_F(PlayFrontEnd, ACallNoControlOfTheSceneKnowsIsAnError) {
    json script = {{"platform", "pc"},
                   {"scene", "credits"},
                   {"frames", 3},
                   {"events", {Call(1, "StartGame")}}};
    Outcome o = Play(script);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("no control of scene \"credits\""), std::string::npos) << o.err;
}

TEST_F(PlayFrontEnd, TheSameScriptGivesTheSameOutput) {
    json script = {{"platform", "pc"},
                   {"scene", "loader"},
                   {"seed", 4},
                   {"frames", 40},
                   {"events", {Press(2), Release(3), Call(5, "StartGame")}}};
    Outcome first = Play(script);
    std::filesystem::remove_all(folder / "documents");
    DB::needsSession = true;
    Outcome second = Play(script);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.dump(), second.out.dump());
}

}  // namespace
}  // namespace orrery::lab
