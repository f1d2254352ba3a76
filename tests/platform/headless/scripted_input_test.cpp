// Scripted input on its own: each frame gets only its events, in the order given; a call
// reaches a button bound to the name before the scene's controllers; the first event that
// cannot be applied stops the feed; fingers must come and go as a device reports them.
#include "platform/headless/scripted_input.hpp"

#include <gtest/gtest.h>

#include "platform/controls.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/services.hpp"
#include "platform/world.hpp"

namespace orrery {
namespace {

class Counter : public ComponentOf<Counter, ControlTarget> {
  public:
    int pings = 0;
    bool CallControl(std::string_view name) override {
        if (name != "Ping") return false;
        ++pings;
        return true;
    }
};

ScriptedEvent At(int frame, ScriptedKind kind, std::string path) {
    return {frame, std::move(kind), std::move(path)};
}

TEST(ScriptedInput, EachFrameGetsItsOwnEventsAndAFailureStopsTheFeed) {
    ResetServices();
    HeadlessBackend backend;
    World world(backend);
    auto* counter = world.CreateObject("Controller")->AddComponent<Counter>();
    auto* button = world.CreateObject("Button")->AddComponent<Button>();
    button->action = "Ping";
    int presses = 0;
    button->onClick = [&presses] { ++presses; };
    auto* later = world.CreateObject("Other")->AddComponent<Counter>();

    ScriptedInput input({At(0, ScriptedKey{Key::W, true}, "events[0]"),
                         At(1, ScriptedCall{"Ping"}, "events[1]"),
                         At(2, ScriptedCall{"Nobody"}, "events[2]"),
                         At(2, ScriptedKey{Key::S, true}, "events[3]")});
    input.Feed(world, 0);
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_EQ(presses, 0) << "frame 1's call waits for frame 1";

    input.Feed(world, 1);
    EXPECT_EQ(presses, 1) << "a button bound to the name answers first";
    EXPECT_EQ(counter->pings, 0);
    button->onClick = nullptr;
    EXPECT_TRUE(CallControlNamed(world, "Ping"));
    EXPECT_EQ(counter->pings, 1) << "then the first controller that knows the name";
    EXPECT_EQ(later->pings, 0);

    input.Feed(world, 2);
    ASSERT_TRUE(input.failure());
    EXPECT_EQ(*input.failure(), "events[2].call: no control of scene \"\" is bound to \"Nobody\"");
    EXPECT_FALSE(Input::GetKey(Key::S)) << "nothing after the failure is applied";
}

TEST(ScriptedInput, FingersComeDownMoveAndComeUpWithOneNewsAFrame) {
    struct Case {
        const char* name;
        std::vector<ScriptedEvent> events;
        const char* fault;  // none for a script a device could give
    };
    auto touch = [](int frame, int id, TouchPhase phase, const char* path) {
        return At(frame, ScriptedTouch{id, phase, Vector2(1, 1)}, path);
    };
    const Case cases[] = {
        {"down, moved, up, down again",
         {touch(0, 0, TouchPhase::Began, "e0"), touch(1, 0, TouchPhase::Moved, "e1"),
          touch(2, 0, TouchPhase::Ended, "e2"), touch(3, 0, TouchPhase::Began, "e3")},
         nullptr},
        {"news of a finger that is not down",
         {touch(0, 1, TouchPhase::Moved, "e0")},
         "e0.touch: finger 1 is not down"},
        {"two pieces of news in one frame",
         {touch(0, 0, TouchPhase::Began, "e0"), touch(0, 0, TouchPhase::Moved, "e1")},
         "e1.touch: finger 0 already has news in frame 0"},
        {"a finger that comes down twice",
         {touch(0, 2, TouchPhase::Began, "e0"), touch(4, 2, TouchPhase::Began, "e1")},
         "e1.touch: finger 2 is already down"},
        {"fingers let go are up at once and may come down again",
         {touch(0, 0, TouchPhase::Began, "e0"), touch(0, 1, TouchPhase::Began, "e1"),
          At(1, ScriptedLetGo{}, "e2"), touch(1, 1, TouchPhase::Began, "e3"),
          touch(2, 0, TouchPhase::Began, "e4")},
         nullptr},
        {"a finger let go hears no more news",
         {touch(0, 0, TouchPhase::Began, "e0"), At(3, ScriptedLetGo{}, "e1"),
          touch(4, 0, TouchPhase::Moved, "e2")},
         "e2.touch: finger 0 is not down"},
        {"a cancelled finger is up from the next frame",
         {touch(0, 0, TouchPhase::Began, "e0"), touch(1, 0, TouchPhase::Canceled, "e1"),
          touch(2, 0, TouchPhase::Stationary, "e2")},
         "e2.touch: finger 0 is not down"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> fault = CheckFingers(c.events);
        if (c.fault) {
            EXPECT_EQ(fault.value_or("none"), c.fault) << c.name;
        } else {
            EXPECT_FALSE(fault) << c.name << ": " << *fault;
        }
    }
}

// A driver that makes its input as it goes (the soak) adds events frame by frame and takes the
// applied ones away; a scene load waits for the end of the frame, and letting go leaves nothing
// held and no news of a release.
TEST(ScriptedInput, EventsAddedAsTheRunGoesLoadScenesAndLetGo) {
    ResetServices();
    HeadlessBackend backend;
    World world(backend);
    int builds = 0;
    world.RegisterScene("next", [&builds](World&) { ++builds; });
    ScriptedInput input({});

    input.Add(At(0, ScriptedKey{Key::W, true}, "events[0]"));
    input.Add(At(0, ScriptedMouse{Vector2(5, 6), 0, std::nullopt}, "events[1]"));
    input.Add(At(0, ScriptedTouch{3, TouchPhase::Began, Vector2(1, 2)}, "events[2]"));
    input.Feed(world, 0);
    ASSERT_TRUE(Input::GetKey(Key::W) && Input::GetMouseButton(0) && Input::FindTouch(3));
    std::vector<ScriptedEvent> taken = input.TakeApplied();
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_TRUE(input.events().empty());

    input.Add(At(1, ScriptedLetGo{}, "events[3]"));
    input.Add(At(1, ScriptedLoad{"next"}, "events[4]"));
    input.Add(At(2, ScriptedLoad{"nowhere"}, "events[5]"));
    Input::BeginFrame();
    input.Feed(world, 1);
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "letting go is not a release the game hears";
    EXPECT_EQ(Input::FindTouch(3), nullptr);
    EXPECT_EQ(Input::mousePosition, Vector3(5, 6, 0)) << "the pointer stays where it was";
    EXPECT_EQ(builds, 0) << "the load waits for the end of the frame";
    EXPECT_EQ(input.TakeApplied().size(), 2u);
    EXPECT_EQ(input.events().size(), 1u) << "the event of the next frame stays";
    world.Frame();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(world.activeScene(), "next");

    input.Feed(world, 2);
    EXPECT_EQ(input.failure().value_or(""), "events[5].load: no scene named \"nowhere\"");
}

}  // namespace
}  // namespace orrery
