// Asteroids as members of one swarm object: what the template gives them, the object that shows
// them, where they are drawn, and the escape test when the system's transform moves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "scenes/templates.hpp"
#include "support/play_fixture.hpp"

namespace orrery {
namespace {

using testing::PlayScene;

SceneObject* Swarm(PlayScene& scene) {
    return scene.world->Find("Asteroid");
}

int Named(PlayScene& scene, const std::string& name) {
    int n = 0;
    for (SceneObject* object : scene.world->Objects())
        n += object->name == name ? 1 : 0;
    return n;
}

TEST(AsteroidSwarm, AsteroidsStartWithTheTemplatesRecordAndTheirSpawnPlace) {
    PlayScene scene;
    scene.Begin();
    Asteroid& values = scene.game->asteroid->GetComponent<AsteroidRecord>()->values;
    values.z = 0.25f, values.cx = 7, values.dx = 8, values.x = 99;
    scene.game->AddCluster(2, 1);
    ASSERT_EQ(scene.game->asteroids.size(), 30u);
    for (const Asteroid& a : scene.game->asteroids) {
        EXPECT_EQ(a.z, 0.25f);
        EXPECT_EQ(a.cx, 7);
        EXPECT_EQ(a.dx, 8);
        EXPECT_LE(std::hypot(a.x - 3, a.y - 1.5f), 0.5f + 1e-5f) << "placed by the cluster";
        EXPECT_NE(a.vx, 0) << "seeded";
    }
}

TEST(AsteroidSwarm, OneObjectShowsTheAsteroidsFromTheFirstToTheLast) {
    PlayScene scene;
    scene.Begin();
    std::size_t objects = scene.world->objectCount();
    EXPECT_EQ(Swarm(scene), nullptr);
    scene.game->AddBelt(3, 0);
    ASSERT_EQ(scene.game->asteroids.size(), 45u);
    SceneObject* swarm = Swarm(scene);
    ASSERT_NE(swarm, nullptr);
    EXPECT_EQ(scene.world->objectCount(), objects + 1) << "one object for the whole belt";
    EXPECT_EQ(swarm->transform.parent(), &scene.game->system->transform);
    auto* look = swarm->GetComponent<ImpostorSwarm>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->material.texture, "rock");
    const auto* template_ = scene.game->asteroid->GetComponent<MeshRenderer>();
    EXPECT_EQ(look->meshRadius, template_->meshRadius);
    EXPECT_EQ(look->minRadiusPoints, template_->minRadiusPoints);
    EXPECT_EQ(look->memberScale, Vector3(0.05f));
    scene.game->AddCluster(1, 1);
    EXPECT_EQ(Swarm(scene), swarm) << "later asteroids join the same swarm";

    while (scene.game->asteroids.size() > 1)
        scene.game->KillAsteroid(scene.game->asteroids.size() / 2);
    scene.world->Frame();
    EXPECT_EQ(Swarm(scene), swarm) << "it stays while one asteroid is left";
    scene.game->KillAsteroid(0);
    EXPECT_EQ(Swarm(scene), nullptr) << "it goes with the last";
    // An asteroid made in the frame the last one went is shown by a new swarm.
    scene.AddAsteroid(5, 0);
    SceneObject* again = Swarm(scene);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, swarm);
    scene.world->Frame();
    EXPECT_EQ(Swarm(scene), again);
    EXPECT_EQ(Named(scene, "Asteroid"), 1) << "the old swarm is gone";
}

// The draw list shows each asteroid where its own object under the system would stand, with
// the size such an object would have, as the system stands and as it is moved and scaled.
TEST(AsteroidSwarm, TheDrawListHoldsEveryAsteroidWhereItsObjectWouldStand) {
    struct Case {
        Vector3 position;
        float scale;
    };
    for (const Case& c : {Case{{0, 0, 0}, 1}, Case{{1.5f, -2, 0.5f}, 2}}) {
        PlayScene scene("pc");
        scene.backend.buildDrawLists = true;
        Transform& system = scene.game->system->transform;
        system.localPosition = c.position;
        system.localScale = Vector3(c.scale);
        scene.Begin();
        for (int i = 0; i < 50; ++i)
            scene.AddAsteroid(30 + float(i), float(i % 7) - 3, 0, 0.1f);
        scene.world->RunFrames(3);
        const DrawList& list = scene.world->drawList();
        ASSERT_EQ(list.impostors.size(), 1u);
        const auto& spheres = list.impostors[0].spheres;
        ASSERT_EQ(spheres.size(), 50u);
        SceneObject* probe = scene.world->CreateObject("probe", &system);
        for (std::size_t i = 0; i < spheres.size(); ++i) {
            Asteroid a = scene.game->asteroids[i];
            probe->transform.SetPosition({a.x, a.y, a.z});
            Vector3 at = probe->transform.position();
            EXPECT_EQ(spheres[i].x, at.x) << i;
            EXPECT_EQ(spheres[i].y, at.y) << i;
            EXPECT_EQ(spheres[i].z, at.z) << i;
            // As large as such an object, or as the smallest dot at its distance.
            Camera* camera = scene.world->mainCamera();
            float own =
                scene.game->asteroid->GetComponent<MeshRenderer>()->meshRadius * 0.05f * c.scale;
            float dot = kBodyMinPoints / camera->PixelsPerUnitAt(camera->WorldToScreenPoint(at).z);
            EXPECT_NEAR(spheres[i].w, std::max(own, dot), 1e-6f * std::max(own, dot)) << i;
        }
        EXPECT_NE(spheres[0].x, 30) << "drawn where the cycles moved it";
    }
}

// An asteroid keeps its looks for its life: its seed in the draw list is its own place in the
// order of creation, so the closing of the gaps that removed asteroids leave moves no other
// asteroid's seed.
TEST(AsteroidSwarm, EveryAsteroidKeepsItsSeedWhenTheListClosesItsGaps) {
    PlayScene scene("pc");
    scene.backend.buildDrawLists = true;
    scene.Begin();
    for (int i = 0; i < 300; ++i) {
        if (i == 120) scene.world->CreateObject("made between two belts");
        scene.AddAsteroid(30 + float(i % 30) * 0.5f, float(i / 30) - 5, 0, 0.1f);
    }
    scene.world->RunFrames(2);
    const DrawList& list = scene.world->drawList();
    ASSERT_EQ(list.impostors.size(), 1u);
    const std::vector<std::uint32_t> before = list.impostors[0].seeds;
    ASSERT_EQ(before.size(), 300u);
    EXPECT_EQ(std::set<std::uint32_t>(before.begin(), before.end()).size(), 300u);
    EXPECT_NE(before[120], before[119] + 1) << "the object made between took a place";

    // A few go: their gaps stay for now. Then many more: the list closes up.
    std::vector<std::uint32_t> kept = before;
    auto kill = [&](auto goes) {
        for (std::size_t i = kept.size(); i-- > 0;) {
            if (!goes(i)) continue;
            scene.game->KillAsteroid(i);
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        }
        scene.world->RunFrames(2);
        ASSERT_EQ(scene.game->asteroids.size(), kept.size());
    };
    kill([](std::size_t i) { return i % 20 == 3; });
    EXPECT_GT(scene.game->asteroids.lanes(), scene.game->asteroids.size()) << "gaps stay";
    EXPECT_EQ(list.impostors[0].seeds, kept);
    kill([](std::size_t i) { return i % 3 == 1 || i == 0; });
    EXPECT_EQ(scene.game->asteroids.lanes(), scene.game->asteroids.size()) << "gaps closed";
    EXPECT_EQ(list.impostors[0].seeds, kept);
}

// Escape under a turned, scaled and moved system is decided on the scene position an object
// under the system would have, through the transform's own arithmetic, and not on the
// coordinates alone. The reference body is massless, so nothing moves and each cycle removes
// the last escaped asteroid.
TEST(AsteroidSwarm, EscapeUnderAMovedSystemGoesThroughItsTransform) {
    PlayScene scene;
    Transform& system = scene.game->system->transform;
    system.localPosition = {0.37f, -0.21f, 0};
    system.localRotation = AngleAxis(0.3f, Vector3(0, 0, 1));
    system.localScale = Vector3(1.7f);
    scene.SetSun({.mass = 0, .title = "Sun"});
    scene.Begin();
    SceneObject* probe = scene.world->CreateObject("probe", &system);
    Vector3 reference = scene.game->ReferencePosition();
    std::vector<Vector3> kept;
    int naiveDiffers = 0;
    for (int i = 0; i < 400; ++i) {
        float angle = 0.0157f * float(i);
        // Points a few steps of a float either side of the escape distance.
        float r = std::nextafter(1000.0f, 0.0f);
        for (int k = 0; k < i % 5; ++k)
            r = std::nextafter(r, 2000.0f);
        Vector3 at(reference.x + r * std::cos(angle), reference.y + r * std::sin(angle), 0);
        scene.AddAsteroid(at.x, at.y);
        probe->transform.SetPosition(at);
        bool escapes = GameScript::Escaped(reference, probe->transform);
        if (escapes != GameScript::Escaped(reference, at)) ++naiveDiffers;
        if (!escapes) kept.push_back(at);
    }
    ASSERT_GT(naiveDiffers, 0) << "the fixture must tell the two tests apart";
    ASSERT_LT(kept.size(), 400u);
    ASSERT_GT(kept.size(), 0u);
    for (std::size_t cycle = 0; cycle < 400 - kept.size() + 5; ++cycle)
        scene.game->RunGame();
    ASSERT_EQ(scene.game->asteroids.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(scene.game->asteroids[i].x, kept[i].x) << i;
        EXPECT_EQ(scene.game->asteroids[i].y, kept[i].y) << i;
    }
    EXPECT_EQ(scene.game->numRoids, static_cast<int>(kept.size()));
}

// Leaving the play scene with a big belt takes the swarm with it, and the scene loaded again
// makes and shows asteroids afresh.
TEST(AsteroidSwarm, ASceneChangeTakesTheBeltAndANewSceneMakesItsOwn) {
    PlayScene scene("pc");
    scene.backend.buildDrawLists = true;
    scene.Begin();
    for (int i = 0; i < 20000; ++i)
        scene.AddAsteroid(50 + 0.01f * float(i), 0);
    scene.world->RunFrames(2);
    scene.world->LoadSceneNow("main");
    EXPECT_EQ(scene.world->Find("Asteroid"), nullptr);
    auto* game = scene.world->Find("Scripts")->GetComponent<GameScript>();
    EXPECT_TRUE(game->asteroids.empty());
    scene.world->RunFrames(1);
    game->AddBelt(2, 0);
    scene.world->RunFrames(2);
    ASSERT_EQ(scene.world->drawList().impostors.size(), 1u);
    EXPECT_EQ(scene.world->drawList().impostors[0].spheres.size(), game->asteroids.size());
    EXPECT_EQ(game->asteroids.size(), 30u);

    // The controller gone alone takes the asteroids' swarm with its list.
    scene.world->Destroy(game);
    scene.world->RunFrames(2);
    EXPECT_EQ(scene.world->Find("Asteroid"), nullptr);
    EXPECT_TRUE(scene.world->drawList().impostors.empty());
}

}  // namespace
}  // namespace orrery
