// Integration cycles must not allocate: this program counts every allocation made while the
// cycles of a busy system run, once the system has run its first cycle.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "support/play_fixture.hpp"

// The replacement pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace orrery {
namespace {

// A sun with planets on seeded orbits far enough apart that nothing meets while the
// allocations are counted, and a ring of asteroids on circular orbits beyond them.
GameScript& BusySystem(testing::PlayScene& scene, int planets, int asteroids, float spacing) {
    scene.SetSun({.mass = 333000, .scale = 1, .isStar = true, .title = "Sun"});
    scene.Begin();
    GameScript& game = *scene.game;
    Planet record;
    record.mass = 1;
    record.scale = 0.01f;
    record.radius = 0.03f;
    for (int i = 0; i < planets; ++i) {
        float angle = 0.9f * float(i), r = 3 + 0.5f * float(i);
        game.AddPlanet({r * std::cos(angle) / 1.5f, r * std::sin(angle) / 1.5f, 0}, record);
    }
    int first = static_cast<int>(game.asteroids.size());
    for (int i = 0; i < asteroids; ++i)
        scene.AddAsteroid(40 + spacing * float(i), 0);
    game.UpdateSystemRoids(first);
    return game;
}

TEST(Allocation, IntegrationCyclesAllocateNothing) {
    testing::PlayScene scene;
    GameScript& game = BusySystem(scene, 20, 300, 0.01f);
    for (int i = 0; i < 10; ++i)
        scene.AddComet(0, 30.0f + float(i), 0.5f, 0);
    scene.Settle();
    game.RunGame();  // the cycle's scratch space grows to the lists once
    game.cyclesPerDraw = 50;

    counting = true;
    game.RunGame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(game.planets.size(), 21u) << "the bodies kept flying";
}

TEST(Allocation, WholeFramesOfSteadyPlayAllocateNothing) {
    testing::PlayScene scene;
    GameScript& game = BusySystem(scene, 12, 5000, 0.002f);
    scene.Settle();
    scene.world->RunFrames(5);  // lists, arrays and the frame's scratch space grow once

    counting = true;
    scene.world->RunFrames(50);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(game.asteroids.size(), 5000u) << "the belt kept flying";
}

}  // namespace
}  // namespace orrery
