#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/task_runner.hpp"
#include "support/play_fixture.hpp"

namespace orrery {
namespace {

using testing::BodySpec;
using testing::PlayScene;

// Play scene whose sun sits far off, massless, so that bodies near the origin meet only
// each other.
class IntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.SetSun({.x = -500, .title = "Sun"});
        scene.Begin();
        game = scene.game;
    }
    Planet* Body(const char* title, float x, float mass, float scale = 2) {
        return scene.AddPlanet({.x = x, .mass = mass, .scale = scale, .title = title});
    }
    void Cycle() {
        scene.Settle();
        game->RunGame();
    }
    PlayScene scene;
    GameScript* game = nullptr;
};

TEST_F(IntegrationTest, LoneReferenceBodyOnlyDriftsAlongItsStoredVelocity) {
    scene.sun->vx = 1;
    scene.sun->vy = -2;
    Cycle();
    EXPECT_EQ(scene.sun->x, -500 + -0.02f * 1);
    EXPECT_EQ(scene.sun->y, -0.02f * -2);
    EXPECT_EQ(scene.sun->dx, 0);
    EXPECT_EQ(scene.sun->transform().position(), Vector3(scene.sun->x, scene.sun->y, 0));
}

TEST_F(IntegrationTest, CyclesPerDrawOfZeroMovesNothing) {
    scene.sun->vx = 1;
    game->cyclesPerDraw = 0;
    Cycle();
    EXPECT_EQ(scene.sun->x, -500);
}

TEST_F(IntegrationTest, MergeKeepsTheRightSurvivor) {
    struct Case {
        float outerMass, innerMass;
        const char* survivor;
    };
    // The outer body (lower index) survives only when strictly heavier; equal masses go to
    // the inner one.
    for (const Case& c : {Case{5, 3, "outer"}, Case{3, 5, "inner"}, Case{4, 4, "inner"}}) {
        PlayScene s;
        s.SetSun({.x = -500, .title = "Sun"});
        s.Begin();
        s.AddPlanet({.mass = c.outerMass, .scale = 2, .title = "outer"});
        s.AddPlanet({.x = 0.05f, .mass = c.innerMass, .scale = 2, .title = "inner"});
        s.Settle();
        s.game->RunGame();
        ASSERT_EQ(s.game->planets.size(), 2u) << c.survivor;
        EXPECT_EQ(s.game->planets[1]->title, c.survivor);
        EXPECT_EQ(s.game->planets[1]->mass, c.outerMass + c.innerMass);
        EXPECT_EQ(s.game->numPlanets, 2);
    }
}

TEST_F(IntegrationTest, TheReferenceBodySurvivesAsOuterBodyWhateverTheMasses) {
    scene.sun->x = 0;
    scene.sun->scale = 2;
    scene.sun->radius = 6;
    Body("giant", 0.05f, 1000);
    Cycle();
    ASSERT_EQ(game->planets.size(), 1u);
    EXPECT_EQ(game->planets[0]->title, "Sun");
    EXPECT_EQ(game->planets[0]->mass, 1000);
}

TEST_F(IntegrationTest, MergeConservesMomentumAtTheSurvivorsPlace) {
    Planet* light = Body("light", 0, 1);
    Planet* heavy = Body("heavy", 3, 3);
    light->vx = 2;
    heavy->vx = -2;
    scene.Settle();
    game->PlanetCollision(2, 1);
    ASSERT_EQ(game->planets.size(), 2u);
    EXPECT_EQ(heavy->mass, 4);
    EXPECT_EQ(heavy->vx, -1);
    EXPECT_EQ(heavy->vy, 0);
    EXPECT_EQ(heavy->x, 3);
    EXPECT_EQ(scene.Count("Explosion"), 0) << "bursts carry no mesh";
    EXPECT_EQ(scene.backend.soundsPlayed(), std::vector<std::string>{"boom"});
}

TEST_F(IntegrationTest, MergeWaitsUntilTheSurvivorIsReady) {
    Planet* survivor = Body("a", 0, 5);
    Body("b", 0.05f, 3);
    game->RunGame();
    EXPECT_FALSE(survivor->isReady) << "its set-up runs before its first frame";
    EXPECT_EQ(game->planets.size(), 3u);
    scene.Settle();
    game->RunGame();
    EXPECT_EQ(game->planets.size(), 2u);
}

TEST_F(IntegrationTest, PlanetsMergeAtExactlyTheThresholdButParticlesNeedToBeInside) {
    float threshold = (6.0f + 6.0f) / 10;  // two bodies of scale 2
    Body("a", 0, 1);
    Body("b", threshold, 1);
    Cycle();
    EXPECT_EQ(game->planets.size(), 2u) << "distance equal to the threshold merges";

    PlayScene s;
    s.SetSun({.x = -500, .title = "Sun"});
    s.Begin();
    s.AddPlanet({.mass = 1, .scale = 2, .title = "a"});
    s.AddPlanet({.x = std::nextafter(threshold, 2.0f), .mass = 1, .scale = 2, .title = "b"});
    float reach = 6.0f / 10;
    s.AddAsteroid(reach, 5);  // far from both, a control
    s.AddAsteroid(0, reach);
    Comet* inside = s.AddComet(0, -std::nextafter(reach, 0.0f));
    s.Settle();
    s.game->RunGame();
    EXPECT_EQ(s.game->planets.size(), 3u) << "one step beyond does not merge";
    ASSERT_EQ(s.game->asteroids.size(), 2u) << "a particle exactly at radius / 10 survives";
    EXPECT_NEAR(s.game->asteroids[0].y, 5, 0.01f) << "the control";
    EXPECT_NEAR(s.game->asteroids[1].y, reach, 0.01f) << "the one at the edge";
    EXPECT_TRUE(s.game->comets.empty()) << "just inside is swallowed";
    EXPECT_EQ(s.game->numComets, 0);
    (void)inside;
}

TEST_F(IntegrationTest, APlanetSwallowsOneAsteroidPerCycleTheLowerIndexFirst) {
    Body("eater", 0, 1);
    scene.AddAsteroid(0.1f, 0);
    scene.AddAsteroid(-0.1f, 0);
    Cycle();
    ASSERT_EQ(game->asteroids.size(), 1u);
    EXPECT_LT(game->asteroids[0].x, 0) << "the second is left";
    EXPECT_EQ(game->numRoids, 1);
    EXPECT_EQ(scene.backend.soundsPlayed(), std::vector<std::string>{"pop"});

    Globals::volumeOn = false;
    game->RunGame();
    EXPECT_TRUE(game->asteroids.empty());
    EXPECT_EQ(scene.backend.soundsPlayed().size(), 1u) << "no sound with the volume off";
}

TEST_F(IntegrationTest, AMergeOfTheLastOuterBodySkipsItsParticleTestsAndMovesTheReference) {
    // The sun cannot survive here (not ready), so the last body absorbs it from the outside.
    scene.sun->x = 0;
    scene.sun->isReady = false;
    scene.sun->mass = 1;
    Body("bystander", 100, 1);
    Planet* last = Body("last", 0.05f, 9);
    scene.AddAsteroid(0.5f, 0);  // within reach of the last body only
    Cycle();
    ASSERT_EQ(game->planets.size(), 2u);
    EXPECT_EQ(game->planets[0]->title, "bystander") << "the next body became the reference";
    EXPECT_EQ(game->planets[1], last);
    ASSERT_EQ(game->asteroids.size(), 1u) << "no particle test after the pass ended";
    game->RunGame();
    EXPECT_TRUE(game->asteroids.empty());
}

TEST_F(IntegrationTest, SpeedLimitDividesBySquaredSpeed) {
    struct Case {
        float vx, vy, expectVx, expectVy;
    };
    for (const Case& c : {Case{50, 0, 40, 0}, Case{40, 20, 40, 20}}) {
        scene.sun->vx = c.vx;
        scene.sun->vy = c.vy;
        game->RunGame();
        EXPECT_EQ(scene.sun->vx, c.expectVx);
        EXPECT_EQ(scene.sun->vy, c.expectVy);
    }
}

TEST_F(IntegrationTest, EscapeIsBeyondOneThousandAndOnePlanetPerCycle) {
    scene.sun->x = 0;
    Planet* atLimit = Body("at limit", 1000, 0, 0.01f);
    Body("beyond", 0, 0, 0.01f)->y = 1000.5f;
    Body("far beyond", -1001, 0, 0.01f);
    scene.AddAsteroid(0, -1000.5f);
    scene.AddComet(1000.5f, 0);
    scene.AddComet(0, 1000);
    Cycle();
    ASSERT_EQ(game->planets.size(), 3u) << "only the highest escaped index goes in a cycle";
    EXPECT_EQ(game->planets[2]->title, "beyond");
    EXPECT_EQ(game->numPlanets, 3);
    EXPECT_TRUE(game->asteroids.empty());
    EXPECT_EQ(game->numRoids, 0);
    ASSERT_EQ(game->comets.size(), 1u);
    EXPECT_EQ(game->numComets, 1);
    game->RunGame();
    ASSERT_EQ(game->planets.size(), 2u);
    EXPECT_EQ(game->planets[1], atLimit);
    game->RunGame();
    EXPECT_EQ(game->planets.size(), 2u) << "exactly 1000 away stays";
}

// Enough bodies that their moves run in several chunks: the escaped body of the highest index
// still goes first, whichever chunk it is in, with the system at the origin or moved (where
// asteroids are tested where their objects would stand).
TEST(IntegrationMoves, AmongManyBodiesTheHighestEscapedIndexGoesFirst) {
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "system moved" : "system at the origin");
        PlayScene scene;
        scene.SetSun({.title = "Sun"});
        scene.Begin();
        GameScript& game = *scene.game;
        if (moved) game.system->transform.localPosition = {0.25f, 0, 0};
        std::vector<Planet*> bodies;
        std::vector<Comet*> comets;
        for (int i = 0; i < 200; ++i) {
            bodies.push_back(scene.AddPlanet({.x = 10 + float(i), .scale = 0.01f, .title = "p"}));
            comets.push_back(scene.AddComet(-10 - float(i), 5));
        }
        for (int i = 0; i < 20000; ++i) {
            float y = i == 100 ? 1001.0f : i == 15000 ? -1001.0f : -20.0f;
            scene.AddAsteroid(20 + 0.01f * float(i), y);
        }
        bodies[10]->y = 1001;
        bodies[150]->x = 1002;
        comets[3]->y = 1001;
        comets[120]->y = -1001;
        scene.Settle();
        auto has = [](const auto& list, const auto* body) {
            return std::find(list.begin(), list.end(), body) != list.end();
        };
        auto roidsBeyond = [&](float y) {
            int count = 0;
            for (std::size_t a = 0; a < game.asteroids.size(); ++a)
                count += y > 0 ? game.asteroids[a].y > y : game.asteroids[a].y < y;
            return count;
        };
        game.RunGame();
        EXPECT_FALSE(has(game.planets, bodies[150]));
        EXPECT_TRUE(has(game.planets, bodies[10]));
        EXPECT_FALSE(has(game.comets, comets[120]));
        EXPECT_TRUE(has(game.comets, comets[3]));
        EXPECT_EQ(roidsBeyond(-1000), 0);
        EXPECT_EQ(roidsBeyond(1000), 1);
        game.RunGame();
        EXPECT_FALSE(has(game.planets, bodies[10]));
        EXPECT_FALSE(has(game.comets, comets[3]));
        EXPECT_EQ(roidsBeyond(1000), 0);
        EXPECT_EQ(game.planets.size(), 199u);
        EXPECT_EQ(game.comets.size(), 198u);
        EXPECT_EQ(game.asteroids.size(), 19998u);
        EXPECT_EQ(game.numRoids, 19998);
    }
}

TEST_F(IntegrationTest, CometTailsFollowThePullOfBodiesTitledSun) {
    Comet* comet = scene.AddComet(0, 0);
    Cycle();
    auto* tail = comet->GetComponent<Particles>();
    EXPECT_FLOAT_EQ(tail->startLifetime, 1.0f / 3 - 1) << "no pull: strength 1";
    Vector3 back = comet->transform().rotation() * Vector3(1, 0, 0);
    EXPECT_NEAR(back.x, -1, 1e-5f);

    scene.sun->mass = 1e10f;  // a pull of 40000, past the cap
    game->RunGame();
    EXPECT_FLOAT_EQ(tail->startLifetime, 10.0f / 3 - 1) << "a strong pull caps at 10";
    Vector3 away = comet->transform().rotation() * Vector3(1, 0, 0);
    EXPECT_NEAR(away.x, 1, 1e-4f) << "the tail points away from the sun on the left";
    EXPECT_LT(comet->cx, 0) << "the pull points towards the sun";
    EXPECT_EQ(comet->cx, comet->dx) << "the only puller is the sun";
}

}  // namespace
}  // namespace orrery

namespace orrery {
namespace {

struct ParticleState {
    float x, y, vx, vy;
    bool operator==(const ParticleState&) const = default;
};

// Asteroids pull nothing, so taking some out between frames, or adding new ones at the end,
// changes no other body's path by a single bit.
std::vector<ParticleState> RunBelt(bool removeSome) {
    testing::PlayScene scene;
    scene.SetSun({.mass = 333000, .scale = 1, .isStar = true, .title = "Sun"});
    scene.Begin();
    GameScript& game = *scene.game;
    for (int i = 0; i < 40; ++i)
        scene.AddAsteroid(20 + 0.5f * float(i), 0, 0, 0.05f * float(i));
    scene.Settle();
    scene.world->RunFrames(5);
    if (removeSome) {
        for (std::size_t at : {30u, 7u, 0u, 21u}) {
            game.KillAsteroid(at);
            game.numRoids -= 1;
        }
    }
    scene.AddAsteroid(-15, 3, 0.2f, 0);
    scene.Settle();
    scene.world->RunFrames(5);
    scene.AddAsteroid(-16, 3, 0.2f, 0);
    scene.Settle();
    scene.world->RunFrames(3);
    std::vector<ParticleState> states;
    for (std::size_t i = 0; i < game.asteroids.size(); ++i) {
        const Asteroid a = game.asteroids[i];
        states.push_back({a.x, a.y, a.vx, a.vy});
    }
    return states;
}

struct CometState {
    float x, y, vx, vy, cx, cy;
    Quaternion rotation;
    float lifetime;
    bool operator==(const CometState&) const = default;
};

// Comets whose tails turn on whichever thread moves them, some swallowed and some escaping.
std::vector<CometState> RunComets(int threads) {
    SetWorkerThreads(threads);
    testing::PlayScene scene;
    scene.SetSun({.mass = 333000, .scale = 1, .isStar = true, .title = "Sun"});
    scene.Begin();
    GameScript& game = *scene.game;
    scene.AddPlanet({.x = 30, .mass = 50000, .scale = 1, .isStar = true, .title = "Sun"});
    scene.AddPlanet({.x = -20, .y = 5, .mass = 900, .scale = 0.5f, .title = "p"});
    for (int i = 0; i < 300; ++i) {
        float a = 0.37f * float(i), r = 2 + 0.3f * float(i % 100);
        scene.AddComet(r * std::cos(a), r * std::sin(a),
                       i % 50 == 0 ? 3000.0f : 0.1f * float(i % 9));
    }
    scene.Settle();
    scene.world->RunFrames(30);
    std::vector<CometState> states;
    for (const Comet* c : game.comets) {
        states.push_back({c->x, c->y, c->vx, c->vy, c->cx, c->cy, c->transform().rotation(),
                          c->GetComponent<Particles>()->startLifetime});
    }
    SetWorkerThreads(TaskRunner::HardwareThreads());
    return states;
}

TEST(IntegrationArrays, CometsAndTheirTailsAreTheSameOnAnyNumberOfThreads) {
    const std::vector<CometState> one = RunComets(1);
    EXPECT_LT(one.size(), 300u) << "some comets were swallowed or escaped";
    EXPECT_GT(one.size(), 200u);
    for (int threads : {2, 7})
        EXPECT_EQ(RunComets(threads), one) << threads << " threads";
}

TEST(IntegrationArrays, BodiesLeavingAndJoiningBetweenFramesLeaveTheOthersBitForBit) {
    std::vector<ParticleState> all = RunBelt(false), fewer = RunBelt(true);
    ASSERT_EQ(all.size(), 42u);
    for (std::size_t at : {30u, 7u, 0u, 21u})  // removed one after the other, as above
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(fewer, all);
}

}  // namespace
}  // namespace orrery
