// A recorded session is written as the script players and tools have read since the first
// recording: a field to a line, ten frame times to a line, an event to a line with its frame,
// floats exact (negative zero kept), the starting system's text as it was given.
#include "platform/recording_backend.hpp"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.hpp"
#include "platform/input.hpp"
#include "platform/screen.hpp"

namespace orrery {
namespace {

TEST(RecordingBackend, WritesTheScriptInItsLayout) {
    Input::Reset();
    Screen::width = 1280;
    Screen::height = 720;
    HeadlessBackend device;
    device.frameDurations = {0.0166f, 0.1f,  1e-9f, 0.02f, 0.02f,  0.02f,
                             0.02f,   0.02f, 0.02f, 0.02f, 0.0213f};
    device.feedInput = [](int frame) {
        if (frame == 0) Input::FeedTouch(0, TouchPhase::Began, {1.5f, -0.0f});
        if (frame == 1) Input::FeedTouch(0, TouchPhase::Ended, {2.0f, 1.0f / 3});
        if (frame == 2) {
            Input::PressMouse(0);
            Input::MoveMouse({3, 4});
            Input::ReleaseMouse(0);
        }
        if (frame == 3) Input::Scroll(-0.0f);
        if (frame == 4) Input::PressKey(Key::LeftArrow);
        if (frame == 5) Input::ReleaseKey(Key::LeftArrow);
        if (frame == 9) Screen::width = 1100;
    };
    RecordingBackend recording(device);
    for (int frame = 0; frame < 11; ++frame) {
        recording.NextFrameDuration();
        recording.PollInput();
        Input::BeginFrame();
    }
    RecordingStart start{"webgl", "main", 7, 1767225600, "{\n  \"deltaT\": -0.0\n}\n"};
    EXPECT_EQ(recording.Script(start), R"({
  "recorded": true,
  "platform": "webgl",
  "scene": "main",
  "screen": [1280, 720],
  "seed": 7,
  "utcStart": 1767225600,
  "system": {
  "deltaT": -0.0
}
,
  "frames": 11,
  "frameTimes": [
    0.0166, 0.1, 1e-09, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02,
    0.0213
  ],
  "events": [
    {"frame": 0, "touch": {"id": 0, "phase": "began", "x": 1.5, "y": -0.0}},
    {"frame": 1, "touch": {"id": 0, "phase": "ended", "x": 2, "y": 0.33333334}},
    {"frame": 2, "mouse": {"down": 0}},
    {"frame": 2, "mouse": {"x": 3, "y": 4}},
    {"frame": 2, "mouse": {"up": 0}},
    {"frame": 3, "wheel": -0.0},
    {"frame": 4, "key": {"name": "LeftArrow"}},
    {"frame": 5, "key": {"name": "LeftArrow", "down": false}},
    {"frame": 9, "resize": [1100, 720]}
  ]
}
)");
    start.system.clear();
    RecordingBackend quiet(device);
    EXPECT_EQ(quiet.Script(start), R"({
  "recorded": true,
  "platform": "webgl",
  "scene": "main",
  "screen": [1100, 720],
  "seed": 7,
  "utcStart": 1767225600,
  "frames": 0,
  "frameTimes": [],
  "events": []
}
)");
    Screen::width = 1280;
}

}  // namespace
}  // namespace orrery
