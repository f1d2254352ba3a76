// A session recorded as it reached the engine (uneven frame durations, several pieces of news
// for a finger in one frame, mouse, wheel, keys, a resize) plays back through `orrery-lab play`
// to the same state, bit for bit; old scripts without durations play as before.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "app/lab/play_command.hpp"
#include "app/lab/session.hpp"
#include "bodies/drag_object.hpp"
#include "frontend/system_file.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/recording_backend.hpp"
#include "platform/screen.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "play/reset_game.hpp"
#include "play/saved_system.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"
#include "support/lab_outcome.hpp"

namespace orrery {
namespace {

// A device: frames of uneven length and input fed through the engine's own calls, as a
// windowed backend feeds them.
class Device : public HeadlessBackend {
  public:
    std::function<void(int frame)> news;

    float NextFrameDuration() override {
        static constexpr float kDurations[] = {0.0166f, 0.0213f, 0.0139f, 0.0171f, 0.0402f};
        return kDurations[static_cast<std::size_t>(frame_) % std::size(kDurations)];
    }
    void PollInput() override {
        if (news) news(frame_);
        ++frame_;
    }

  private:
    int frame_ = 0;
};

Vector2 OnScreen(World& world, const char* name) {
    for (DragObject* item : world.FindAll<DragObject>()) {
        if (item->gameObject().name == name) {
            return Vector2(world.mainCamera()->WorldToScreenPoint(item->transform().position()));
        }
    }
    ADD_FAILURE() << "no dock item " << name;
    return Vector2(0.0f);
}

// A finger, or on the web the mouse, that crosses from one point to another with `pieces`
// moves in every frame.
void Cross(bool mouse, int frame, int first, int frames, int pieces, Vector2 from, Vector2 to) {
    if (frame < first || frame > first + frames) return;
    if (frame == first) {
        if (mouse) {
            Input::MoveMouse(from);
            Input::PressMouse(0);
        } else {
            Input::FeedTouch(0, TouchPhase::Began, from);
        }
        return;
    }
    for (int k = 1; k <= pieces; ++k) {
        float t = (static_cast<float>(frame - first - 1) + static_cast<float>(k) / pieces) /
                  static_cast<float>(frames);
        if (mouse) {
            Input::MoveMouse(from + (to - from) * t);
        } else {
            Input::FeedTouch(0, TouchPhase::Moved, from + (to - from) * t);
        }
    }
    if (frame < first + frames) return;
    if (mouse) {
        Input::ReleaseMouse(0);
    } else {
        Input::FeedTouch(0, TouchPhase::Ended, to);
    }
}

struct Played {
    std::string script;
    nlohmann::json state;
};

std::string LiveState(const GameScript& game) {
    JsonWriter json;
    json.BeginObject().Field("deltaT", game.deltaT).Field("numPlanets", game.numPlanets);
    lab::WritePlanets(json, game);
    lab::WriteParticles(json, "asteroids", game.asteroids);
    lab::WriteParticles(json, "comets", game.comets);
    Vector3 holder = game.camHolder->transform.position();
    json.Key("holder").BeginArray().Value(holder.x).Value(holder.y).Value(holder.z).EndArray();
    json.EndObject();
    return json.str();
}

Played PlayOnADevice(const std::string& platform, std::uint32_t seed,
                     const std::optional<SystemState>& system = std::nullopt) {
    ResetGame();
    Globals::version = platform;
    Screen::width = 1280;
    Screen::height = 720;
    Random::InitState(seed);
    Log::Clear();
    Input::Reset();
    Device device;
    RecordingBackend recording(device);
    World world(recording);
    RegisterScenes(world);
    std::string scene = PlatformNamed(platform).playScene;
    world.LoadSceneNow(scene);
    if (system) {
        StartSystem(world, *world.Find("Scripts")->GetComponent<GameScript>(), *system);
    } else {
        world.RunPendingStarts();
    }

    Vector2 jupiter = OnScreen(world, "Jupiter"), star = OnScreen(world, "Star");
    Vector2 mode(1280 - 90, 720 - 30);
    bool mouse = platform == "webgl";
    device.news = [&](int frame) {
        Cross(mouse, frame, 2, 12, 3, jupiter, {420, 430});     // a planet from the dock
        Cross(mouse, frame, 20, 10, 2, star, {900, 300});       // a star
        Cross(mouse, frame, 40, 6, 4, {200, 600}, {700, 450});  // a comet, swiped
        if (frame == 60) Input::MoveMouse(mode);
        if (frame == 61) Input::PressMouse(0);  // camera mode
        if (frame == 62) Input::ReleaseMouse(0);
        if (frame >= 63 && frame < 70) Input::MoveMouse(mode + Vector2(frame - 62, 0.3f * frame));
        if (frame == 70) Input::Scroll(1.5f);
        if (frame == 72) Input::PressKey(Key::LeftArrow);
        if (frame == 80) Input::ReleaseKey(Key::LeftArrow);
        if (frame == 85) Screen::width = 1100;
        if (frame == 90) Input::PressKey(Key::W);
        if (frame == 91) Input::ReleaseKey(Key::W);
    };
    world.RunFrames(240);
    GameScript* game = world.Find("Scripts")->GetComponent<GameScript>();
    RecordingStart start{platform, scene, seed, 1767225600, system ? WriteSystem(*system) : ""};
    return {recording.Script(start), nlohmann::json::parse(LiveState(*game))};
}

TEST(Recording, PlaysBackToTheSameStateBitForBit) {
    for (const char* platform : {"mobile", "pc", "webgl"}) {
        Played played = PlayOnADevice(platform, 11);
        nlohmann::json script = nlohmann::json::parse(played.script);
        ASSERT_EQ(script["frameTimes"].size(), 240u);
        EXPECT_EQ(script["frameTimes"][1].get<float>(), 0.0213f);
        ASSERT_GE(played.state["numPlanets"].get<int>(), 2) << platform << ": nothing dropped";
        ASSERT_GE(played.state["comets"].size(), 1u) << platform << ": no comet";

        nlohmann::json replay =
            testing::LabJson(testing::CaptureLab(lab::PlayScenario, played.script));
        EXPECT_EQ(replay["frames"], 240);
        EXPECT_EQ(replay["game"]["camMode"], true) << platform;
        EXPECT_EQ(replay["game"]["deltaT"].dump(), played.state["deltaT"].dump());
        for (const char* list : {"planets", "asteroids", "comets"})
            EXPECT_EQ(replay[list].dump(), played.state[list].dump()) << platform << " " << list;
        EXPECT_EQ(replay["camHolder"]["position"].dump(), played.state["holder"].dump())
            << platform;
    }
}

TEST(Recording, ASessionThatStartedFromASavedSystemPlaysBackFromIt) {
    SystemState system = ReadSystem(R"({"deltaT": -0.03, "planets": [
        {"title": "Sun", "isStar": true, "mass": 333000, "scale": 1},
        {"title": "Earth", "mass": 1, "scale": 0.16, "x": 3, "vy": -0.35}],
        "asteroids": [{"x": -4, "vy": 0.3}], "comets": [{"x": 6, "y": 2, "vx": 0.5}]})");
    Played played = PlayOnADevice("mobile", 3, system);
    ASSERT_GE(played.state["numPlanets"].get<int>(), 2);
    nlohmann::json replay = testing::LabJson(testing::CaptureLab(lab::PlayScenario, played.script));
    EXPECT_EQ(replay["game"]["deltaT"].get<float>(), -0.03f) << "the time step of the system";
    for (const char* list : {"planets", "asteroids", "comets"})
        EXPECT_EQ(replay[list].dump(), played.state[list].dump()) << list;
    EXPECT_EQ(replay["game"]["deltaT"].dump(), played.state["deltaT"].dump());

    nlohmann::json menu = nlohmann::json::parse(played.script);
    menu["scene"] = "intro mobile";
    testing::ExpectRejected(testing::CaptureLab(lab::PlayScenario, menu.dump()), "menu",
                            "is not a play scene", "orrery-lab play: ");
}

TEST(Recording, TheDurationsReachTheGame) {
    nlohmann::json script = nlohmann::json::parse(PlayOnADevice("mobile", 11).script);
    nlohmann::json as = testing::LabJson(testing::CaptureLab(lab::PlayScenario, script.dump()));
    script["frameTimes"][75] = 0.5f;  // while the arrow key pans the view
    nlohmann::json longer = testing::LabJson(testing::CaptureLab(lab::PlayScenario, script.dump()));
    EXPECT_NE(longer["camHolder"]["position"].dump(), as["camHolder"]["position"].dump());
}

TEST(Recording, FrameTimesAreCheckedAndOldScriptsKeepTheirFixedFrame) {
    struct Case {
        const char* script;
        const char* mentions;
    };
    const Case bad[] = {
        {R"({"frameTimes": 0.1})", "frameTimes"},
        {R"({"frameTimes": [0.1, 0]})", "frameTimes[1]"},
        {R"({"frameTimes": [-0.1]})", "frameTimes[0]"},
        {R"({"frameTimes": ["fast"]})", "frameTimes[0]"},
        {R"({"frameTimes": [1e9]})", "frameTimes[0]"},
    };
    for (const Case& c : bad) {
        testing::ExpectRejected(testing::CaptureLab(lab::PlayScenario, c.script), c.script,
                                c.mentions, "orrery-lab play: ");
    }
    // Too many is told by the count, not as if a duration were wrong.
    std::string many = "{\"frameTimes\": [0.1";
    for (long long i = 0; i < lab::kMaxFrames; ++i)
        many += ",0.1";
    many += "]}";
    testing::ExpectRejected(testing::CaptureLab(lab::PlayScenario, many), "many frameTimes",
                            "frameTimes: at most 1000000 durations, not 1000001",
                            "orrery-lab play: ");
    // Two pieces of news for one finger in one frame: refused in a written script, taken as
    // the device gave them in a recording.
    std::string twice = R"({"frames": 2, "events": [
        {"frame": 0, "touch": {"id": 0, "phase": "began", "x": 10, "y": 10}},
        {"frame": 1, "touch": {"id": 0, "phase": "moved", "x": 20, "y": 10}},
        {"frame": 1, "touch": {"id": 0, "phase": "moved", "x": 30, "y": 10}}]})";
    testing::ExpectRejected(testing::CaptureLab(lab::PlayScenario, twice), twice,
                            "already has news", "orrery-lab play: ");
    nlohmann::json recorded = nlohmann::json::parse(twice);
    recorded["recorded"] = true;
    EXPECT_EQ(testing::CaptureLab(lab::PlayScenario, recorded.dump()).status, 0);

    auto fps = [](const nlohmann::json& script) {
        nlohmann::json r = testing::LabJson(testing::CaptureLab(lab::PlayScenario, script.dump()));
        return r["labels"]["FPS Count"].get<std::string>();
    };
    EXPECT_EQ(fps({{"frames", 2}, {"frameTimes", {0.5, 0.25}}}), "4 FPS");
    EXPECT_EQ(fps({{"frames", 3}, {"frameTimes", {0.5, 0.25}}}), fps({{"frames", 3}}))
        << "past the durations the fixed frame time serves";
}

}  // namespace
}  // namespace orrery
