#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/scripted_play.hpp"
#include "support/temp_folder.hpp"

namespace orrery::testing {
namespace {

// Camera mode from frame 0; the events that follow start at frame 1.
Json CameraScript(const char* platform, int frames, std::vector<Json> events) {
    events.insert(events.begin(), Call(0, "SwapMode"));
    return Script(platform, frames, events);
}

std::vector<Json> Fingers(int frame, Vector2 a, Vector2 b, const char* phase = "began") {
    return {TouchAt(frame, 0, phase, a.x, a.y), TouchAt(frame, 1, phase, b.x, b.y)};
}

// The events before a frame, for a script that stops there.
std::vector<Json> Until(const std::vector<Json>& events, int frames) {
    std::vector<Json> kept;
    for (const Json& e : events) {
        if (e["frame"].get<int>() < frames) kept.push_back(e);
    }
    return kept;
}

std::vector<Json> HoldKey(const char* name, int fromFrame, int frames) {
    return {KeyEvent(fromFrame, name, true), KeyEvent(fromFrame + frames, name, false)};
}

// The camera's z after n steps of the W or S key from -15, as the frames add them.
float AfterKeySteps(int n, float step) {
    float z = -15;
    for (int i = 0; i < n; ++i) {
        if ((step > 0 && z + 0.2f > -1) || (step < 0 && z - 0.2f < -30)) break;
        z += step;
    }
    return z;
}

struct ZoomCase {
    const char* name;
    std::vector<Json> events;
    float z;
    bool pinched;
};

const ZoomCase kZooms[] = {
    {"a scroll notch in zooms 1.5 units", {Wheel(1, 1)}, -13.5f, true},
    {"a scroll notch out", {Wheel(1, -1)}, -16.5f, true},
    {"a scroll step past z = -1 is refused whole", {Wheel(1, 10)}, -15, false},
    {"a scroll step past z = -30 is refused whole", {Wheel(1, -11)}, -15, false},
    {"a scroll step onto z = -30 is taken", {Wheel(1, -10)}, -30, true},
    {"W zooms in 0.2 per frame", HoldKey("W", 1, 5), AfterKeySteps(5, 0.2f), true},
    {"S zooms out 0.2 per frame", HoldKey("S", 1, 5), AfterKeySteps(5, -0.2f), true},
    {"W and S together zoom in", Join({HoldKey("W", 1, 3), HoldKey("S", 1, 3)}),
     AfterKeySteps(3, 0.2f), true},
    {"W stops short of z = -1", HoldKey("W", 1, 90), AfterKeySteps(90, 0.2f), true},
    {"S stops short of z = -30", HoldKey("S", 1, 90), AfterKeySteps(90, -0.2f), true},
    {"a W step refused at the limit ends the frame, so the wheel is ignored",
     Join({HoldKey("W", 1, 80), {Wheel(80, -1)}}), AfterKeySteps(80, 0.2f), true},
    {"the first frame of two fingers only records their distance",
     Fingers(1, {600, 360}, {900, 360}), -15, false},
    {"two fingers moving apart zoom in, one still finger making the movement a zoom",
     Join({Fingers(1, {600, 360}, {680, 360}), {TouchAt(2, 1, "moved", 780, 360)}}), -10, true},
    {"a pinch zoom that would pass z = -1 stops there",
     Join({Fingers(1, {600, 360}, {680, 360}), {TouchAt(2, 1, "moved", 1280, 360)}}), -1, true},
    {"a pinch zoom that would pass z = -30 stops there",
     Join({Fingers(1, {100, 360}, {1180, 360}), {TouchAt(2, 1, "moved", 110, 360)}}), -30, true},
    {"fingers a pixel further apart zoom but do not count as a pinch",
     Join({Fingers(1, {600, 360}, {680, 360}), {TouchAt(2, 1, "moved", 681, 360)}}), -14.95f,
     false},
    {"two pixels count as a pinch",
     Join({Fingers(1, {600, 360}, {680, 360}), {TouchAt(2, 1, "moved", 682, 360)}}), -14.9f, true},
};

TEST(CameraControl, ZoomOnEveryInputStaysBetweenItsLimits) {
    for (const ZoomCase& c : kZooms) {
        SCOPED_TRACE(c.name);
        ScriptedPlay play(CameraScript("mobile", 100, c.events));
        play.Run();
        EXPECT_FLOAT_EQ(play.CameraTransform().localPosition.z, c.z);
        EXPECT_EQ(play.game().pinchedCam, c.pinched);
    }
}

TEST(CameraControl, NothingMovesOutsideCameraMode) {
    std::vector<Json> events = Join({{Wheel(1, 1)},
                                     HoldKey("W", 1, 3),
                                     HoldKey("LeftArrow", 1, 3),
                                     Fingers(1, {600, 360}, {680, 360}),
                                     {TouchAt(2, 1, "moved", 780, 360)}});
    ScriptedPlay play(Script("mobile", 5, events));
    play.Run();
    EXPECT_EQ(play.CameraTransform().localPosition.z, -15);
    EXPECT_EQ(play.Holder().localRotation, Identity());
    EXPECT_FALSE(play.game().pinchedCam);
}

struct MoveCase {
    const char* name;
    const char* platform;
    std::vector<Json> events;
    Vector3 holderPosition;
    Quaternion holderRotation;
};

const float kFrame = 1.0f / 60.0f;

const MoveCase kMoves[] = {
    {"two fingers moving the same way pan against their movement", "mobile",
     Join({Fingers(1, {600, 360}, {700, 360}), Fingers(2, {630, 360}, {730, 360}, "moved")}),
     Vector3(-30 * kFrame, 0, 0), Identity()},
    {"left and right together pan left", "mobile",
     Join({HoldKey("LeftArrow", 1, 1), HoldKey("RightArrow", 1, 1)}), Vector3(-5 * kFrame, 0, 0),
     Identity()},
    {"up and down together pan up", "mobile",
     Join({HoldKey("UpArrow", 1, 2), HoldKey("DownArrow", 1, 2)}), Vector3(0, 10 * kFrame, 0),
     Identity()},
    {"one finger orbits a quarter degree per pixel",
     "mobile",
     {TouchAt(1, 0, "began", 640, 300), TouchAt(2, 0, "moved", 660, 320)},
     Vector3(0),
     Euler(-5, 5, 0)},
    {"the web mouse orbits four degrees per unit of movement",
     "webgl",
     {MouseAt(0, 640, 300), MouseDown(1, 640, 300), MouseAt(2, 650, 300)},
     Vector3(0),
     Euler(0, 4, 0)},
    {"a held mouse orbits nothing outside the web build",
     "mobile",
     {MouseAt(0, 640, 300), MouseDown(1, 640, 300), MouseAt(2, 650, 300)},
     Vector3(0),
     Identity()},
};

TEST(CameraControl, PanAndOrbitMoveAndTurnTheHolder) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.name);
        ScriptedPlay play(CameraScript(c.platform, 4, c.events));
        play.Run();
        Vector3 at = play.Holder().position();
        EXPECT_NEAR(at.x, c.holderPosition.x, 1e-5f);
        EXPECT_NEAR(at.y, c.holderPosition.y, 1e-5f);
        EXPECT_NEAR(at.z, c.holderPosition.z, 1e-5f);
        Quaternion q = play.Holder().localRotation;
        EXPECT_NEAR(std::fabs(glm::dot(q, c.holderRotation)), 1, 1e-6f);
    }
}

TEST(CameraControl, ACancelledFirstTouchLeavesNoOrbitBehind) {
    ScriptedPlay play(CameraScript(
        "mobile", 6,
        {TouchAt(1, 0, "began", 640, 300), TouchAt(2, 0, "cancelled", 700, 300), Wheel(4, 1)}));
    play.Run();
    Quaternion turned = play.Holder().localRotation;
    EXPECT_NEAR(std::fabs(glm::dot(turned, Euler(0, 15, 0))), 1, 1e-6f);
    EXPECT_FLOAT_EQ(play.CameraTransform().localPosition.z, -13.5f);
}

class CameraTutorial : public ::testing::Test {
  protected:
    void SetUp() override { Application::persistentDataPath = folder.path(); }
    void TearDown() override { Application::persistentDataPath.clear(); }
    std::string SettingsFile() const { return folder / "gamesave.save"; }
    TempFolder folder;
};

TEST_F(CameraTutorial, AdvancesPinchThenDragThenPanAndSavesOnce) {
    std::vector<Json> events = Join({
        {TouchAt(1, 0, "began", 640, 300), TouchAt(2, 0, "moved", 700, 300),
         TouchAt(3, 0, "ended", 700, 300)},  // a drag before any pinch counts for nothing
        HoldKey("LeftArrow", 4, 1),          // nor a pan before a drag
        {Wheel(6, 1)},
        {TouchAt(7, 0, "began", 640, 300), TouchAt(8, 0, "moved", 700, 300),
         TouchAt(9, 0, "ended", 700, 300)},
        HoldKey("LeftArrow", 10, 1),
    });
    struct Step {
        int frames;
        bool pinched, dragged, panned;
        bool pinchHint, dragHint, panHint;
    };
    const Step steps[] = {
        {6, false, false, false, true, false, false},
        {7, true, false, false, false, true, false},
        {10, true, true, false, false, false, true},
        {11, true, true, true, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frames);
        std::filesystem::remove(SettingsFile());
        ScriptedPlay play(CameraScript("mobile", s.frames, Until(events, s.frames)));
        play.Run();
        GameScript& game = play.game();
        EXPECT_EQ(game.pinchedCam, s.pinched);
        EXPECT_EQ(game.draggedCam, s.dragged);
        EXPECT_EQ(game.pannedCam, s.panned);
        EXPECT_EQ(GameScript::camTutorialDone, s.panned);
        EXPECT_EQ(bool(play.world().Find("Pinch Hint")), s.pinchHint);
        EXPECT_EQ(bool(play.world().Find("Drag Camera Hint")), s.dragHint);
        EXPECT_EQ(bool(play.world().Find("Pan Hint")), s.panHint);
        EXPECT_EQ(std::filesystem::exists(SettingsFile()), s.panned);
        if (!s.panned) continue;
        // Later pans do not save again.
        std::filesystem::remove(SettingsFile());
        play.Frames(1);
        game.PannedCamera();
        EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    }
}

TEST_F(CameraTutorial, OnceDoneItStaysClosedExceptOnTheDesktop) {
    for (const char* platform : {"mobile", "webgl", "pc"}) {
        SCOPED_TRACE(platform);
        ScriptedPlay play(CameraScript(platform, 3, {Wheel(1, 1)}));
        GameScript::camTutorialDone = true;
        play.Run();
        bool desktop = std::string(platform) == "pc";
        EXPECT_EQ(play.game().pinchedCam, desktop);
        EXPECT_FLOAT_EQ(play.CameraTransform().localPosition.z, -13.5f);
    }
}

}  // namespace
}  // namespace orrery::testing
