// Attract mode on its real scene: the spawn clock, the drift and turn of each planet, the one
// removal per frame, the look paired with the size, the turning prompt and the way out.
#include "frontend/attract.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/headless/headless_backend.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/services.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"

namespace orrery {
namespace {

class AttractMode : public ::testing::Test {
  protected:
    void Open(float frameTime = 1.0f / 60.0f) {
        world.reset();
        backend = std::make_unique<HeadlessBackend>(frameTime);
        backend->feedInput = [this](int) {
            if (next) next();
            next = nullptr;
        };
        ResetServices();
        Random::InitState(11);
        world = std::make_unique<World>(*backend);
        RegisterScenes(*world);
        world->LoadSceneNow("attract");
        attract = world->Find("Attract")->GetComponent<Attract>();
    }
    std::vector<Planet*> Showcase() const {
        std::vector<Planet*> alive;
        for (const Ref<Planet>& p : attract->showcase())
            alive.push_back(p.get());
        return alive;
    }

    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<World> world;
    Attract* attract = nullptr;
    std::function<void()> next;
};

TEST_F(AttractMode, APlanetAppearsOnceTwoTenthsOfASecondHavePassed) {
    struct Case {
        float frameTime;
        int spawnEvery;  // frames, the excess of each wait dropped
    };
    for (Case c : {Case{1.0f / 60.0f, 0}, Case{0.05f, 0}, Case{0.25f, 1}, Case{0.5f, 1}}) {
        Open(c.frameTime);
        int every = c.spawnEvery;
        if (every == 0) {
            for (float t = 0; t < 0.2f; t += c.frameTime)
                ++every;
        }
        for (int frame = 1; frame <= 3 * every; ++frame) {
            world->Frame();
            EXPECT_EQ(static_cast<int>(attract->showcase().size()), frame / every)
                << c.frameTime << " frame " << frame;
        }
    }
}

TEST_F(AttractMode, PlanetsDriftAndTurnByFrameNotBySecond) {
    Open(0.5f);  // slow frames: the movement per frame stays the same
    world->Frame();
    ASSERT_EQ(Showcase().size(), 1u);
    Planet* p = Showcase()[0];
    EXPECT_TRUE(p->fromDock);
    EXPECT_FALSE(p->isStar);
    EXPECT_GE(p->dir.x, -0.004f);
    EXPECT_LE(p->dir.x, 0.004f);
    EXPECT_GE(p->dir.y, -0.002f);
    EXPECT_LE(p->dir.y, 0.002f);
    EXPECT_EQ(p->dir.z, -0.03f);
    Vector3 start = p->transform().position();
    EXPECT_EQ(start, attract->planet->transform.position()) << "copies start at the template";
    const int frames = 90;
    for (int i = 0; i < frames; ++i)
        world->Frame();
    Vector3 moved = p->transform().position() - start;
    EXPECT_NEAR(moved.z, -0.03f * frames, 1e-4f);
    EXPECT_NEAR(moved.x, p->dir.x * frames, 1e-5f);
    Vector3 forward = p->transform().forward();
    float turned = std::atan2(forward.x, forward.z) * 57.29578f;
    EXPECT_NEAR(turned, static_cast<float>(frames), 1e-2f) << "one degree a frame about y";
    EXPECT_TRUE(p->isReady);
    EXPECT_EQ(p->GetComponent<Trail>(), nullptr) << "a display planet drops its trail";
}

TEST_F(AttractMode, EachLookComesWithItsOwnSize) {
    Open(0.25f);
    const float scales[] = {0.2f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.6f};
    std::vector<bool> seen(attract->materials.size(), false);
    for (int i = 0; i < 80; ++i)
        world->Frame();
    for (Planet* p : Showcase()) {
        const Material& look = p->GetComponent<MeshRenderer>()->material;
        std::size_t index = 0;
        while (index < attract->materials.size() &&
               !(attract->materials[index].color == look.color)) {
            ++index;
        }
        ASSERT_LT(index, attract->materials.size());
        seen[index] = true;
        EXPECT_EQ(p->transform().localScale, Vector3(scales[index] * 0.5f)) << index;
        EXPECT_NEAR(p->transform().up().y, 1.0f, 1e-5f) << "set upright, then turned about y";
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 7) << "every look is drawn";
}

TEST_F(AttractMode, OnlyTheLastPlanetPastTheEdgeGoesInAFrame) {
    Open(0.25f);
    for (int i = 0; i < 4; ++i)
        world->Frame();
    std::vector<Planet*> four = Showcase();
    ASSERT_EQ(four.size(), 4u);
    // The first three cross z = -12 in the same frame.
    for (int i = 0; i < 3; ++i)
        four[i]->transform().SetPosition({0, 0, -11.99f});
    Ref<Planet> first(four[0]), second(four[1]), third(four[2]), fourth(four[3]);
    world->Frame();
    EXPECT_TRUE(first && second) << "earlier marks are replaced by later ones";
    EXPECT_FALSE(third);
    world->Frame();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    world->Frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(fourth);
}

TEST_F(AttractMode, ThePromptTurnsAndOnlyAReleaseLeaves) {
    Open();
    Transform& prompt = attract->touch->transform;
    for (int i = 0; i < 60; ++i)
        world->Frame();
    Vector3 up = prompt.up();
    EXPECT_NEAR(std::atan2(-up.x, up.y) * 57.29578f, -30.0f, 1e-2f);
    next = [] { Input::PressMouse(0); };
    world->Frame();
    EXPECT_EQ(world->activeScene(), "attract");
    next = [] { Input::ReleaseMouse(0); };
    world->Frame();
    EXPECT_EQ(world->activeScene(), "intro");
}

TEST_F(AttractMode, ARunThatStaysLongKeepsABoundedShowcase) {
    Open();
    int lifetime =
        static_cast<int>(std::ceil((attract->planet->transform.position().z + 12) / 0.03f));
    for (int i = 0; i < lifetime + 600; ++i)
        world->Frame();
    std::size_t alive = attract->showcase().size();
    for (int i = 0; i < 600; ++i)
        world->Frame();
    EXPECT_NEAR(static_cast<double>(attract->showcase().size()), static_cast<double>(alive), 2.0);
    for (Planet* p : Showcase())
        EXPECT_GE(p->transform().position().z, -12.0f);
}

}  // namespace
}  // namespace orrery
