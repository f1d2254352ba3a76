// Whole frames of the play scene in a window that is never shown: 100 planets and stars,
// 10,000 asteroids and 20 comets at 1280x720, with the time split into the simulation, the
// renderer's own work (the draw list and the vertex data) and the GL driver (until it has
// finished the frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"
#include "simulation/game_script.hpp"
#include "simulation/globals.hpp"

namespace orrery {
namespace {

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

struct WindowedSystem {
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<World> world;
    GameScript* game = nullptr;

    explicit WindowedSystem(std::string& error) {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.allowInvisibleDriver = true;
        backend = SdlBackend::Open(options, error);
        if (!backend) return;
        backend->renderer().finishEachFrame = true;
        Globals::version = "pc";
        Random::InitState(5);
        world = std::make_unique<World>(*backend);
        RegisterScenes(*world);
        world->LoadSceneNow("main");
        game = world->Find("Scripts")->GetComponent<GameScript>();
        world->RunPendingStarts();
        Populate();
    }

    void Populate() {
        const char* looks[] = {"rocky", "cratered", "banded", "icy", "earth", "cloudy"};
        for (int i = 0; i < 100; ++i) {
            Planet record;
            bool star = i % 10 == 9;
            record.title = star ? "Star" : "Planet";
            record.isStar = star;
            record.mass = star ? 1000 : 1;
            record.scale = star ? 0.2f : 0.06f + 0.01f * static_cast<float>(i % 5);
            record.planetMaterial =
                Material{{0.5f + 0.05f * static_cast<float>(i % 10), 0.6f, 0.8f, 1},
                         star ? "star" : looks[i % 6]};
            record.trailColor = {0.5f, 0.7f, 1};
            // A grid over the view, the drop points mapped as the dock's are.
            float x = -9 + 2 * static_cast<float>(i % 10),
                  y = -5 + 1.1f * static_cast<float>(i / 10);
            if (std::abs(x) < 3 && std::abs(y) < 3) x += x < 0 ? -4 : 4;
            game->AddPlanet({x / 1.5f, y / 1.5f, 0}, record);
        }
        int first = static_cast<int>(game->asteroids.size());
        for (int i = 0; i < 10000; ++i) {
            float angle = 0.37f * static_cast<float>(i),
                  r = 4 + 7 * static_cast<float>(i % 97) / 97;
            game->asteroids.push_back(
                *game->SpawnAsteroid(r * std::cos(angle), r * std::sin(angle) * 0.6f));
            game->numRoids += 1;
        }
        game->UpdateSystemRoids(first);
        for (int i = 0; i < 20; ++i) {
            float a = 0.31f * static_cast<float>(i);
            game->AddComet({6 * std::cos(a), 4 * std::sin(a), 0}, 2 * std::sin(a),
                           -2 * std::cos(a));
        }
        world->RunFrames(3);
    }
};

void BM_PlayFrame1280x720(benchmark::State& state) {
    std::string error;
    WindowedSystem system(error);
    if (!system.backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    DrawList scratch;
    double sim = 0, list = 0, prepare = 0, driver = 0;
    int frames = 0;
    for (auto _ : state) {
        auto started = std::chrono::steady_clock::now();
        system.world->Frame();
        double total = Ms(started);
        const RenderTimes& t = system.backend->renderer().lastTimes();
        auto listed = std::chrono::steady_clock::now();
        BuildDrawList(*system.world, scratch);
        double listMs = Ms(listed);
        sim += total - listMs - t.prepareMs - t.submitMs;
        list += listMs;
        prepare += t.prepareMs;
        driver += t.submitMs;
        ++frames;
    }
    // ORRERY_BENCH_SHOT=FILE.png keeps a picture of the last frame, to see what was measured.
    if (const char* shot = std::getenv("ORRERY_BENCH_SHOT")) {
        std::string why;
        if (!system.backend->SaveScreenshot(shot, 1280, 720, why))
            std::fprintf(stderr, "no picture: %s\n", why.c_str());
    }
    double n = frames > 0 ? frames : 1;
    double drawing = (list + prepare + driver) / n;
    state.counters["sim_ms"] = sim / n;
    state.counters["drawlist_ms"] = list / n;
    state.counters["renderer_ms"] = prepare / n;
    state.counters["gl_driver_ms"] = driver / n;
    state.counters["draw_fps"] = 1000 / drawing;
    state.counters["frame_fps"] = 1000 / (drawing + sim / n);
    state.counters["asteroids"] = static_cast<double>(system.game->numRoids);
    state.counters["planets"] = static_cast<double>(system.game->numPlanets);
    state.counters["draw_calls"] = system.backend->renderer().lastTimes().drawCalls;
    state.SetLabel(system.backend->contextDescription());
}
BENCHMARK(BM_PlayFrame1280x720)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace orrery
