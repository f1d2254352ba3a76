// Whole frames of the play scene in a window that is never shown, at 1280x720: 100 planets and
// stars, 10,000 asteroids and 20 comets spread over the view; and a belt of 100,000 or
// 1,000,000 asteroids around the Sun with four planets, as bench/game_fps.sh plays it. The time is
// split into the simulation, the draw list, the renderer's own work (the vertex data) and the GL
// driver (until it has finished the frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/resource.h>

#include "frontend/system_file.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/impostor_packing.hpp"
#include "platform/sdl/point_painter.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/task_runner.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "play/saved_system.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"

namespace orrery {
namespace {

// Processor time of every thread of the process (the GL driver's among them), which tells a
// frame's work apart from its waiting on a shared machine.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

struct WindowedSystem {
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<World> world;
    GameScript* game = nullptr;

    enum class Content { Spread, Belt, MillionBelt };

    WindowedSystem(Content content, std::string& error) {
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
        if (content != Content::Spread) {
            StartSystem(*world, *game, Belt(content == Content::Belt ? 100000 : 1000000));
            world->RunFrames(3);
            return;
        }
        world->RunPendingStarts();
        Populate();
    }

    // The Sun, four planets and a belt from 3.5 to 8 units out, every body on a circular orbit.
    static SystemState Belt(int asteroids) {
        const float sunMass = 333000, orbital = std::sqrt(1.16e-4f);
        auto orbit = [&](float x, float y, ParticleState& s) {
            float r = std::hypot(x, y), speed = orbital * std::sqrt(sunMass / r);
            s.x = x, s.y = y, s.vx = y / r * speed, s.vy = -x / r * speed;
        };
        SystemState system;
        auto body = [](const char* title, bool star, float mass, float scale) {
            PlanetState p;
            p.title = title, p.isStar = star, p.mass = mass, p.scale = scale;
            return p;
        };
        system.planets.push_back(body("Sun", true, sunMass, 1));
        const float radii[] = {2, 2.8f, 9, 11};
        for (int i = 0; i < 4; ++i) {
            PlanetState p = body("Planet", false, 1 + 50 * static_cast<float>(i), 0.15f);
            ParticleState s;
            orbit(radii[i], 0, s);
            p.x = s.x, p.vx = s.vx, p.vy = s.vy;
            system.planets.push_back(p);
        }
        std::uint32_t state = 7;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / 16777216.0f;
        };
        for (int i = 0; i < asteroids; ++i) {
            float r = 3.5f + 4.5f * next(), a = 6.2831853f * next();
            ParticleState s;
            orbit(r * std::cos(a), r * std::sin(a), s);
            system.asteroids.push_back(s);
        }
        return system;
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
                         star ? "star" : looks[i % 6],
                         {0, 0, 0, 1},
                         star ? Look::Star : Look::Surface};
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

void PlayFrames(benchmark::State& state, WindowedSystem::Content content) {
    std::string error;
    WindowedSystem system(content, error);
    if (!system.backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    DrawList scratch;
    double sim = 0, list = 0, prepare = 0, driver = 0;
    int frames = 0;
    double cpuAtStart = ProcessCpuMs();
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
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuAtStart) / n;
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
void BM_PlayFrame1280x720(benchmark::State& state) {
    PlayFrames(state, WindowedSystem::Content::Spread);
}
BENCHMARK(BM_PlayFrame1280x720)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_Belt100kFrame1280x720(benchmark::State& state) {
    PlayFrames(state, WindowedSystem::Content::Belt);
}
BENCHMARK(BM_Belt100kFrame1280x720)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_Belt1MFrame1280x720(benchmark::State& state) {
    PlayFrames(state, WindowedSystem::Content::MillionBelt);
}
BENCHMARK(BM_Belt1MFrame1280x720)->Unit(benchmark::kMillisecond)->Iterations(40);

// The painter alone, without a window: a belt of 100,000 or 1,000,000 points 5 pixels across
// seen face on from 15 units, as the belt frame shows it, packed and painted at 1280x720 on 1
// and on every hardware thread.
void BM_PaintBelt(benchmark::State& state) {
    ImpostorView view;
    view.view = Matrix4(1.0f);
    view.view[3] = Vector4(0, 0, 15, 1);
    const float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f), nearClip = 0.3f, farClip = 1000;
    view.projection = Matrix4(0.0f);
    view.projection[0][0] = 1 / (16.0f / 9.0f * tanHalf);
    view.projection[1][1] = 1 / tanHalf;
    view.projection[2][2] = (farClip + nearClip) / (farClip - nearClip);
    view.projection[2][3] = 1;
    view.projection[3][2] = -(2 * farClip * nearClip) / (farClip - nearClip);
    view.screenHeight = 720;
    view.pointsNearToFar = false;  // as the painter takes them
    std::vector<Vector4> spheres;
    std::vector<std::uint32_t> seeds;
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(state.range(0)); ++i) {
        float r = 3.5f + 4.5f * next(), a = 6.2831853f * next();
        spheres.emplace_back(r * std::cos(a), r * std::sin(a), 0.1f * next(), 0.06f);
        seeds.push_back(i);
    }
    PointShading shading;
    shading.view = view.view;
    shading.projection = view.projection;
    shading.pixelsPerUnit = view.projection[1][1] * 360;
    shading.color = {0.6f, 0.55f, 0.5f, 1};
    shading.ambient = 0.07f;
    shading.lightCount = 1;
    shading.lightPosition[0] = {0, 0, 0, 60};
    shading.lightColor[0] = {1.5f, 1.4f, 1.2f, 1};
    TaskRunner tasks(state.range(1) ? static_cast<int>(state.range(1))
                                    : TaskRunner::HardwareThreads());
    ImpostorPacker packer;
    PointPainter painter;
    double packMs = 0;
    for (auto _ : state) {
        auto started = std::chrono::steady_clock::now();
        packer.Pack(spheres, seeds, view, 0, tasks);
        packMs += Ms(started);
        painter.Begin(1280, 720, tasks);
        painter.Paint(packer.points(), shading, tasks);
    }
    state.counters["threads"] = tasks.threadCount();
    state.counters["pack_ms"] = packMs / static_cast<double>(state.iterations());
    state.counters["points"] = static_cast<double>(packer.points().size());
}
BENCHMARK(BM_PaintBelt)
    ->ArgsProduct({{100000, 1000000}, {1, 0}})
    ->ArgNames({"points", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace orrery
