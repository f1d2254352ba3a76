// The orbit ahead of a dragged body: shown while held, where a release would take it, cut and
// ringed where it would merge, gone once let go, and reading the game without changing it.
#include <gtest/gtest.h>

#include "bodies/orbit_preview.hpp"
#include "frontend/orbit_ahead_file.hpp"
#include "frontend/settings_file.hpp"
#include "platform/random.hpp"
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

TEST(OrbitAhead, AHeldBodyShowsItsNextCyclesAndTheReleaseFollowsThem) {
    ScriptedPlay play(HoldEarth());
    play.Run();
    DragObject& earth = play.Item("Earth");
    ASSERT_TRUE(earth.line);
    const std::vector<Vector3> path = earth.line->points;
    ASSERT_EQ(path.size(), DragObject::kOrbitAheadCycles + 1u) << "a whole orbit, uncut";

    // Let go where it is held, and run the game for as many cycles.
    earth.OnTouchUp(Touch{1, TouchPhase::Ended, kHeldAt});
    EXPECT_TRUE(earth.line->points.empty()) << "the preview goes with the release";
    ASSERT_EQ(play.game().planets.size(), 2u);
    const Planet& dropped = *play.game().planets[1];
    EXPECT_FLOAT_EQ(dropped.x, path.front().x);
    EXPECT_FLOAT_EQ(dropped.y, path.front().y);
    play.game().cyclesPerDraw = 1;
    play.Frames(DragObject::kOrbitAheadCycles);
    EXPECT_NEAR(dropped.x, path.back().x, 0.05f);
    EXPECT_NEAR(dropped.y, path.back().y, 0.05f);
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
    game.focus = &game.planets[0]->gameObject();
    play.Frames(1);
    EXPECT_TRUE(path.line->points.empty()) << "the reference body has no path ahead";
}

}  // namespace
}  // namespace orrery::testing
