#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/lab/play_command.hpp"
#include "play/game_script.hpp"
#include "play/reset_game.hpp"
#include "support/lab_outcome.hpp"

namespace orrery::lab {
namespace {

using testing::LabOutcome;

LabOutcome Play(const std::string& script) {
    ResetGame();
    return testing::CaptureLab(PlayScenario, script);
}

nlohmann::json PlayJson(const std::string& script) {
    return testing::LabJson(Play(script));
}

TEST(LabPlay, MalformedScriptsGetOneClearLineAndStatusTwo) {
    struct Case {
        const char* script;
        const char* mentions;
    };
    const Case cases[] = {
        {"{not json", "not JSON"},
        {"[1]", "expected an object"},
        {R"({"scene": "nowhere"})", "no scene named \"nowhere\""},
        {R"({"screen": [0, 720]})", "screen"},
        {R"({"screen": [1280.5, 720]})", "screen"},
        {R"({"frameTime": -1})", "frameTime"},
        {R"({"pixelRatio": 0})", "pixelRatio: expected a number above 0 and at most 8"},
        {R"({"pixelRatio": -2})", "pixelRatio: expected a number above 0"},
        {R"({"pixelRatio": 8.5})", "pixelRatio: expected a number above 0"},
        {R"({"pixelRatio": 1e300})", "pixelRatio"},
        {R"({"pixelRatio": NaN})", "not JSON"},
        {R"({"pixelRatio": "NaN"})", "pixelRatio"},
        {R"({"frames": -1})", "frames"},
        {R"({"events": [{"wheel": 1}]})", "events[0].frame"},
        {R"({"events": [{"frame": 0}]})", "events[0]: expected exactly one of"},
        {R"({"events": [{"frame": 0, "wheel": 1, "call": "SwapMode"}]})", "exactly one"},
        {R"({"events": [{"frame": 0, "wheel": "up"}]})", "events[0].wheel"},
        {R"({"frames": 2, "events": [{"frame": 2, "wheel": 1}]})", "events[0].frame"},
        {R"({"events": [{"frame": 0, "touch": {"id": 0, "phase": "press", "x": 1, "y": 1}}]})",
         "events[0].touch.phase"},
        {R"({"events": [{"frame": 0, "touch": {"id": 99, "phase": "began", "x": 1, "y": 1}}]})",
         "events[0].touch.id"},
        {R"({"events": [{"frame": 0, "touch": {"id": 0, "phase": "began"}}]})", "needs x and y"},
        {R"({"events": [{"frame": 0, "touch": {"id": 0, "phase": "moved", "x": 1, "y": 1}}]})",
         "finger 0 is not down"},
        {R"({"events": [{"frame": 0, "touch": {"id": 1, "phase": "began", "x": 1, "y": 1}},
                        {"frame": 3, "touch": {"id": 1, "phase": "began", "x": 1, "y": 1}}]})",
         "events[1].touch: finger 1 is already down"},
        {R"({"events": [{"frame": 0, "touch": {"id": 0, "phase": "began", "x": 1, "y": 1}},
                        {"frame": 0, "touch": {"id": 0, "phase": "ended", "x": 1, "y": 1}}]})",
         "already has news in frame 0"},
        {R"({"events": [{"frame": 0, "touch": {"id": 0, "phase": "began", "x": 1, "y": 1}},
                        {"frame": 1, "touch": {"id": 0, "phase": "ended"}},
                        {"frame": 2, "touch": {"id": 0, "phase": "moved", "x": 1, "y": 1}}]})",
         "events[2].touch: finger 0 is not down"},
        {R"({"events": [{"frame": 0, "mouse": {"x": 1}}]})", "both x and y"},
        {R"({"events": [{"frame": 0, "mouse": {"down": 3}}]})", "events[0].mouse.down"},
        {R"({"events": [{"frame": 0, "key": {"name": "Hyper"}}]})", "no key named \"Hyper\""},
        {R"({"events": [{"frame": 0, "key": {"name": "W", "down": 1}}]})", "events[0].key.down"},
        {R"({"events": [{"frame": 0, "resize": [640]}]})", "events[0].resize"},
        {R"({"events": [{"frame": 0, "call": ""}]})", "events[0].call"},
        {R"({"events": [{"frame": 1, "call": "Explode"}]})",
         "events[0].call: no control of scene \"main mobile\" is bound to \"Explode\""},
    };
    for (const Case& c : cases) {
        testing::ExpectRejected(Play(c.script), c.script, c.mentions, "orrery-lab play: ");
    }
}

TEST(LabPlay, TheReportHoldsTheSceneTheControllerTheRigAndTheDock) {
    nlohmann::json r = PlayJson(R"({"platform": "webgl", "screen": [1000, 500], "events": [
        {"frame": 0, "call": "SwapMode"}, {"frame": 1, "wheel": 1},
        {"frame": 1, "key": {"name": "RightArrow"}}, {"frame": 2, "key": {"name": "RightArrow", "down": false}}]})");
    EXPECT_EQ(r["scene"], "main web");
    EXPECT_EQ(r["frames"], 3);
    const auto& game = r["game"];
    EXPECT_EQ(game["camMode"], true);
    EXPECT_EQ(game["deltaT"].get<float>(), -0.02f);
    EXPECT_EQ(game["numPlanets"], 1);
    EXPECT_EQ(game["pinchedCam"], true);
    EXPECT_TRUE(game["focus"].is_null());
    EXPECT_EQ(game["camOffset"].size(), 3u);
    EXPECT_NEAR(game["camBounds"][0].get<float>() / game["camBounds"][1].get<float>(), 2, 1e-5);
    EXPECT_EQ(r["planets"].size(), 1u);
    EXPECT_EQ(r["planets"][0]["title"], "Sun");
    EXPECT_FLOAT_EQ(r["camera"]["localZ"].get<float>(), -13.5f);
    // A screen shorter than 720 points keeps a desktop's points per unit: a narrower view.
    EXPECT_NEAR(r["camera"]["fieldOfView"].get<float>(),
                2 * std::atan(std::tan(M_PI / 6) * 500 / 720) * 180 / M_PI, 1e-3);
    EXPECT_FLOAT_EQ(r["camHolder"]["position"][0].get<float>(), 5.0f / 60);
    EXPECT_EQ(r["camHolder"]["rotation"], nlohmann::json::parse("[0, 0, 0, 1]"));
    EXPECT_EQ(r["labels"]["Mode Button Text"], "Place Mode");
    EXPECT_EQ(r["labels"]["Delta Text"], "Delta: -0.02");
    EXPECT_EQ(r["visible"]["Camera Mode"], true);
    EXPECT_EQ(r["visible"]["Dock"], false);
    EXPECT_EQ(r["visible"]["Dock Strip"], false);
    ASSERT_EQ(r["dock"].size(), 11u);
    EXPECT_EQ(r["dock"][2]["title"], "Earth");
    EXPECT_EQ(r["dock"][9]["type"], "belt");
    EXPECT_TRUE(r["dock"][9]["line"].empty());
    EXPECT_FALSE(r["dock"][10].contains("title"));
    for (const auto& item : r["dock"]) {
        EXPECT_NEAR(item["screen"][1].get<float>(), 48, 0.01) << item;
        EXPECT_EQ(item["touchId"], -1);
    }
    EXPECT_NE(std::find(r["log"].begin(), r["log"].end(), "place: (0.00, 0.00, 0.00)"),
              r["log"].end());
    EXPECT_TRUE(r["sounds"].is_array());
}

// A script that asks for the interface gets every shown element with its kind and pixels; one
// that does not gets the report it always got.
TEST(LabPlay, TheInterfaceIsListedInPixelsOnlyWhenAsked) {
    const char* screen = R"("platform": "mobile", "screen": [1170, 2532], "pixelRatio": 3)";
    nlohmann::json plain = PlayJson(std::string("{") + screen + "}");
    EXPECT_FALSE(plain.contains("ui"));
    nlohmann::json r = PlayJson(std::string("{") + screen + R"(, "ui": true})");
    ASSERT_TRUE(r.contains("ui"));
    r.erase("ui");
    EXPECT_EQ(r, plain) << "asking for the interface changes nothing else";
    nlohmann::json ui = PlayJson(std::string("{") + screen + R"(, "ui": true})")["ui"];
    std::map<std::string, nlohmann::json> byName;
    for (const auto& e : ui)
        byName[e["name"]] = e;
    ASSERT_TRUE(byName.count("Mode Button"));
    EXPECT_EQ(byName["Mode Button"]["kind"], "button");
    EXPECT_EQ(byName["Mode Button"]["rect"], nlohmann::json::parse("[1014, 2376, 132, 132]"))
        << "44 points at three pixels each, 8 points from the top right";
    EXPECT_EQ(byName["Readout Panel"]["kind"], "panel");
    EXPECT_EQ(byName["Drag Hint Text"]["kind"], "text");
    EXPECT_EQ(byName["Drag Hint Text"]["on"], "Drag Hint");
    EXPECT_EQ(byName["Drag Hint Text"]["lines"].size(), 4u);
    EXPECT_EQ(byName["Earth"]["kind"], "dock item");
    EXPECT_EQ(byName["Earth"]["on"], "Dock Strip");
    EXPECT_FALSE(byName.count("Release Focus")) << "Cam Mode's button is hidden in placing mode";
}

TEST(LabPlay, LeavingPlayReportsTheSceneReached) {
    nlohmann::json r = PlayJson(R"({"frames": 2, "events": [
        {"frame": 0, "key": {"name": "Escape"}}]})");
    EXPECT_EQ(r["scene"], "intro mobile");
    EXPECT_TRUE(r["game"].is_null());
    EXPECT_TRUE(r["planets"].empty());
    EXPECT_TRUE(r["dock"].empty());
}

// The scene's objects are listed by name in the order they were made; the asteroids stand
// where the first live asteroid was made, as its own object would. Three asteroids start the
// system, a swipe then makes a comet and a drop a cluster; the three fly out past the escape
// distance, or stay.
TEST(LabPlay, VisibleObjectsFollowTheOrderTheLiveAsteroidsWereMadeIn) {
    const std::string script = R"({"platform": "webgl", "seed": 3, "frames": 80,
        "system": {"planets": [{"title": "Sun", "isStar": true, "mass": 333000, "scale": 1}],
                   "asteroids": [{"x": 990, "vx": V}, {"x": 991, "y": 1, "vx": V},
                                 {"x": 992, "y": 2, "vx": V}]},
        "events": [{"frame": 5, "mouse": {"x": 640, "y": 300, "down": 0}},
                   {"frame": 6, "mouse": {"x": 700, "y": 330}},
                   {"frame": 7, "mouse": {"x": 760, "y": 360, "up": 0}},
                   {"frame": 12, "mouse": {"x": 1221, "y": 48, "down": 0}},
                   {"frame": 13, "mouse": {"x": 1000, "y": 300}},
                   {"frame": 14, "mouse": {"x": 900, "y": 400, "up": 0}}]})";
    struct Case {
        const char* speed;
        std::size_t asteroids;
        bool asteroidFirst;
    };
    for (const Case& c : {Case{"-10", 30, false}, Case{"0", 33, true}}) {
        std::string text = script;
        for (std::size_t at; (at = text.find("V}")) != std::string::npos;)
            text.replace(at, 1, c.speed);
        LabOutcome outcome = Play(text);
        nlohmann::json report = testing::LabJson(outcome);
        ASSERT_EQ(report["asteroids"].size(), c.asteroids) << c.speed;
        ASSERT_EQ(report["game"]["numComets"], 1) << c.speed;
        std::size_t visible = outcome.out.find("\"visible\"");
        std::size_t asteroid = outcome.out.find("\"Asteroid\"", visible);
        std::size_t comet = outcome.out.find("\"Comet\"", visible);
        ASSERT_NE(asteroid, std::string::npos);
        ASSERT_NE(comet, std::string::npos);
        EXPECT_EQ(asteroid < comet, c.asteroidFirst) << c.speed;
    }
}

TEST(LabPlay, TheSameScriptGivesTheSameBytes) {
    const char* script = R"({"seed": 7, "frames": 40, "events": [
        {"frame": 0, "touch": {"id": 0, "phase": "began", "x": 1105, "y": 48}},
        {"frame": 1, "touch": {"id": 0, "phase": "moved", "x": 900, "y": 500}},
        {"frame": 2, "touch": {"id": 0, "phase": "ended", "x": 900, "y": 500}},
        {"frame": 5, "touch": {"id": 1, "phase": "began", "x": 100, "y": 300}},
        {"frame": 8, "touch": {"id": 1, "phase": "ended", "x": 400, "y": 200}}]})";
    LabOutcome first = Play(script), second = Play(script);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    nlohmann::json r = nlohmann::json::parse(first.out);
    EXPECT_GT(r["asteroids"].size(), 0u);
    EXPECT_EQ(r["comets"].size(), 1u);
}

TEST(LabPlay, TheProgramReadsAFileOrStandardInput) {
    std::string lab = ORRERY_LAB_BINARY;
    auto status = [](const std::string& command) {
        int raw = std::system((command + " >/dev/null 2>&1").c_str());
        return WEXITSTATUS(raw);
    };
    EXPECT_EQ(status("echo '{\"frames\": 2}' | " + lab + " play -"), 0);
    EXPECT_EQ(status("echo '{\"frames\": \"two\"}' | " + lab + " play -"), 2);
    EXPECT_EQ(status(lab + " play /nonexistent/script.json"), 2);
}

}  // namespace
}  // namespace orrery::lab
