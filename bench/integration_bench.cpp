// The cost of the integration step and of whole frames at several scales.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/headless/headless_backend.hpp"
#include "platform/random.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"

namespace orrery {
namespace {

// A sun with planets on rings and asteroids in a wide belt, far enough apart not to merge.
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
            // Assigning the char pointer itself trips a false -Wrestrict of GCC 12 at -O3.
            record.title = std::string("p");
            record.mass = 1;
            record.scale = 0.01f;
            record.radius = 0.03f;
            game->AddPlanet({r * std::cos(angle) / 1.5f, r * std::sin(angle) / 1.5f, 0}, record);
        }
        int first = static_cast<int>(game->asteroids.size());
        for (int i = 0; i < asteroids; ++i) {
            float angle = 0.01f * float(i), r = 400 + 0.001f * float(i);
            game->asteroids.push_back(
                *game->SpawnAsteroid(r * std::cos(angle), r * std::sin(angle)));
            game->numRoids += 1;
        }
        game->UpdateSystemRoids(first);
        world.RunPendingStarts();
    }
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
