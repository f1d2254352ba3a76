// What is drawn is what touches: the bodies' discs in the draw list, seen through the main
// camera, against the distances at which the cycle merges them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/draw_list.hpp"
#include "scenes/templates.hpp"
#include "support/play_fixture.hpp"

namespace orrery::testing {
namespace {

// A drawn disc on the screen: centre and radius in pixels.
struct ScreenDisc {
    Vector2 centre;
    float radius;
};

float RadiusOf(const Matrix4& world) {
    return std::max(Magnitude(Vector3(world[0])), Magnitude(Vector3(world[1])));
}

ScreenDisc Project(const Camera& camera, Vector3 centre, float radius) {
    Vector3 screen = camera.WorldToScreenPoint(centre);
    return {Vector2(screen), radius * camera.PixelsPerUnitAt(screen.z)};
}

DrawId IdOf(const SceneObject& object) {
    return (static_cast<DrawId>(object.HandleGeneration()) << 32) | object.HandleIndex();
}

// The body's disc as the last frame drew it, or none.
std::optional<ScreenDisc> DrawnDisc(const PlayScene& scene, const SceneObject& body) {
    const Camera& camera = *scene.world->mainCamera();
    for (const MeshDraw& mesh : scene.world->drawList().meshes) {
        if (mesh.id == IdOf(body) && mesh.mesh == Mesh::Sphere)
            return Project(camera, Vector3(mesh.world[3]), RadiusOf(mesh.world));
    }
    return std::nullopt;
}

struct Drawn : PlayScene {
    Drawn() : PlayScene("pc") {
        backend.buildDrawLists = true;
        SetSun({.mass = 333000, .scale = 1, .isStar = true, .title = "Sun"});
        Begin();
    }
    void Frame() { world->Frame(); }
    const Camera& camera() const { return *world->mainCamera(); }
    float PixelsAt(Vector3 point) const {
        return camera().PixelsPerUnitAt(camera().WorldToScreenPoint(point).z);
    }
};

// Two planets at rest side by side, far from the sun, `gap` times the distance at which they
// touch apart.
struct Pair {
    Planet* jupiter;
    Planet* earth;
};
Pair PlaceSideBySide(Drawn& scene, float gap) {
    const float touching = (3 * 0.4f + 3 * 0.16f) / 10;
    Planet* jupiter =
        scene.AddPlanet({.x = 6, .y = 2, .mass = 317.8f, .scale = 0.4f, .title = "Jupiter"});
    Planet* earth = scene.AddPlanet(
        {.x = 6 + touching * gap, .y = 2, .mass = 1, .scale = 0.16f, .title = "Earth"});
    scene.Settle();
    return {jupiter, earth};
}

TEST(DrawnSize, BodiesJustApartDoNotOverlapOnTheScreenAndBodiesJustTouchingMerge) {
    {
        Drawn scene;
        Pair pair = PlaceSideBySide(scene, 1.06f);
        scene.Frame();
        ASSERT_EQ(scene.game->numPlanets, 3) << "apart: no merge yet";
        auto a = DrawnDisc(scene, pair.jupiter->gameObject());
        auto b = DrawnDisc(scene, pair.earth->gameObject());
        ASSERT_TRUE(a && b);
        EXPECT_GE(Distance(a->centre, b->centre), a->radius + b->radius)
            << "discs at " << a->radius << " and " << b->radius << " pixels overlap";
    }
    {
        Drawn scene;
        PlaceSideBySide(scene, 0.95f);
        scene.Frame();
        EXPECT_EQ(scene.game->numPlanets, 2) << "touching: one body";
    }
}

// The disc's radius over the radius at which it touches, or the smallest dot when that is
// larger.
TEST(DrawnSize, ADiscIsDrawnAtItsTouchingRadiusOrAsTheSmallestDot) {
    struct Case {
        const char* title;
        float scale;
        bool isStar;
        float cameraZ;  // the camera's distance behind the holder
    };
    const Case cases[] = {
        {"Jupiter", 0.4f, false, 15}, {"Earth", 0.16f, false, 15}, {"Mercury", 0.1f, false, 15},
        {"Mercury", 0.1f, false, 1},  {"Star", 2.5f, true, 15},    {"Star", 0.8f, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " at " + std::to_string(c.cameraZ));
        Drawn scene;
        Planet* body = scene.AddPlanet(
            {.x = 4, .y = 1, .mass = 1, .scale = c.scale, .isStar = c.isStar, .title = c.title});
        scene.Settle();
        scene.world->mainCamera()->transform().localPosition = {0, 0, -c.cameraZ};
        scene.Frame();
        auto disc = DrawnDisc(scene, body->gameObject());
        ASSERT_TRUE(disc);
        float touching = body->radius / 10 * scene.PixelsAt(body->transform().position());
        float dot = kBodyMinPoints * Screen::pixelRatio;
        if (touching >= dot) {
            EXPECT_GE(disc->radius, 0.9f * touching);
            EXPECT_LE(disc->radius, 1.25f * touching);
        } else {
            EXPECT_NEAR(disc->radius, dot, 1e-3f) << "touching at " << touching << " pixels";
        }
    }
}

TEST(DrawnSize, ACollapsedStarShowsItsBlackDiscAtATenthOfAUnit) {
    Drawn scene;
    Planet* star = scene.AddPlanet(
        {.x = 4, .y = 1, .mass = 2e7f, .scale = 5, .isStar = true, .title = "Star"});
    scene.Settle();
    star->UpdateMass(star->mass);
    star->look->ShowMass(*star, star->mass, star->transform().position());
    scene.world->mainCamera()->transform().localPosition = {0, 0, -1};
    scene.Frame();
    ASSERT_EQ(star->scale, 0.01f);
    auto disc = DrawnDisc(scene, star->gameObject());
    ASSERT_TRUE(disc);
    float tenth = 0.1f * scene.PixelsAt(star->transform().position());
    EXPECT_NEAR(disc->radius, tenth, 1e-3f * tenth);
}

// Asteroids and comets touch as points: a dot far away, never larger than the smallest
// planet's disc up close.
TEST(DrawnSize, AsteroidsAndCometsAreDotsNoLargerThanTheSmallestPlanet) {
    for (float cameraZ : {15.0f, 1.0f}) {
        SCOPED_TRACE(cameraZ);
        Drawn scene;
        scene.AddAsteroid(3, 0);
        scene.AddComet(0, 3);
        scene.Settle();
        scene.world->mainCamera()->transform().localPosition = {0, 0, -cameraZ};
        scene.Frame();
        const float mercury = 3 * 0.1f / 10;
        int seen = 0;
        for (const ImpostorBatch& batch : scene.world->drawList().impostors) {
            for (const Vector4& sphere : batch.spheres) {
                ScreenDisc disc = Project(scene.camera(), Vector3(sphere), sphere.w);
                float smallestPlanet = mercury * scene.PixelsAt(Vector3(sphere));
                float dot = kBodyMinPoints * Screen::pixelRatio;
                EXPECT_LE(disc.radius, std::max(smallestPlanet, dot) + 1e-3f);
                EXPECT_GE(disc.radius, dot - 1e-3f);
                ++seen;
            }
        }
        EXPECT_EQ(seen, 2);
    }
}

// The smallest dot is in points: on a screen of two pixels to the point it is three pixels.
TEST(DrawnSize, TheSmallestDotFollowsThePixelRatio) {
    Drawn scene;
    Screen::pixelRatio = 2;
    scene.AddAsteroid(3, 0);
    scene.Settle();
    scene.Frame();
    const ImpostorBatch& batch = scene.world->drawList().impostors.at(0);
    ScreenDisc disc = Project(scene.camera(), Vector3(batch.spheres[0]), batch.spheres[0].w);
    EXPECT_NEAR(disc.radius, 3, 1e-3f);
    Screen::pixelRatio = 1;
}

}  // namespace
}  // namespace orrery::testing
