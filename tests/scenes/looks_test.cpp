// Looks the scene's templates give: Saturn's rings, the dock star's trail, a star's glow.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw_list.hpp"
#include "support/play_fixture.hpp"

namespace orrery::testing {
namespace {

// The normals of every ring plane under the body, in the world.
std::vector<Vector3> RingNormals(const Planet& body) {
    std::vector<Vector3> normals;
    for (Transform* copy : body.transform().children()) {
        for (Transform* plane : copy->children()) {
            if (auto* mesh = plane->gameObject().GetComponent<MeshRenderer>();
                mesh && mesh->mesh == Mesh::Ring)
                normals.push_back(plane->rotation() * Vector3(0, 0, 1));
        }
        if (auto* mesh = copy->gameObject().GetComponent<MeshRenderer>();
            mesh && mesh->mesh == Mesh::Ring)
            normals.push_back(copy->rotation() * Vector3(0, 0, 1));
    }
    return normals;
}

// The copy turned 180 degrees about x is the same plane seen from its other side.
TEST(Looks, SaturnsTwoRingCopiesLieInOnePlane) {
    PlayScene scene("pc");
    scene.Begin();
    Planet* saturn = scene.AddPlanet({.x = 5, .mass = 95.2f, .scale = 0.35f, .title = "Saturn"});
    scene.Settle();
    std::vector<Vector3> normals = RingNormals(*saturn);
    ASSERT_EQ(normals.size(), 2u);
    EXPECT_NEAR(std::fabs(glm::dot(normals[0], normals[1])), 1, 1e-5f);
    EXPECT_GT(std::fabs(normals[0].y), 0.5f) << "the rings are tilted towards the viewer";
}

TEST(Looks, TheDockStarLeavesNoStreakWhileItIsMoved) {
    PlayScene scene("pc");
    scene.backend.buildDrawLists = true;
    scene.Begin();
    SceneObject* star = scene.world->Find("Star");
    ASSERT_NE(star, nullptr);
    const DrawId id = (static_cast<DrawId>(star->HandleGeneration()) << 32) | star->HandleIndex();
    for (int frame = 0; frame < 5; ++frame) {
        star->transform.localPosition += Vector3(0.5f, 0.3f, 0);
        scene.world->Frame();
        for (const TrailDraw& trail : scene.world->drawList().trails)
            EXPECT_NE(trail.id, id) << "frame " << frame;
    }
}

// A star's glow takes its class's colour from its first frame; its disc keeps its material
// until its first merge.
TEST(Looks, AStarsGlowFollowsItsClassFromItsFirstFrame) {
    struct Case {
        const char* name;
        float mass;
        Vector3 glow;
    };
    const Case cases[] = {
        {"a star lighter than the first class", 100000, {1, 0, 0}},
        {"a star of the Sun's mass", 333000, {1, 1, 0}},
        {"a blue giant",
         6000000,
         {0.53f + (0.2f - 0.53f) * 1005000 / 8325000.0f,
          0.87f + (0.67f - 0.87f) * 1005000 / 8325000.0f,
          0.93f + (0.8f - 0.93f) * 1005000 / 8325000.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene scene("pc");
        scene.Begin();
        Planet* star =
            scene.AddPlanet({.x = 5, .mass = c.mass, .scale = 1, .isStar = true, .title = "Star"});
        Color disc = star->GetComponent<MeshRenderer>()->material.color;
        scene.Settle();
        ASSERT_TRUE(star->newHalo);
        Color glow = star->newHalo->GetComponent<MeshRenderer>()->material.color;
        EXPECT_NEAR(glow.r, c.glow.x, 1e-4f);
        EXPECT_NEAR(glow.g, c.glow.y, 1e-4f);
        EXPECT_NEAR(glow.b, c.glow.z, 1e-4f);
        EXPECT_LT(glow.a, 1) << "a glow stays see-through";
        EXPECT_EQ(star->GetComponent<MeshRenderer>()->material.color, disc);
    }
}

}  // namespace
}  // namespace orrery::testing
