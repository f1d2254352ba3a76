#include "visuals/view_angle.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rendering.hpp"
#include "support/play_fixture.hpp"
#include "visuals/camera_script.hpp"

namespace orrery::testing {
namespace {

// The sun's disc (0.3 units in radius) across, in points, at the plane of play.
float SunAcrossInPoints(float fieldOfView, float heightPoints) {
    float halfHeight = kCameraDistance * std::tan(fieldOfView / 2 * kDeg2Rad);
    return 2 * 0.3f * heightPoints / (2 * halfHeight);
}

// Every screen of the layouts: a desktop keeps 60 degrees; a smaller screen keeps the
// desktop's points per unit, so the sun stays at least 24 points across.
TEST(ViewAngle, PlayReadsAtADesktopsScaleOnEveryScreen) {
    struct Case {
        float width, height;  // points
        float fieldOfView;    // 0: only the sun's size is checked
    };
    const Case cases[] = {
        {1280, 720, 60}, {1920, 1080, 60}, {640, 480, 0}, {1024, 768, 60},
        {844, 390, 0},   {390, 844, 0},    {405, 720, 0}, {768, 1024, 0},
    };
    const ViewAngle view;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        float angle = view.For(c.width, c.height);
        if (c.fieldOfView > 0) {
            EXPECT_EQ(angle, c.fieldOfView);
        }
        EXPECT_GE(angle, view.narrowest);
        EXPECT_LE(angle, view.tallest);
        EXPECT_GE(SunAcrossInPoints(angle, c.height), 24.9f);
    }
    // A landscape phone narrows the view, an upright one opens it a little.
    EXPECT_LT(view.For(844, 390), 40);
    EXPECT_GT(view.For(390, 844), 60);
}

TEST(ViewAngle, ADegenerateScreenKeepsAUsableAngle) {
    const ViewAngle view;
    for (auto [w, h] : {std::pair{1.0f, 1.0f}, {0.0f, 0.0f}, {-5.0f, 10.0f}, {1.0f, 5000.0f}}) {
        float angle = view.For(w, h);
        EXPECT_GE(angle, view.narrowest) << w << "x" << h;
        EXPECT_LE(angle, view.widest > view.tallest ? view.widest : view.tallest) << w << "x" << h;
    }
}

// The play scene's camera follows a new screen size and pixel ratio from the next frame, and
// the bounds of the view with it.
TEST(ViewAngle, ThePlayCameraFollowsTheScreen) {
    PlayScene scene("mobile");
    scene.Begin();
    Camera& camera = *scene.world->mainCamera();
    EXPECT_EQ(camera.fieldOfView, 60);
    Screen::width = 2532;
    Screen::height = 1170;
    Screen::pixelRatio = 3;
    scene.world->Frame();
    EXPECT_FLOAT_EQ(camera.fieldOfView, ViewAngle().For(844, 390));
    EXPECT_NEAR(scene.game->camBounds.y,
                kCameraDistance * std::tan(camera.fieldOfView / 2 * kDeg2Rad), 1e-4f);
    Screen::Reset();
}

}  // namespace
}  // namespace orrery::testing
