/*
 * Replays scripted touches and mouse swipes and checks the comets they launch. Each script runs in
 * a fresh play with gravity off, so a comet's velocity still shows the swipe it came from. The
 * tests then read the comets, the log lines and the stroke buffers, which must be empty once
 * fingers and buttons are up. The last test leaves a finger down on purpose, to look at a stroke
 * while it is being gathered.
 */
#include <gtest/gtest.h>

#include "support/scripted_play.hpp"

namespace orrery::testing {
namespace {

struct GestureCase {
    const char* name;
    const char* platform;
    std::vector<Json> events;
    // The vector is the pixel distance divided by 50 for touches and by 40 for the mouse: 300
    // pixels give 6 or 7.5. In the resting swipe the last five points are all at x = 150, so 400 -
    // 150 gives 5. In the six-frame mouse swipe the pointer was at 200 four frames before the
    // release, so 400 - 200 gives 5.
    std::vector<Vector2> launches;  // swipe vectors handed to AddComet, in order
    // They differ where a stroke fails. One that ends on the dock strip logs a start and an end
    // but no ray; one that begins there logs the end alone. Mouse swipes log none of the three.
    int started, ended, rays;       // counts of the three gesture log lines
};

// Gives a braced list its element type inside the table. A single Json can be written in braces
// too, as the one-frame mouse case shows.
std::vector<Json> With(std::initializer_list<Json> events) {
    return events;
}

// Screen points (1280 x 720): the play area lies above the dock strip (96 pixels high), and
// the sun sits at the centre.
const GestureCase kCases[] = {
    {"touch swipe moving in every frame",
     "mobile",
     Swipe(0, {100, 200}, {400, 200}, 0, 3),
     {{6, 0}},
     1,
     1,
     1},
    {"touch swipe that rests launches from the oldest of its last five points",
     "mobile",
     With({TouchAt(0, 0, "began", 100, 200), TouchAt(1, 0, "moved", 150, 200), TouchStill(2, 0),
           TouchStill(3, 0), TouchStill(4, 0), TouchStill(5, 0), TouchStill(6, 0), TouchStill(7, 0),
           TouchAt(8, 0, "ended", 400, 200)}),
     {{5, 0}},
     1,
     1,
     1},
    {"touch swipe ending over the dock strip launches nothing",
     "mobile",
     With({TouchAt(0, 0, "began", 100, 200), TouchAt(1, 0, "moved", 300, 100),
           TouchAt(2, 0, "ended", 600, 40)}),
     {},
     1,
     1,
     0},
    {"touch beginning over the dock strip off every item does nothing",
     "mobile",
     Swipe(0, {5, 10}, {400, 300}, 0, 3),
     {},
     0,
     1,
     0},
    {"two fingers swiping at once each launch their own comet",
     "mobile",
     Join({Swipe(0, {100, 200}, {400, 200}, 0, 3), Swipe(1, {900, 600}, {900, 300}, 0, 3)}),
     {{6, 0}, {0, -6}},
     2,
     2,
     2},
    {"touch swipe beginning over the sun still begins on the orbital plane",
     "mobile",
     Swipe(0, {640, 360}, {940, 360}, 0, 3),
     {{6, 0}},
     1,
     1,
     1},
    {"desktop build reads touches too",
     "pc",
     Swipe(0, {100, 200}, {400, 200}, 0, 3),
     {{6, 0}},
     1,
     1,
     1},
    {"camera mode launches nothing",
     "mobile",
     Join({{Call(0, "SwapMode")}, Swipe(0, {100, 200}, {400, 200}, 1, 3)}),
     {},
     0,
     0,
     0},
    {"mouse swipe released within four frames of the press",
     "webgl",
     MouseSwipe({100, 200}, {400, 200}, 0, 3),
     {{7.5f, 0}},
     0,
     0,
     0},
    {"mouse press and release in one frame",
     "webgl",
     With({{{"frame", 0}, {"mouse", {{"x", 300}, {"y", 300}, {"down", 0}, {"up", 0}}}}}),
     {{0, 0}},
     0,
     0,
     0},
    {"mouse swipe released later launches from four frames before the release",
     "webgl",
     MouseSwipe({100, 200}, {400, 200}, 0, 6),
     {{5, 0}},
     0,
     0,
     0},
    {"mouse press over the dock strip starts nothing",
     "webgl",
     MouseSwipe({600, 40}, {600, 300}, 0, 3),
     {},
     0,
     0,
     0},
    {"web build ignores touches", "webgl", Swipe(0, {100, 200}, {400, 200}, 0, 3), {}, 0, 0, 0},
    {"mobile build ignores mouse swipes",
     "mobile",
     MouseSwipe({100, 200}, {400, 200}, 0, 3),
     {},
     0,
     0,
     0},
};

TEST(Gestures, SwipesLaunchCometsWithTheirVectorsAndLogTheFixedLines) {
    for (const GestureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Twelve frames leave some to spare after the last event, which falls in frame 8 at the
        // latest.
        ScriptedPlay play(Script(c.platform, 12, c.events));
        play.WithoutGravity().Run();
        GameScript& game = play.game();
        // An ASSERT, because the loop below indexes the comets by the expected launches.
        ASSERT_EQ(game.comets.size(), c.launches.size());
        EXPECT_EQ(game.numComets, static_cast<int>(c.launches.size()));
        for (std::size_t i = 0; i < c.launches.size(); ++i) {
            // A comet stores the negated swipe vector.
            EXPECT_FLOAT_EQ(game.comets[i]->vx, -c.launches[i].x) << "comet " << i;
            EXPECT_FLOAT_EQ(game.comets[i]->vy, -c.launches[i].y) << "comet " << i;
        }
        EXPECT_EQ(play.CountLog(":: Started a comet"), c.started);
        EXPECT_EQ(play.CountLog(":: Touch ended"), c.ended);
        EXPECT_EQ(play.CountLog(":: Start Ray"), c.rays);
        // Anything left here would be taken up by the finger's next stroke.
        for (const auto& stroke : game.touchComets)
            EXPECT_TRUE(stroke.empty());
        EXPECT_FALSE(game.cometStarted);
        EXPECT_TRUE(game.cometLocs.empty());
    }
}

TEST(Gestures, AStrokeLaunchesFromTheReleasePointOnThePlane) {
    // The swipe ends in frame 3, the last of the four, so the comet has taken a single step when
    // it is read.
    ScriptedPlay play(Script("mobile", 4, Swipe(0, {100, 200}, {400, 200}, 0, 3)));
    play.WithoutGravity().Run();
    ASSERT_EQ(play.game().comets.size(), 1u);
    // (400, 200) seen through the plane 15 units in front of the camera.
    const Comet& comet = *play.game().comets[0];
    float halfHeight = 15 * std::tan(30 * kDeg2Rad);
    float halfWidth = halfHeight * 1280.0f / 720.0f;
    // Taking off that one step gives back the launch point. Pixel 400 of 1280 is 0.375 of the half
    // width left of the centre, about -5.77, and pixel 200 of 720 is 0.444 of the half height
    // below it, about -3.85.
    EXPECT_NEAR(comet.x - comet.vx * play.game().deltaT, (400.0f / 640 - 1) * halfWidth, 1e-3f);
    EXPECT_NEAR(comet.y - comet.vy * play.game().deltaT, (200.0f / 360 - 1) * halfHeight, 1e-3f);
}

// A cancel is no release: the stroke goes with it, so the finger's next touch launches only a
// swipe of its own.
TEST(Gestures, ACancelledSwipeLaunchesNothingNowOrLater) {
    struct Case {
        const char* name;
        std::vector<Json> events;
        std::vector<float> launchesVx;
    };
    // In the last case 500 - 300 is 200 pixels, which gives 4, stored negated. Had the cancelled
    // stroke's start at 100 survived, the result would be -8. In the second case a leftover stroke
    // would launch a comet although the new touch began on the dock.
    const Case cases[] = {
        {"cancelled and never touched again",
         {TouchAt(0, 0, "began", 100, 200), TouchAt(1, 0, "moved", 200, 200),
          TouchAt(2, 0, "cancelled", 300, 200)},
         {}},
        {"next touch begins on the dock strip and ends over the plane",
         {TouchAt(0, 0, "began", 100, 200), TouchAt(1, 0, "cancelled", 200, 200),
          TouchAt(3, 0, "began", 5, 10), TouchAt(4, 0, "moved", 400, 300),
          TouchAt(5, 0, "ended", 400, 300)},
         {}},
        {"next touch is a swipe of its own and launches alone",
         {TouchAt(0, 0, "began", 100, 200), TouchAt(1, 0, "cancelled", 200, 200),
          TouchAt(3, 0, "began", 300, 140), TouchAt(4, 0, "ended", 500, 140)},
         {-4}},
    };
    for (const Case& c : cases) {
        ScriptedPlay play(Script("mobile", 8, c.events));
        play.WithoutGravity().Run();
        ASSERT_EQ(play.game().comets.size(), c.launchesVx.size()) << c.name;
        for (std::size_t i = 0; i < c.launchesVx.size(); ++i)
            EXPECT_FLOAT_EQ(play.game().comets[i]->vx, c.launchesVx[i]) << c.name;
        for (const auto& stroke : play.game().touchComets)
            EXPECT_TRUE(stroke.empty()) << c.name;
    }
}

TEST(Gestures, AStrokeKeepsAtMostFivePointsAndGrowsOnlyWhileResting) {
    // Finger 3 goes down and rests for eight frames, which offers nine points for five places. It
    // is never lifted, because the end of a touch would empty the stroke.
    std::vector<Json> events{TouchAt(0, 3, "began", 100, 200)};
    for (int f = 1; f <= 8; ++f)
        events.push_back(TouchStill(f, 3));
    ScriptedPlay play(Script("mobile", 9, events));
    play.Run();
    // Strokes are indexed by finger id, so id 3 needs four entries even though fingers 0 to 2
    // never touched.
    ASSERT_EQ(play.game().touchComets.size(), 4u);  // extended with empty entries up to id 3
    EXPECT_TRUE(play.game().touchComets[0].empty());
    EXPECT_EQ(play.game().touchComets[3].size(), 5u);
}

}  // namespace
}  // namespace orrery::testing
