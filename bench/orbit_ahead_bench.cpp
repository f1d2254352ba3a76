// The cost of the orbit ahead: the path of a held body worked out on a copy of the system, and
// a whole frame while a body is held, at 100 planets and 10,000 asteroids.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bodies/drag_object.hpp"
#include "bodies/orbit_preview.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/random.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"

namespace orrery {
namespace {

// A sun with planets on rings and asteroids in a belt, far enough apart not to merge.
struct System {
    HeadlessBackend backend;
    World world{backend};
    GameScript* game = nullptr;

    System(int planets, int asteroids) {
        Globals::version = "mobile";
        Random::InitState(3);
        RegisterScenes(world);
        world.LoadSceneNow("main mobile");
        game = world.Find("Scripts")->GetComponent<GameScript>();
        world.RunPendingStarts();
        for (int i = 0; i < planets; ++i) {
            float angle = 0.7f * float(i), r = 3 + 1.5f * float(i);
            Planet record;
            record.title = std::string("p");
            record.mass = 1;
            record.scale = 0.01f;
            record.radius = 0.03f;
            game->AddPlanet({r * std::cos(angle) / 1.5f, r * std::sin(angle) / 1.5f, 0}, record);
        }
        int first = static_cast<int>(game->asteroids.size());
        for (int i = 0; i < asteroids; ++i) {
            float angle = 0.01f * float(i), r = 4 + 0.0004f * float(i);
            game->asteroids.push_back(
                *game->SpawnAsteroid(r * std::cos(angle), r * std::sin(angle)));
            game->numRoids += 1;
        }
        game->UpdateSystemRoids(first);
        world.RunPendingStarts();
    }

    DragObject& Earth() {
        for (DragObject* item : world.FindAll<DragObject>()) {
            if (item->gameObject().name == "Earth") return *item;
        }
        std::abort();
    }
};

// The work each frame hands to its own thread: seeding the copy and its 600 cycles.
void BM_OrbitAheadPath(benchmark::State& state) {
    System system(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Planet& record = *system.Earth().GetComponent<Planet>();
    OrbitAheadRunner runner(system.world);
    std::size_t points = 0;
    for (auto _ : state) {
        runner.SeedDrop(*system.game, {1.5f, 0.5f, 0}, record);
        points = runner.Run(DragObject::kOrbitAheadCycles).points.size();
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_OrbitAheadPath)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({100, 10000})
    ->Args({300, 0})
    ->Unit(benchmark::kMicrosecond);

// A whole headless frame with Earth held over the play area, against one without. A headless
// frame draws nothing, so it waits for the path seeded the frame before: its time is the longer
// of the two threads' work, unless the path takes longer than a frame, which the frame does not
// wait for.
void BM_FrameHoldingABody(benchmark::State& state) {
    System system(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DragObject& earth = system.Earth();
    if (state.range(2)) {
        Camera& camera = *system.world.mainCamera();
        Vector2 from(camera.WorldToScreenPoint(earth.transform().position()));
        earth.OnTouchDown(Touch{1, TouchPhase::Began, from});
        Vector2 to(camera.WorldToScreenPoint({1.5f, 0.5f, 0}));
        earth.OnTouchMove(Touch{1, TouchPhase::Moved, to});
    }
    for (auto _ : state)
        system.world.Frame();
    state.counters["line"] = double(earth.line->points.size());
}
BENCHMARK(BM_FrameHoldingABody)
    ->Args({100, 10000, 0})
    ->Args({100, 10000, 1})
    ->Args({300, 0, 0})
    ->Args({300, 0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orrery
