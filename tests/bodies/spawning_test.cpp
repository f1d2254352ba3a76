#include <gtest/gtest.h>

#include <cmath>

#include "support/play_fixture.hpp"

namespace orrery {
namespace {

using testing::BodySpec;
using testing::PlayScene;

float MomentumX(const GameScript& g) {
    float sum = 0;
    for (const Planet* p : g.planets)
        sum += p->mass * p->vx;
    return sum;
}
float MomentumY(const GameScript& g) {
    float sum = 0;
    for (const Planet* p : g.planets)
        sum += p->mass * p->vy;
    return sum;
}

Planet DockRecord(const char* title, float mass, float scale, bool isStar = false) {
    Planet record;
    // Assigning the char pointer itself trips a false -Wrestrict of GCC 12 at -O3.
    record.title = std::string(title);
    record.mass = mass;
    record.scale = scale;
    record.radius = 3 * scale;
    record.isStar = isStar;
    return record;
}

class SpawningTest : public ::testing::Test {
  protected:
    explicit SpawningTest(const char* platform = "mobile") : scene(platform) {}
    void SetUp() override {
        scene.SetSun({.mass = 333000, .scale = 1, .isStar = true, .title = "Sun"});
        scene.Begin();
        game = scene.game;
    }
    PlayScene scene;
    GameScript* game = nullptr;
};

TEST_F(SpawningTest, DockDropMapsThePointAndSeedsACircularOrbit) {
    game->camOffset = {1, 0, 0};
    game->AddPlanet({3, 0, 7}, DockRecord("Earth", 1, 0.16f));
    ASSERT_EQ(game->planets.size(), 2u);
    Planet* earth = game->planets[1];
    EXPECT_EQ(earth->title, "Earth");
    EXPECT_EQ(earth->x, 1 + (3 - 1) * 1.5f);
    EXPECT_EQ(earth->y, 0);
    EXPECT_EQ(earth->z, 0) << "the drop depth is ignored";
    EXPECT_EQ(game->numPlanets, 2);
    EXPECT_EQ(game->objectsAdded, 1);

    float speed = std::hypot(earth->vx - game->planets[0]->vx, earth->vy - game->planets[0]->vy);
    EXPECT_NEAR(speed, game->magicNumber * std::sqrt(333000.0f / 4), 1e-3f);
    EXPECT_NEAR(earth->vx - game->planets[0]->vx, 0, 1e-6f) << "perpendicular to the offset";
    EXPECT_LT(earth->vy, 0) << "stored against a counter-clockwise motion";
    EXPECT_NEAR(MomentumX(*game), 0, 1e-2f);
    EXPECT_NEAR(MomentumY(*game), 0, 1e-2f);
    EXPECT_GT(game->planets[0]->vy, 0) << "the sun moves opposite to the planet";
}

TEST_F(SpawningTest, MomentumStaysZeroAsPlanetsAreAdded) {
    for (int i = 0; i < 6; ++i) {
        game->AddPlanet({float(i) - 2.5f, float(i % 3) - 1, 0},
                        DockRecord("p", 10.0f * i + 1, 0.2f));
        float scaleOfMomenta = 0;
        for (const Planet* p : game->planets)
            scaleOfMomenta += std::fabs(p->mass * p->vy);
        EXPECT_LT(std::fabs(MomentumX(*game)), 1e-6f * scaleOfMomenta + 1e-4f);
        EXPECT_LT(std::fabs(MomentumY(*game)), 1e-6f * scaleOfMomenta + 1e-4f);
    }
}

TEST_F(SpawningTest, ABodyDroppedOnTheCentreOfMassGetsOnlyTheMeanVelocity) {
    scene.sun->vx = 3;
    game->AddPlanet({0, 0, 0}, DockRecord("Centre", 333000, 1));
    EXPECT_TRUE(std::isfinite(game->planets[1]->vx));
    EXPECT_EQ(game->planets[1]->vx, game->planets[0]->vx);
    EXPECT_EQ(game->planets[1]->vy, 0);
}

TEST_F(SpawningTest, AsteroidSeedingLeavesOlderAsteroidsAndHalvesSpeedAtFourTimesTheDistance) {
    scene.AddAsteroid(1, 0, 42, 42);
    int first = static_cast<int>(game->asteroids.size());
    scene.AddAsteroid(2, 0);
    scene.AddAsteroid(0, 8);
    game->UpdateSystemRoids(first);
    EXPECT_EQ(game->asteroids[0].vx, 42);
    float nearSpeed = std::hypot(game->asteroids[1].vx, game->asteroids[1].vy);
    float farSpeed = std::hypot(game->asteroids[2].vx, game->asteroids[2].vy);
    EXPECT_NEAR(farSpeed, nearSpeed / 2, 1e-5f);
    EXPECT_EQ(game->asteroids[1].vx, 0);
    EXPECT_LT(game->asteroids[1].vy, 0);
}

TEST_F(SpawningTest, BeltSizeFollowsTheMappedRadiusRoundingHalvesToEven) {
    struct Case {
        float dropX;
        int asteroids;
    };
    // A drop at d maps to 1.5 d: 2 -> radius 3 (30), 0.02 -> 0.3 (0), 1/6 -> 2.5 (2), 0.5 -> 7.5
    // (8).
    for (const Case& c : {Case{2, 30}, Case{0.02f, 0}, Case{1.0f / 6, 2}, Case{0.5f, 8}}) {
        PlayScene s;
        s.Begin();
        s.game->AddBelt(c.dropX, 0);
        EXPECT_EQ(s.game->numRoids, c.asteroids) << c.dropX;
        EXPECT_EQ(s.game->asteroids.size(), std::size_t(c.asteroids));
        EXPECT_EQ(s.game->objectsAdded, 1) << "a belt counts once";
        EXPECT_TRUE(s.game->dragged) << "even an empty belt advances the tutorial";
        float radius = 1.5f * c.dropX;
        for (const Asteroid& a : s.game->asteroids) {
            float r = std::hypot(a.x, a.y);
            EXPECT_GE(r, radius * 14 / 15 - 1e-5f);
            EXPECT_LE(r, radius * 16 / 15 + 1e-5f);
            EXPECT_NE(a.vx, 0) << "seeded";
        }
    }
}

TEST_F(SpawningTest, BeltCentresOnTheViewAndClustersOnTheDrop) {
    game->camOffset = {10, 5, 0};
    game->AddBelt(12, 5);
    for (const Asteroid& a : game->asteroids) {
        EXPECT_NEAR(std::hypot(a.x - 10, a.y - 5), 3, 0.21f);
    }
    int before = game->numRoids;
    game->AddCluster(12, 5);
    EXPECT_EQ(game->numRoids, before + 30);
    for (std::size_t i = static_cast<std::size_t>(before); i < game->asteroids.size(); ++i) {
        EXPECT_LE(std::hypot(game->asteroids[i].x - 13, game->asteroids[i].y - 5), 0.5f + 1e-5f);
    }
    EXPECT_EQ(game->objectsAdded, 2);
}

TEST_F(SpawningTest, StarsAndOtherBodiesFeedTheirOwnCounters) {
    game->AddPlanet({2, 2, 0}, DockRecord("Star", 333000, 0.9f, true));
    game->AddPlanet({-2, 2, 0}, DockRecord("Mars", 0.1f, 0.12f));
    game->AddCluster(1, -2);
    EXPECT_EQ(game->starsAdded, 1);
    EXPECT_EQ(game->objectsAdded, 2);
    EXPECT_TRUE(game->planets[1]->isStar);
}

TEST_F(SpawningTest, RandomPlanetsComeTenAtATimeWithoutCounters) {
    game->AddPlanet();
    EXPECT_EQ(game->numPlanets, 11);
    EXPECT_EQ(game->objectsAdded + game->starsAdded, 0);
    EXPECT_FALSE(game->dragged);
    for (std::size_t i = 1; i < game->planets.size(); ++i) {
        EXPECT_LE(std::fabs(game->planets[i]->x), 100);
        EXPECT_LE(std::fabs(game->planets[i]->y), 100);
    }
    game->camOffset = {1, 2, 0};
    game->AddPlanet(Vector3(3, 3, 0));
    EXPECT_EQ(game->planets.back()->x, 4);
    EXPECT_EQ(game->planets.back()->y, 5);
    EXPECT_EQ(game->objCount->text, "12 Objects");
}

class DesktopSpawningTest : public SpawningTest {
  protected:
    DesktopSpawningTest() : SpawningTest("pc") {}
};

TEST_F(DesktopSpawningTest, TheFirstDockPlanetStartsTheThemeOnce) {
    game->AddPlanet({2, 0, 0}, DockRecord("Earth", 1, 0.16f));
    game->AddPlanet({3, 0, 0}, DockRecord("Mars", 1, 0.16f));
    EXPECT_EQ(scene.backend.soundsPlayed(), std::vector<std::string>{"theme"});
}

TEST_F(DesktopSpawningTest, StatisticsFlushAtMostOncePerInterval) {
    game->AddPlanet({2, 0, 0}, DockRecord("Earth", 1, 0.16f));
    EXPECT_EQ(game->objectsAdded, 1) << "kept until the interval is over";
    game->curIntTime = 10;
    game->AddCluster(1, 1);
    EXPECT_EQ(game->objectsAdded, 2) << "ten seconds is not more than ten";
    game->curIntTime = 10.5f;
    game->AddComet({0, 3, 0}, 1, 0);
    EXPECT_EQ(game->objectsAdded + game->cometsAdded + game->starsAdded, 0);
    EXPECT_EQ(game->curIntTime, 0);
}

TEST_F(SpawningTest, ThemeNeverPlaysOnMobile) {
    game->AddPlanet({2, 0, 0}, DockRecord("Earth", 1, 0.16f));
    EXPECT_TRUE(scene.backend.soundsPlayed().empty());
}

TEST(PlacingTutorial, DragThenSwipeCompletesItOnce) {
    PlayScene scene;
    scene.Begin();
    GameScript& game = *scene.game;
    EXPECT_TRUE(game.drag->activeSelf());
    EXPECT_FALSE(game.swipe->activeSelf());
    game.AddComet({1, 1, 0}, 0, 0);
    EXPECT_FALSE(game.swiped) << "a comet before any placement leaves the tutorial alone";
    game.AddBelt(1, 0);
    EXPECT_FALSE(game.drag->activeSelf());
    EXPECT_TRUE(game.swipe->activeSelf());
    game.AddComet({1, 1, 0}, 0, 0);
    EXPECT_TRUE(game.swiped);
    EXPECT_FALSE(game.swipe->activeSelf());
    EXPECT_TRUE(GameScript::placeTutorialDone);

    PlayScene again;  // the flag is kept, so the mobile build skips the hints
    GameScript::placeTutorialDone = true;
    again.Begin();
    EXPECT_FALSE(again.game->drag->activeSelf());
    again.game->AddBelt(1, 0);
    EXPECT_FALSE(again.game->dragged);
}

TEST(PlacingTutorial, DesktopShowsTheHintsEveryTime) {
    PlayScene scene("pc");
    GameScript::placeTutorialDone = true;
    scene.Begin();
    EXPECT_TRUE(scene.game->drag->activeSelf());
    scene.game->AddBelt(1, 0);
    EXPECT_TRUE(scene.game->swipe->activeSelf());
}

TEST(Comets, ASwipeToTheRightStoresANegativeVelocityAndFliesRight) {
    PlayScene scene;
    scene.Begin();
    Log::Clear();
    scene.game->AddComet({2, 3, 0}, 5, 0);
    ASSERT_EQ(scene.game->comets.size(), 1u);
    Comet* comet = scene.game->comets[0];
    EXPECT_EQ(comet->vx, -5);
    EXPECT_EQ(scene.game->numComets, 1);
    EXPECT_EQ(scene.game->cometsAdded, 1);
    EXPECT_EQ(Log::Lines().at(0), "add comet? (2.00, 3.00, 0.00)");
    scene.Settle();
    EXPECT_EQ(comet->transform().position(), Vector3(2, 3, 0));
    scene.game->RunGame();
    EXPECT_NEAR(comet->x, 2.1f, 1e-3f);
}

}  // namespace
}  // namespace orrery
