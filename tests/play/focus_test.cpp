/*
 * Checks how a tap in camera mode picks the body to follow, and what lets it go again. The first
 * tests replay scripted touches, clicks and calls through a whole play and then look at the game's
 * focus and the camera holder. The later ones build a scene with one extra body and ask BodyAt
 * directly which body a screen point takes, at several sizes and pixel ratios. Camera mode and the
 * pixel ratio are static and outlive a scene, so tests that set them directly put them back.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/play_fixture.hpp"
#include "support/scripted_play.hpp"

namespace orrery::testing {
namespace {

constexpr Vector2 kSun{640, 360};  // the sun at the centre of a 1280 x 720 screen
// A pixel position on the control that clears the focus; a tap here must leave camera mode on.
constexpr Vector2 kReleaseFocus{1190, 40};

// A touch that begins in one frame and ends in the next. The two points are separate so that a
// case can let the finger stray between them.
std::vector<Json> TouchTap(int frame, Vector2 at, Vector2 end) {
    return {TouchAt(frame, 0, "began", at.x, at.y), TouchAt(frame + 1, 0, "ended", end.x, end.y)};
}

struct FocusCase {
    const char* name;
    const char* platform;
    std::vector<Json> events;
    // When false, the focus must be empty, not merely on some other body.
    bool focused;  // on the sun
};

// SwapMode runs in frame 0 so that camera mode is on before the press in frame 1. A stray of (6,
// 6), about 8.5 pixels, still counts as a tap, while 30 pixels makes a drag. The finger that goes
// 40 pixels out and returns shows that the whole stroke counts, not just its two ends.
const FocusCase kCases[] = {
    {"a tap on the sun", "mobile", Join({{Call(0, "SwapMode")}, TouchTap(1, kSun, kSun)}), true},
    {"a tap that strays a little", "mobile",
     Join({{Call(0, "SwapMode")}, TouchTap(1, kSun, kSun + Vector2(6, 6))}), true},
    {"a click on the sun",
     "mobile",
     {Call(0, "SwapMode"), MouseDown(1, kSun.x, kSun.y), MouseUp(2, kSun.x, kSun.y)},
     true},
    {"a click on the sun on the web build",
     "webgl",
     {Call(0, "SwapMode"), MouseDown(1, kSun.x, kSun.y), MouseUp(2, kSun.x, kSun.y)},
     true},
    {"a drag across the sun", "mobile",
     Join({{Call(0, "SwapMode")}, TouchTap(1, kSun - Vector2(30, 0), kSun)}), false},
    {"a drag that comes back to where it began",
     "mobile",
     {Call(0, "SwapMode"), TouchAt(1, 0, "began", kSun.x, kSun.y),
      TouchAt(2, 0, "moved", kSun.x + 40, kSun.y), TouchAt(3, 0, "ended", kSun.x, kSun.y)},
     false},
    {"a mouse drag across the sun",
     "webgl",
     {Call(0, "SwapMode"), MouseDown(1, kSun.x - 30, kSun.y), MouseUp(2, kSun.x, kSun.y)},
     false},
    {"a tap joined by a second finger",
     "mobile",
     {Call(0, "SwapMode"), TouchAt(1, 0, "began", kSun.x, kSun.y), TouchAt(2, 1, "began", 200, 200),
      TouchAt(3, 1, "ended", 200, 200), TouchAt(4, 0, "ended", kSun.x, kSun.y)},
     false},
    {"a tap beside the sun", "mobile",
     Join({{Call(0, "SwapMode")}, TouchTap(1, {300, 500}, {300, 500})}), false},
    {"a tap in placing mode", "mobile", TouchTap(1, kSun, kSun), false},
};

TEST(Focus, ATapOnABodyInCameraModeMakesItTheFocus) {
    for (const FocusCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Six frames are enough for the longest case, whose last event falls in frame 4.
        ScriptedPlay play(Script(c.platform, 6, c.events));
        play.Run();
        GameScript& game = play.game();
        if (c.focused) {
            EXPECT_EQ(game.focus.get(), &game.sun->transform.gameObject());
        } else {
            EXPECT_FALSE(game.focus);
        }
    }
}

// A planet dropped far out, where it moves slowly, and where it is on the screen in `frame`.
struct DroppedPlanet {
    std::vector<Json> events;
    Vector2 screen;
};

// Finds the planet's place by playing the same events twice. A play of no frames tells where the
// dock item rests, and a second one runs frames 0 to frame - 1 and reads where the planet has got
// to. The caller must replay the returned events unchanged, or its tap will miss the moving
// planet.
DroppedPlanet DropJupiterThenLook(int frame) {
    ScriptedPlay probe(Script("mobile", 0, {}));
    Vector2 from = probe.ScreenOfItem("Jupiter");
    std::vector<Json> events{TouchAt(0, 0, "began", from.x, from.y),
                             TouchAt(1, 0, "moved", 1000, 560), TouchAt(2, 0, "ended", 1000, 560),
                             Call(3, "SwapMode")};
    ScriptedPlay look(Script("mobile", frame, events));
    look.Run();
    // Index 0 is the sun, so the dropped planet is at 1; at() throws if the drop made no planet.
    return {events, look.ScreenOf(look.game().planets.at(1)->gameObject())};
}

TEST(Focus, TheHolderFollowsTheFocusUntilCameraModeEnds) {
    DroppedPlanet jupiter = DropJupiterThenLook(10);
    std::vector<Json> events = Join({jupiter.events, TouchTap(10, jupiter.screen, jupiter.screen)});
    // The tap begins in frame 10 and ends in frame 11, the last of these twelve frames.
    ScriptedPlay play(Script("mobile", 12, events));
    play.Run();
    GameScript& game = play.game();
    ASSERT_EQ(game.planets.size(), 2u);
    SceneObject& body = game.planets[1]->gameObject();
    ASSERT_EQ(game.focus.get(), &body);
    // The planet keeps moving, so exact equality after every frame means that the holder takes the
    // position of that same frame and does not lag one behind.
    for (int frame = 0; frame < 5; ++frame) {
        play.Frames(1);
        EXPECT_EQ(play.Holder().position(), body.transform.position());
    }
    // Called between frames: the focus must be gone and the holder back at the view centre without
    // another frame being run.
    game.SwapMode();
    EXPECT_FALSE(game.focus);
    EXPECT_EQ(play.Holder().position(), game.camOffset);
}

TEST(Focus, TheReleaseButtonAndTheRemovalOfTheBodyClearIt) {
    std::vector<Json> focusSun = Join({{Call(0, "SwapMode")}, TouchTap(1, kSun, kSun)});
    ScriptedPlay released(
        Script("mobile", 6,
               Join({focusSun,
                     {TouchAt(3, 0, "began", kReleaseFocus.x, kReleaseFocus.y)},
                     {TouchAt(4, 0, "ended", kReleaseFocus.x, kReleaseFocus.y)}})));
    released.Run();
    EXPECT_FALSE(released.game().focus);
    // camMode is static, so it has to be read before the second play below starts and sets it
    // anew.
    EXPECT_TRUE(GameScript::camMode);

    // Three frames hold just the mode switch and the focusing tap, so the focus is still set when
    // the sun, the first planet, is removed.
    ScriptedPlay removed(Script("mobile", 3, focusSun));
    removed.Run();
    ASSERT_TRUE(removed.game().focus);
    removed.game().KillPlanet(removed.game().planets[0]);
    EXPECT_FALSE(removed.game().focus);
}

}  // namespace
}  // namespace orrery::testing

namespace orrery::testing {
namespace {

// The body's centre on the screen, after a frame at the given pixel ratio.
struct TapTarget {
    PlayScene scene{"mobile"};
    Planet* body = nullptr;
    TapTarget(float scale, float radius, float pixelRatio) {
        // Set before the scene begins, so that its set-up and its frame both run at this ratio.
        Screen::pixelRatio = pixelRatio;
        scene.SetSun({.mass = 333000, .scale = 1, .isStar = true, .title = "Sun"});
        scene.Begin();
        body = scene.AddPlanet({.x = 5, .y = 2, .mass = 1, .scale = scale, .title = "Body"});
        scene.Settle();
        body->radius = radius;  // a collapsed star's: its scale no longer gives it
        scene.world->Frame();
    }
    // The ratio is static; without this reset, later tests would measure their pixels at this
    // target's ratio.
    ~TapTarget() { Screen::pixelRatio = 1; }
    Vector2 Centre() const {
        return Vector2(scene.world->mainCamera()->WorldToScreenPoint(body->transform().position()));
    }
};

// A tap takes a body within its drawn disc or 22 points of its centre, whichever reaches
// further: small planets and black holes alike.
TEST(Focus, ATapTakesABodyWithinItsDiscOrTwentyTwoPoints) {
    struct Case {
        const char* name;
        float scale, radius, pixelRatio;
        float offset;  // pixels from the centre
        bool taken;
    };
    // Offsets are in pixels and the reach is in points, so 22 points are 22 pixels at ratio 1 and
    // 44 at ratio 2: 21 and 43 hit, 23 and 45 miss. The giant is still hit at 60, far beyond 22,
    // because there its disc decides. The black holes have a scale of 0.01 and yet are reached
    // like any small planet.
    const Case cases[] = {
        {"inside the reach of a small planet", 0.1f, 0.3f, 1, 21, true},
        {"beyond the reach of a small planet", 0.1f, 0.3f, 1, 23, false},
        {"inside the reach in points on a dense screen", 0.1f, 0.3f, 2, 43, true},
        {"beyond the reach in points on a dense screen", 0.1f, 0.3f, 2, 45, false},
        {"at the edge of a black hole", 0.01f, 1, 1, 21, true},
        {"beside a black hole", 0.01f, 1, 1, 23, false},
        {"at the edge of a giant's disc", 5, 15, 1, 60, true},
        {"just off a giant's disc", 5, 15, 1, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TapTarget target(c.scale, c.radius, c.pixelRatio);
        // To the right and downwards, so that both screen axes are tried. The sun is more than 200
        // pixels away and cannot be hit instead.
        for (Vector2 direction : {Vector2(1, 0), Vector2(0, -1)}) {
            Planet* hit = target.scene.game->BodyAt(target.Centre() + direction * c.offset);
            EXPECT_EQ(hit == target.body, c.taken);
        }
    }
}

TEST(Focus, WhereReachesOverlapTheNearestCentreIsTaken) {
    // The bodies stand half a unit apart, about 21 pixels here. Points at 0.4 and 0.6 of the way
    // are some 8 and 12 pixels from the nearer and the farther centre, so both bodies are in reach
    // and distance alone decides.
    TapTarget target(0.1f, 0.3f, 1);
    Planet* other =
        target.scene.AddPlanet({.x = 5.5f, .y = 2, .mass = 1, .scale = 0.1f, .title = "Other"});
    target.scene.Settle();
    Camera& camera = *target.scene.world->mainCamera();
    Vector2 a = target.Centre();
    Vector2 b(camera.WorldToScreenPoint(other->transform().position()));
    ASSERT_LT(Distance(a, b), 44) << "the two reaches overlap";
    EXPECT_EQ(target.scene.game->BodyAt(a + (b - a) * 0.4f), target.body);
    EXPECT_EQ(target.scene.game->BodyAt(a + (b - a) * 0.6f), other);
}

// The camera follows a black hole a tap picked.
TEST(Focus, ABlackHoleCanBeFollowed) {
    TapTarget target(0.01f, 1, 1);
    GameScript& game = *target.scene.game;
    game.camMode = true;
    // Fifteen pixels off the centre lies within the 22 points, so the tap need not hit the centre
    // itself.
    Vector2 at = target.Centre() + Vector2(15, 0);
    // The mouse stays on the point in both frames, since a click that moved could count as a drag.
    target.scene.backend.feedInput = [at](int frame) {
        Input::MoveMouse(at);
        if (frame == 1) Input::PressMouse(0);
        if (frame == 2) Input::ReleaseMouse(0);
    };
    target.scene.world->RunFrames(2);
    target.scene.backend.feedInput = nullptr;
    EXPECT_EQ(game.focus.get(), &target.body->gameObject());
    // The flag is static and would otherwise leave camera mode on for the next scene.
    game.camMode = false;
}

}  // namespace
}  // namespace orrery::testing
