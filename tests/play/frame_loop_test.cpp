/*
 * Runs the play scene frame by frame and checks what start-up and the per-frame update leave
 * behind: the view bounds, labels, camera position, reset warning and body counts. Most tests call
 * Begin, change a field of the game or a body by hand, run a frame and read the result, because
 * labels and camera follow such changes when a frame runs. Screen size and camera mode are static,
 * so a test that depends on them sets them or relies on the scene's set-up. The last test calls
 * the removal methods directly, without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/load_script.hpp"
#include "support/play_fixture.hpp"

namespace orrery {
namespace {

using testing::PlayScene;

TEST(PlayStart, TheSunBecomesTheReferenceBodyAndHintsStartHidden) {
    PlayScene scene;
    // Set beforehand so that the check below shows that Begin itself turns camera mode off.
    GameScript::camMode = true;
    scene.Begin();
    GameScript& game = *scene.game;
    ASSERT_EQ(game.planets.size(), 1u);
    EXPECT_EQ(game.planets[0], scene.sun);
    EXPECT_EQ(game.numPlanets, 1);
    EXPECT_FALSE(GameScript::camMode);
    EXPECT_EQ(game.magicNumber, std::sqrt(1.16e-4f));
    for (const auto* hint : {&game.swipe, &game.cameraMode, &game.dragCamera, &game.pan}) {
        EXPECT_FALSE((*hint)->activeSelf()) << (*hint)->name;
    }
    // Half the view's height at 15 units' distance with 30 degrees to either side, about 8.66; at
    // 1280 x 720 half the width is then about 15.4.
    float h = 15 * std::tan(30 * kDeg2Rad);
    EXPECT_FLOAT_EQ(game.camBounds.y, h);
    EXPECT_FLOAT_EQ(game.camBounds.x, h * 1280 / 720);
    bool placed = false;
    for (const std::string& line : Log::Lines())
        placed |= line == "place: (0.00, 0.00, 0.00)";
    EXPECT_TRUE(placed) << "the sun's set-up logs where it was placed";
}

TEST(PlayStart, PlaceLogsOnlyForTheInitialPlacement) {
    PlayScene scene;
    scene.Begin();
    // Begin has already logged the sun's first placement, which would hide whether Place(false)
    // logs.
    Log::Clear();
    scene.sun->x = 3;
    scene.sun->y = 4;
    scene.sun->z = 2;
    scene.sun->Place(false);
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_EQ(scene.sun->transform().position(), Vector3(3, 4, 2));
    scene.sun->Place(true);
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{"place: (3.00, 4.00, 2.00)"});
}

TEST(FrameLoop, DisplayShowsRateStepAndObjectCount) {
    // A step of 0.02 seconds per frame gives the 50 FPS expected below.
    PlayScene scene("mobile", 0.02f);
    scene.Begin();
    scene.AddAsteroid(3, 0);
    scene.AddComet(0, 4);
    scene.world->Frame();
    EXPECT_EQ(scene.game->fpsCount->text, "50 FPS");
    EXPECT_EQ(scene.game->deltaText->text, "Delta: -0.02");
    // The sun, the asteroid and the comet.
    EXPECT_EQ(scene.game->objCount->text, "3 Objects");
    scene.game->DeltaPlus();
    scene.world->Frame();
    EXPECT_EQ(scene.game->deltaText->text, "Delta: -0.04");
}

TEST(FrameLoop, TheCameraGlidesAfterTheReferenceBodyInNineteenSteps) {
    PlayScene scene;
    scene.Begin();
    GameScript& game = *scene.game;
    float edge = game.camBounds.x;
    // The smallest float beyond the edge: the body has just left the view, which is what sets off
    // the glide.
    scene.sun->x = std::nextafter(edge, 100.0f);
    Transform& holder = game.camHolder->transform;
    scene.world->Frame();
    Vector3 target(scene.sun->x, 0, 0);
    EXPECT_EQ(game.camOffset, target) << "the view centre jumps to the target at once";
    EXPECT_EQ(holder.position(), Vector3(0)) << "the first frame of the glide keeps the place";
    EXPECT_EQ(game.orbitalPlane->transform.position(), target);
    // With the frame above this makes 20 frames. The first leaves the holder at 0 and the other 19
    // add a twentieth of the way each, so a target at 15.4 leaves it near 14.6.
    for (int i = 1; i < 20; ++i)
        scene.world->Frame();
    EXPECT_NEAR(holder.position().x, target.x * 19 / 20, 1e-4f);
    // Five more frames must change nothing, which shows that the glide has ended and is not just
    // slow.
    scene.world->RunFrames(5);
    EXPECT_NEAR(holder.position().x, target.x * 19 / 20, 1e-4f) << "and stops one step short";
}

TEST(FrameLoop, InCameraModeTheBodyMayLeaveTheViewButThePlaneFollows) {
    PlayScene scene;
    scene.Begin();
    GameScript::camMode = true;
    // Far outside the half width of about 15.4, so outside camera mode the view centre would jump
    // to it.
    scene.sun->x = 100;
    scene.world->Frame();
    EXPECT_EQ(scene.game->camOffset, Vector3(0));
    EXPECT_EQ(scene.game->orbitalPlane->transform.position().x, 100);
}

TEST(FrameLoop, AChangedScreenRecomputesTheView) {
    PlayScene scene;
    scene.Begin();
    // Turns 1280 x 720 into 720 x 1280; the next frame has to notice this without being told.
    std::swap(Screen::width, Screen::height);
    scene.world->Frame();
    EXPECT_EQ(scene.game->resolution, Vector3(720, 1280, 0));
    EXPECT_FLOAT_EQ(scene.game->camBounds.x, scene.game->camBounds.y * 720 / 1280);
}

TEST(FrameLoop, IdleWarningCountsDownOnTheDesktop) {
    struct Case {
        float secondsLeft;
        const char* text;  // null when hidden
    };
    // The seconds left are rounded up, so 9.2 reads as 10 and 0.5 as 1, with the singular for 1.
    // Exactly 10, exactly 0 and a time already past show no warning.
    const Case cases[] = {
        {9.2f, "The simulation will reset in 10 seconds,\ntap anywhere to cancel"},
        {0.5f, "The simulation will reset in 1 second,\ntap anywhere to cancel"},
        {10, nullptr},
        {0, nullptr},
        {-3, nullptr},
    };
    for (const Case& c : cases) {
        PlayScene scene("pc");
        SceneObject* persistent = scene.world->CreateObject("Persistent");
        auto* idle = persistent->AddComponent<LoadScript>();
        // Only the timer's values are under test; a running timer would leave for "attract".
        idle->enabled = false;
        scene.Begin();
        // The timer counts upwards to toLength, so the time left is turned into a time already
        // spent.
        idle->curTime = static_cast<float>(idle->toLength) - c.secondsLeft;
        scene.world->Frame();
        EXPECT_EQ(scene.game->resetWarn->activeSelf(), c.text != nullptr) << c.secondsLeft;
        if (c.text) {
            EXPECT_EQ(scene.game->resetText->text, c.text);
        }
    }
}

TEST(FrameLoop, OtherBuildsLeaveTheWarningAsTheSceneHasIt) {
    PlayScene scene("mobile");
    SceneObject* persistent = scene.world->CreateObject("Persistent");
    auto* idle = persistent->AddComponent<LoadScript>();
    idle->curTime = 175;
    idle->enabled = false;  // held still, as above
    scene.Begin();
    // Shown by hand, so that a frame which hid it on this platform would be noticed.
    scene.game->resetWarn->SetActive(true);
    scene.world->Frame();
    EXPECT_TRUE(scene.game->resetWarn->activeSelf());
}

TEST(Removal, KillingTheFocusedBodyReleasesTheCamera) {
    PlayScene scene;
    scene.Begin();
    Planet* p = scene.AddPlanet({.x = 5, .mass = 1, .title = "Moon"});
    scene.Settle();
    scene.game->focus = &p->gameObject();
    scene.game->camOffset = {2, 1, 0};
    scene.game->KillPlanet(p);
    EXPECT_FALSE(scene.game->focus);
    EXPECT_EQ(scene.game->camHolder->transform.position(), Vector3(2, 1, 0));
    // KillPlanet lowers its own count, from 2 back to the sun alone, whereas KillAsteroid below
    // leaves numRoids as it was.
    EXPECT_EQ(scene.game->numPlanets, 1);

    std::size_t a = scene.AddAsteroid(1, 1);
    scene.game->KillAsteroid(a);
    EXPECT_TRUE(scene.game->asteroids.empty());
    EXPECT_EQ(scene.game->numRoids, 1) << "the count is the caller's";
}

}  // namespace
}  // namespace orrery
