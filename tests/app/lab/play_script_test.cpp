// The play script's one format: what WritePlayScript writes, ReadPlayScript takes back to the
// same script, floats to the bit; the events a scene load and a let-go add to it; and the soak's
// compact record of events, which gives back what it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/lab/event_record.hpp"
#include "app/lab/play_command.hpp"
#include "support/lab_outcome.hpp"
#include "support/temp_folder.hpp"

namespace orrery::lab {
namespace {

std::string Written(const PlayScript& script) {
    std::ostringstream text;
    WritePlayScript(script, text);
    return text.str();
}

PlayScript ReadBack(const PlayScript& script) {
    return ReadPlayScript(nlohmann::json::parse(Written(script)));
}

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SamePoint(const std::optional<Vector2>& a, const std::optional<Vector2>& b) {
    if (!a || !b) return !a && !b;
    return SameBits(a->x, b->x) && SameBits(a->y, b->y);
}

bool SameKind(const ScriptedKind& a, const ScriptedKind& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, ScriptedTouch>) {
                return x.id == y.id && x.phase == y.phase && SamePoint(x.at, y.at);
            } else if constexpr (std::is_same_v<T, ScriptedMouse>) {
                return SamePoint(x.at, y.at) && x.down == y.down && x.up == y.up;
            } else if constexpr (std::is_same_v<T, ScriptedWheel>) {
                return SameBits(x.notches, y.notches);
            } else if constexpr (std::is_same_v<T, ScriptedKey>) {
                return x.key == y.key && x.down == y.down;
            } else if constexpr (std::is_same_v<T, ScriptedResize>) {
                return x.width == y.width && x.height == y.height;
            } else if constexpr (std::is_same_v<T, ScriptedCall>) {
                return x.name == y.name;
            } else if constexpr (std::is_same_v<T, ScriptedLoad>) {
                return x.scene == y.scene;
            } else {
                return true;
            }
        },
        a);
}

void ExpectSameScript(const PlayScript& a, const PlayScript& b) {
    EXPECT_EQ(a.session.platform, b.session.platform);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.session.screenWidth, b.session.screenWidth);
    EXPECT_EQ(a.session.screenHeight, b.session.screenHeight);
    EXPECT_TRUE(SameBits(a.session.pixelRatio, b.session.pixelRatio));
    EXPECT_TRUE(SameBits(a.session.frameTime, b.session.frameTime));
    ASSERT_EQ(a.session.frameTimes.size(), b.session.frameTimes.size());
    for (std::size_t i = 0; i < a.session.frameTimes.size(); ++i)
        EXPECT_TRUE(SameBits(a.session.frameTimes[i], b.session.frameTimes[i])) << i;
    EXPECT_EQ(a.session.seed, b.session.seed);
    EXPECT_EQ(a.utcStart, b.utcStart);
    EXPECT_EQ(a.showInterface, b.showInterface);
    EXPECT_EQ(a.frames, b.frames);
    ASSERT_EQ(a.events.size(), b.events.size());
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        EXPECT_EQ(a.events[i].frame, b.events[i].frame) << i;
        EXPECT_TRUE(SameKind(a.events[i].kind, b.events[i].kind)) << "event " << i;
    }
}

ScriptedEvent At(int frame, ScriptedKind kind) {
    return {frame, std::move(kind), ""};
}

// Every kind of event and every field a script carries, with floats that a careless writer
// would round: a tenth, a third, a denormal, negative zero, a huge one.
PlayScript EveryField() {
    PlayScript script;
    script.session.platform = "webgl";
    script.scene = "intro web";
    script.session.screenWidth = 811;
    script.session.screenHeight = 403;
    script.session.pixelRatio = 1.0f / 3.0f + 1;
    script.session.frameTime = 1.0f / 30.0f;
    script.session.frameTimes = {0.1f, 1e-7f, 0.0166666675f};
    script.session.seed = 4000000000u;
    script.utcStart = 1800000123;
    script.showInterface = true;
    script.frames = 41;
    script.events = {
        At(0, ScriptedTouch{0, TouchPhase::Began, Vector2(0.1f, 1e-40f)}),
        At(0, ScriptedTouch{1, TouchPhase::Began, Vector2(-0.0f, 719.99994f)}),
        At(1, ScriptedTouch{0, TouchPhase::Moved, Vector2(1.2345679e30f, 2)}),
        At(1, ScriptedTouch{1, TouchPhase::Stationary, std::nullopt}),
        At(2, ScriptedTouch{0, TouchPhase::Ended, Vector2(5, 6)}),
        At(2, ScriptedTouch{1, TouchPhase::Canceled, std::nullopt}),
        At(3, ScriptedMouse{Vector2(1.0f / 3.0f, 2), 0, std::nullopt}),
        At(4, ScriptedMouse{std::nullopt, std::nullopt, 2}),
        At(4, ScriptedMouse{std::nullopt, std::nullopt, std::nullopt}),
        At(5, ScriptedWheel{-2.9999998f}),
        At(6, ScriptedKey{Key::LeftArrow, true}),
        At(6, ScriptedKey{Key::F12, false}),
        At(7, ScriptedResize{1, 16384}),
        At(8, ScriptedCall{"DeltaPlus"}),
        At(9, ScriptedLoad{"main web"}),
        At(9, ScriptedLetGo{}),
        At(40, ScriptedTouch{0, TouchPhase::Began, Vector2(7, 8)}),
    };
    return script;
}

TEST(PlayScript, WhatIsWrittenReadsBackToTheSameScriptAndTheSameText) {
    PlayScript unseeded = EveryField();
    unseeded.session.seed.reset();
    unseeded.session.frameTimes.clear();
    unseeded.showInterface = false;
    // Two pieces of news for one finger in a frame, as a recording holds them.
    PlayScript recorded = EveryField();
    recorded.events.push_back(At(40, ScriptedTouch{0, TouchPhase::Moved, Vector2(9, 9)}));
    PlayScript empty;
    empty.scene = "main mobile";
    PlayScript every = EveryField();
    for (PlayScript* script : {&every, &unseeded, &recorded, &empty}) {
        SCOPED_TRACE(Written(*script));
        PlayScript back = ReadBack(*script);
        ExpectSameScript(*script, back);
        EXPECT_EQ(Written(back), Written(*script));
    }
}

TEST(PlayScript, TheSoaksRecordGivesBackEveryKindOfEventToTheBitUpToAFrame) {
    PlayScript every = EveryField();
    every.events.push_back(At(40, ScriptedLoad{"credits"}));
    every.events.push_back(At(40, ScriptedCall{"DeltaPlus"}));
    EventRecord record;
    for (const ScriptedEvent& event : every.events)
        record.Add(event);
    EXPECT_EQ(record.size(), every.events.size());
    EXPECT_EQ(record.bytes(), 16 * every.events.size()) << "a fifth of an event's own size";
    for (int frame : {41, 5, 0}) {
        std::vector<ScriptedEvent> back = record.EventsBefore(frame);
        std::size_t expected = static_cast<std::size_t>(
            std::count_if(every.events.begin(), every.events.end(),
                          [frame](const ScriptedEvent& e) { return e.frame < frame; }));
        ASSERT_EQ(back.size(), expected) << "before frame " << frame;
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].frame, every.events[i].frame);
            EXPECT_TRUE(SameKind(back[i].kind, every.events[i].kind)) << "event " << i;
            EXPECT_EQ(back[i].path, "events[" + std::to_string(i) + "]");
        }
    }
}

TEST(PlayScript, SceneLoadsAndLettingGoAreReadAndMalformedOnesRefused) {
    struct Case {
        const char* event;
        const char* message;  // none when the event is read
    };
    const Case cases[] = {
        {R"({"frame": 0, "load": "credits"})", nullptr},
        {R"({"frame": 0, "letGo": true})", nullptr},
        {R"({"frame": 0, "load": ""})", "events[0].load: expected the name of a scene"},
        {R"({"frame": 0, "load": 3})", "events[0].load: expected"},
        {R"({"frame": 0, "letGo": false})", "events[0].letGo: expected true"},
        {R"({"frame": 0, "load": "main", "letGo": true})",
         "events[0]: expected exactly one of touch, mouse, wheel, key, resize, call, load, letGo"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({"platform": "pc", "events": [)") + c.event + "]}";
        testing::LabOutcome o = testing::CaptureLab(
            [](std::string input, std::ostream& out, std::ostream& err) {
                return PlayScenario(std::move(input), out, err);
            },
            text);
        if (!c.message) {
            EXPECT_EQ(o.status, 0) << text << ": " << o.err;
            continue;
        }
        testing::ExpectRejected(o, text, c.message, "orrery-lab play: ");
    }
}

TEST(PlayScript, AScriptThatLoadsASceneMovesOnAndOneThatLoadsNoSceneStops) {
    testing::TempDataDir folder;
    auto play = [](const std::string& scene) {
        std::ostringstream out, err;
        std::string text = R"({"platform": "pc", "scene": "intro", "frames": 3, "events": [)"
                           R"({"frame": 1, "load": ")" +
                           scene + R"("}]})";
        int status = PlayScenario(text, out, err);
        return testing::LabOutcome{status, out.str(), err.str()};
    };
    nlohmann::json state = testing::LabJson(play("credits"));
    EXPECT_EQ(state["scene"], "credits");
    testing::LabOutcome nowhere = play("nowhere");
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_EQ(nowhere.err, "orrery-lab play: events[0].load: no scene named \"nowhere\"\n");
}

}  // namespace
}  // namespace orrery::lab
