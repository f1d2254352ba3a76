// The cost of the orbit ahead: the path of a held body worked out on a copy of the system, and
// a whole frame while a body is held, at 100 planets and 10,000 asteroids.
#include <benchmark/benchmark.h>

#include "bench_system.hpp"
#include "bodies/drag_object.hpp"
#include "bodies/orbit_preview.hpp"

namespace orrery {
namespace {

struct System : BenchSystem {
    using BenchSystem::BenchSystem;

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
