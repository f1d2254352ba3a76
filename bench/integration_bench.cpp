// The cost of the integration step and of whole frames at several scales.
#include <benchmark/benchmark.h>

#include "bench_system.hpp"

namespace orrery {
namespace {

// The wide belt stays out of the planets' reach.
struct System : BenchSystem {
    System(int planets, int asteroids) : BenchSystem(planets, asteroids, {400, 0.001f}) {}
};

void BM_IntegrationCycle(benchmark::State& state) {
    System system(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        system.game->RunGame();
    state.counters["bodies"] = double(system.game->planets.size() + system.game->asteroids.size());
}
BENCHMARK(BM_IntegrationCycle)
    ->Args({10, 0})
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({10, 1000})
    ->Args({50, 1000})
    ->Args({10, 10000})
    ->Args({50, 10000})
    ->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
    System system(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        system.world.Frame();
}
BENCHMARK(BM_WholeFrame)
    ->Args({10, 0})
    ->Args({50, 1000})
    ->Args({50, 10000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orrery
