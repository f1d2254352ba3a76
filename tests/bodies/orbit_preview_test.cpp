// The orbit ahead of a dragged body: shown while held, where a release would take it, cut and
// ringed where it would merge, gone once let go, and reading the game without changing it.
#include <gtest/gtest.h>

#include <algorithm>

#include "bodies/orbit_preview.hpp"
#include "frontend/orbit_ahead_file.hpp"
#include "frontend/settings_file.hpp"
#include "platform/random.hpp"
#include "platform/time.hpp"
#include "play/orbit_ahead_switch.hpp"
#include "support/scripted_play.hpp"
#include "support/temp_folder.hpp"

namespace orrery::testing {
namespace {

constexpr Vector2 kHeldAt{900, 360};

// Earth picked from the dock and held over the play area, still down.
Json HoldEarth() {
    ScriptedPlay probe(Script("mobile", 0, {}));
    Vector2 from = probe.ScreenOfItem("Earth");
    return Script(
        "mobile", 3,
        {TouchAt(0, 1, "began", from.x, from.y), TouchAt(1, 1, "moved", kHeldAt.x, kHeldAt.y)});
}

// A drop played out: the events before it, then Earth picked up and held at `at` from frame
// `heldFrom`, and let go there `holdFrames` later when `release` is set.
struct Drop {
    const char* name;
    std::vector<Json> before;
    int heldFrom;
    Vector2 at;
    // The web build's mouse instead of a finger.
    bool mouse = false;
};

constexpr int kHoldFrames = 4;

Json DropScript(const Drop& drop, bool release) {
    const char* platform = drop.mouse ? "webgl" : "mobile";
    ScriptedPlay probe(Script(platform, 0, {}));
    Vector2 from = probe.ScreenOfItem("Earth");
    std::vector<Json> events = drop.before;
    const int releaseFrame = drop.heldFrom + kHoldFrames;
    if (drop.mouse) {
        events.push_back(MouseDown(drop.heldFrom, from.x, from.y));
        events.push_back(MouseAt(drop.heldFrom + 1, drop.at.x, drop.at.y));
        if (release) events.push_back(MouseUp(releaseFrame, drop.at.x, drop.at.y));
    } else {
        events.push_back(TouchAt(drop.heldFrom, 7, "began", from.x, from.y));
        events.push_back(TouchAt(drop.heldFrom + 1, 7, "moved", drop.at.x, drop.at.y));
        if (release) events.push_back(TouchAt(releaseFrame, 7, "ended", drop.at.x, drop.at.y));
    }
    return Script(platform, release ? releaseFrame + 1 : releaseFrame, events);
}

std::vector<Json> DropItem(const char* item, int frame, Vector2 at, bool mouse = false) {
    ScriptedPlay probe(Script(mouse ? "webgl" : "mobile", 0, {}));
    Vector2 from = probe.ScreenOfItem(item);
    if (mouse)
        return {MouseDown(frame, from.x, from.y), MouseAt(frame + 1, at.x, at.y),
                MouseUp(frame + 2, at.x, at.y)};
    return {TouchAt(frame, 3, "began", from.x, from.y), TouchAt(frame + 1, 3, "moved", at.x, at.y),
            TouchAt(frame + 2, 3, "ended", at.x, at.y)};
}

// Where Mercury, dropped at `at` in frame 1, stands on the screen when Earth is let go in
// frame 9.
Vector2 MercuryLater(Vector2 at, bool mouse) {
    ScriptedPlay play(Script(mouse ? "webgl" : "mobile", 9, DropItem("Mercury", 1, at, mouse)));
    play.Run();
    return play.ScreenOf(play.game().planets.back()->gameObject());
}

// The line shown while Earth is held is where the game takes it after a release in the next
// frame, bit for bit, in a system with planets, a belt's asteroids and a changed time step, by
// a finger or by the web build's mouse:
// the whole way when nothing stops it, and up to the very cycle it merges when it does, the
// first one included.
TEST(OrbitAhead, TheLineIsTheGamesOwnPathOfARelease) {
    ScriptedPlay probe(Script("mobile", 0, {}));
    const Vector2 sun = probe.ScreenOf(*probe.game().sun);
    const Vector2 nearSun = sun + Vector2(6, 0);
    const Drop drops[] = {
        {"alone with the sun", {}, 1, kHeldAt},
        {"beside a belt and Jupiter",
         Join({DropItem("Belt", 1, {760, 470}), DropItem("Jupiter", 5, {1050, 250})}),
         9,
         {850, 300}},
        {"at a doubled time step", {Call(1, "DeltaPlus")}, 2, {980, 420}},
        {"into the sun", {}, 1, nearSun},
        {"into Jupiter some cycles on", DropItem("Jupiter", 1, {1050, 250}), 5, {1060, 280}},
        {"by the web build's mouse", {}, 1, kHeldAt, true},
        // Earth takes in the lighter Mercury only once it has started: a finger's release
        // comes after the frame's starts, the mouse's handlers let go before them.
        {"by a finger onto Mercury", DropItem("Mercury", 1, {900, 300}), 5,
         MercuryLater({900, 300}, false)},
        {"by the mouse onto Mercury", DropItem("Mercury", 1, {900, 300}, true), 5,
         MercuryLater({900, 300}, true), true},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.name);
        ScriptedPlay held(DropScript(drop, false));
        held.Run();
        DragObject& earth = held.Item("Earth");
        earth.FinishOrbitAhead();
        std::vector<Vector3> path = earth.line->points;
        ASSERT_GT(path.size(), 1u);
        const bool merges = path.size() != DragObject::kOrbitAheadCycles + 1u;
        if (merges) path.resize(path.size() - PathAhead::kMergeRingSegments - 1);
        const std::size_t before = held.game().planets.size();

        // In these systems nothing else merges: one planet fewer is the body's merge, whether
        // it went into another or took one in.
        ScriptedPlay dropped(DropScript(drop, true));
        dropped.Run();
        GameScript& game = dropped.game();
        ASSERT_EQ(game.cyclesPerDraw, 1);
        if (path.size() == 1) {
            EXPECT_EQ(game.planets.size(), before) << "merged in the first cycle, as its line says";
            continue;
        }
        ASSERT_EQ(game.planets.size(), before + 1);
        Planet* body = game.planets.back();
        ASSERT_EQ(body->title, "Earth");
        // The release frame ran its cycle already.
        EXPECT_EQ(body->x, path[1].x);
        EXPECT_EQ(body->y, path[1].y);
        const int cycles = static_cast<int>(path.size()) - 1;
        dropped.Frames(cycles - 1);
        ASSERT_EQ(game.planets.size(), before + 1) << "no merge as long as its line goes on";
        EXPECT_EQ(body->x, path.back().x);
        EXPECT_EQ(body->y, path.back().y);
        dropped.Frames(1);
        EXPECT_EQ(game.planets.size(), merges ? before : before + 1)
            << "cut exactly where it merges";
    }
}

TEST(OrbitAhead, APathIntoTheSunIsCutAndRingedAndNothingLiveChanges) {
    ScriptedPlay play(HoldEarth());
    play.Run();
    GameScript& game = play.game();
    const Planet& sun = *game.planets[0];
    const Planet& record = *play.Item("Earth").GetComponent<Planet>();
    const float before[] = {sun.x, sun.y, sun.vx, sun.vy};
    Random::InitState(99);

    OrbitAhead ahead = PreviewOrbit(game, {sun.x + 0.1f, sun.y, 0}, record, 600);
    EXPECT_TRUE(ahead.merges);
    EXPECT_LT(ahead.points.size(), 600u);
    OrbitAhead wide = PreviewOrbit(game, {sun.x + 4, sun.y, 0}, record, 600);
    EXPECT_FALSE(wide.merges);
    EXPECT_FALSE(wide.escapes);

    const float after[] = {sun.x, sun.y, sun.vx, sun.vy};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(before[k], after[k]);
    const int drawn = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(drawn, Random::Range(0, 1000000)) << "the preview drew no random number";
    EXPECT_EQ(game.planets.size(), 1u);
}

}  // namespace
}  // namespace orrery::testing

namespace orrery::testing {
namespace {

// The O key hides the preview and the choice is kept in its own file, the settings file's
// bytes untouched; the next play scene reads it back.
TEST(OrbitAhead, TheOKeyHidesItAndTheChoiceOutlivesTheScene) {
    TempDataDir folder;
    WriteBytes(SettingsFilePath(), {1, 2, 3});
    {
        ScriptedPlay play(HoldEarth());
        play.Run();
        ASSERT_FALSE(play.Item("Earth").line->points.empty());
        play.world().FindAll<OrbitAheadSwitch>().front()->Toggle();
        EXPECT_TRUE(play.Item("Earth").line->points.empty());
    }
    EXPECT_EQ(ReadBytes(OrbitAheadFilePath()), (std::vector<std::uint8_t>{'o', 'f', 'f', '\n'}));
    EXPECT_EQ(ReadBytes(SettingsFilePath()), (std::vector<std::uint8_t>{1, 2, 3}));
    {
        ScriptedPlay play(HoldEarth());
        play.Run();
        EXPECT_TRUE(play.Item("Earth").line->points.empty()) << "hidden in the next game too";
        play.world().FindAll<OrbitAheadSwitch>().front()->Toggle();
    }
    EXPECT_TRUE(ReadOrbitAheadShown());
    WriteBytes(OrbitAheadFilePath(), {'x'});
    EXPECT_TRUE(ReadOrbitAheadShown()) << "a damaged file leaves the preview on";
}

}  // namespace
}  // namespace orrery::testing

namespace orrery::testing {
namespace {

TEST(OrbitAhead, CamModeShowsThePathOfTheFollowedBodyOnly) {
    ScriptedPlay play(HoldEarth());
    play.Run();
    DragObject& earth = play.Item("Earth");
    earth.OnTouchUp(Touch{1, TouchPhase::Ended, kHeldAt});
    GameScript& game = play.game();
    ASSERT_EQ(game.planets.size(), 2u);
    FollowedPathAhead& path = *play.world().FindAll<FollowedPathAhead>().front();
    play.Frames(1);
    EXPECT_TRUE(path.line->points.empty()) << "nothing followed, nothing shown";
    game.SwapMode();
    game.focus = &game.planets[1]->gameObject();
    play.Frames(1);
    ASSERT_EQ(path.line->points.size(), DragObject::kOrbitAheadCycles + 1u);
    EXPECT_FLOAT_EQ(path.line->points.front().x, game.planets[1]->x);
    // The line is the followed body's own path, cycle by cycle, bit for bit.
    path.FinishPath();
    const int frameAtLine = Time::frameCount;
    const std::vector<Vector3> ahead = path.line->points;
    ASSERT_EQ(ahead.size(), DragObject::kOrbitAheadCycles + 1u);
    const Planet& followed = *game.planets[1];
    for (int k : {1, 2, 50, 600}) {
        play.Frames(k - static_cast<int>(Time::frameCount - frameAtLine));
        EXPECT_EQ(followed.x, ahead[static_cast<std::size_t>(k)].x) << k;
        EXPECT_EQ(followed.y, ahead[static_cast<std::size_t>(k)].y) << k;
    }
    game.focus = &game.planets[0]->gameObject();
    play.Frames(1);
    EXPECT_TRUE(path.line->points.empty()) << "the reference body has no path ahead";
}

}  // namespace
}  // namespace orrery::testing

namespace orrery::testing {
namespace {

// A comet swiped from `from` and still down at `to`, moving every frame; let go there in the
// next frame when `release` is set.
Json SwipeScript(Vector2 from, Vector2 to, bool release) {
    std::vector<Json> events{TouchAt(1, 2, "began", from.x, from.y)};
    constexpr int kSteps = 3;
    for (int k = 1; k <= kSteps; ++k) {
        Vector2 at = from + (to - from) * (static_cast<float>(k) / kSteps);
        events.push_back(TouchAt(1 + k, 2, "moved", at.x, at.y));
    }
    if (release) events.push_back(TouchAt(2 + kSteps, 2, "ended", to.x, to.y));
    return Script("mobile", 2 + kSteps + (release ? 1 : 0), events);
}

// While the finger is down the comet's line is the path the launch gives it, bit for bit, to
// its end or to where the sun swallows it.
TEST(OrbitAhead, ASwipedCometShowsThePathItsLaunchTakes) {
    struct Swipe {
        const char* name;
        Vector2 from, to;
    };
    ScriptedPlay probe(Script("mobile", 0, {}));
    const Vector2 sun = probe.ScreenOf(*probe.game().sun);
    const Swipe swipes[] = {
        {"across the sun's pull", sun + Vector2(260, 120), sun + Vector2(200, 160)},
        {"at the sun", sun + Vector2(200, 0), sun + Vector2(330, 0)},
    };
    for (const Swipe& swipe : swipes) {
        SCOPED_TRACE(swipe.name);
        ScriptedPlay held(SwipeScript(swipe.from, swipe.to, false));
        held.Run();
        SwipePathAhead& ahead = *held.world().FindAll<SwipePathAhead>().front();
        ahead.FinishPath();
        std::vector<Vector3> path = ahead.line->points;
        ASSERT_GT(path.size(), 1u);
        const bool swallowed = path.size() != PathAhead::kCycles + 1u;
        if (swallowed) path.resize(path.size() - PathAhead::kMergeRingSegments - 1);

        ScriptedPlay launched(SwipeScript(swipe.from, swipe.to, true));
        launched.Run();
        GameScript& game = launched.game();
        ASSERT_EQ(game.comets.size(), 1u);
        Comet* comet = game.comets.back();
        EXPECT_EQ(comet->x, path[1].x);
        EXPECT_EQ(comet->y, path[1].y);
        EXPECT_TRUE(launched.world().FindAll<SwipePathAhead>().front()->line->points.empty())
            << "the line goes with the finger";
        launched.Frames(static_cast<int>(path.size()) - 2);
        ASSERT_EQ(game.comets.size(), 1u);
        EXPECT_EQ(comet->x, path.back().x);
        EXPECT_EQ(comet->y, path.back().y);
        launched.Frames(1);
        EXPECT_EQ(game.comets.size(), swallowed ? 0u : 1u);
    }
}

// The cluster's outline is the edge of its spread: every asteroid of the release lands inside.
TEST(OrbitAhead, AHeldClusterOutlinesWhereItsAsteroidsLand) {
    ScriptedPlay probe(Script("mobile", 0, {}));
    Vector2 from = probe.ScreenOfItem("Cluster");
    auto script = [&](bool release) {
        std::vector<Json> events{TouchAt(0, 1, "began", from.x, from.y),
                                 TouchAt(1, 1, "moved", kHeldAt.x, kHeldAt.y)};
        if (release) events.push_back(TouchAt(3, 1, "ended", kHeldAt.x, kHeldAt.y));
        return Script("mobile", release ? 4 : 3, events);
    };
    ScriptedPlay held(script(false));
    held.Run();
    const std::vector<Vector3> outline = held.Item("Cluster").line->points;
    ASSERT_EQ(outline.size(), 51u);
    Vector3 centre(0.0f);
    for (std::size_t k = 0; k + 1 < outline.size(); ++k)
        centre += outline[k] / 50.0f;
    for (const Vector3& point : outline)
        EXPECT_NEAR(Distance(point, centre), 0.5f, 1e-3f);

    ScriptedPlay dropped(script(true));
    dropped.Run();
    ASSERT_EQ(dropped.game().asteroids.size(), 30u);
    for (std::size_t k = 0; k < 30; ++k) {
        const Asteroid roid = dropped.game().asteroids[k];
        // Seeded, and moved by one cycle since.
        EXPECT_LT(Distance(Vector3(roid.x, roid.y, 0), centre), 0.5f + 0.1f) << k;
    }
    EXPECT_TRUE(dropped.Item("Cluster").line->points.empty());
}

// The play scene's button is the O key's twin, and its caption says which way it is set.
TEST(OrbitAhead, TheButtonSwitchesItLikeTheKey) {
    TempDataDir folder;
    ScriptedPlay play(HoldEarth());
    play.Run();
    OrbitAheadSwitch& toggle = *play.world().FindAll<OrbitAheadSwitch>().front();
    ASSERT_TRUE(toggle.label);
    EXPECT_EQ(toggle.label->text, "Orbit: On");
    ASSERT_TRUE(toggle.CallControl("ToggleOrbitAhead"));
    EXPECT_FALSE(DragObject::showOrbitAhead);
    EXPECT_EQ(toggle.label->text, "Orbit: Off");
    EXPECT_FALSE(ReadOrbitAheadShown());
    play.Frames(2);
    EXPECT_TRUE(play.Item("Earth").line->points.empty()) << "hidden while held";
    EXPECT_FALSE(toggle.CallControl("SomethingElse"));
    ASSERT_TRUE(toggle.CallControl("ToggleOrbitAhead"));
    play.Frames(2);
    EXPECT_EQ(play.Item("Earth").line->points.size(), DragObject::kOrbitAheadCycles + 1u);
}

}  // namespace
}  // namespace orrery::testing
