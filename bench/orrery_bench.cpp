// The integration cycle and whole headless frames at the scales that matter, beside a limit
// probe measured in the same run, with memory per asteroid and scene teardown time.
//   orrery_bench [--threads N] [--isa scalar|sse|avx2|avx512] [--quick] [--compare THREADS]
// Without --threads it measures on one thread and on every hardware thread; --compare sets one
// thread against THREADS at many sizes, interleaved.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "limit_probe.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/random.hpp"
#include "platform/task_runner.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"
#include "simulation/nbody_kernel.hpp"

namespace orrery {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

template <class F>
double Median(int reps, F&& f) {
    std::vector<double> t;
    for (int i = 0; i < reps; ++i) {
        auto start = Clock::now();
        f();
        t.push_back(Seconds(start));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

constexpr int kCyclesInARow = 8;

struct Scale {
    int planets, asteroids, comets;
};

// The runner the bench's worlds spread their work over: one object, remade in the same place with
// another number of threads, so that a world made over it follows the change.
class BenchRunner {
  public:
    BenchRunner() { new (bytes_) TaskRunner(1); }
    ~BenchRunner() { get().~TaskRunner(); }
    TaskRunner& get() { return *std::launder(reinterpret_cast<TaskRunner*>(bytes_)); }
    void Use(int threads) {
        get().~TaskRunner();
        new (bytes_) TaskRunner(threads);
    }

  private:
    alignas(TaskRunner) unsigned char bytes_[sizeof(TaskRunner)];
};

BenchRunner& Runner() {
    static BenchRunner runner;
    return runner;
}

// A sun with planets on rings inside the escape distance and asteroids in a wide belt, far
// enough apart that nothing merges or is swallowed while it is measured.
struct System {
    HeadlessBackend backend;
    World world{backend, Runner().get()};
    GameScript* game = nullptr;

    explicit System(const Scale& s) {
        Globals::version = "mobile";
        Random::InitState(3);
        RegisterScenes(world);
        world.LoadSceneNow("main mobile");
        game = world.Find("Scripts")->GetComponent<GameScript>();
        world.RunPendingStarts();
        for (int i = 1; i < s.planets; ++i) {
            float angle = 0.7f * float(i), r = 3 + 0.8f * float(i);
            Planet record;
            record.title = "p";
            record.mass = 1;
            record.scale = 0.01f;
            record.radius = 0.03f;
            game->AddPlanet({r * std::cos(angle) / 1.5f, r * std::sin(angle) / 1.5f, 0}, record);
        }
        int first = static_cast<int>(game->asteroids.size());
        for (int i = 0; i < s.asteroids; ++i) {
            float angle = 0.01f * float(i), r = 200 + 600 * float(i) / float(s.asteroids);
            game->asteroids.push_back(
                *game->SpawnAsteroid(r * std::cos(angle), r * std::sin(angle)));
            game->numRoids += 1;
        }
        game->UpdateSystemRoids(first);
        for (int i = 0; i < s.comets; ++i) {
            auto* comet =
                world.Instantiate(*game->comet, &game->system->transform)->GetComponent<Comet>();
            float angle = 0.37f * float(i), r = 60 + 0.1f * float(i);
            comet->x = r * std::cos(angle);
            comet->y = r * std::sin(angle);
            comet->vx = 0.05f * float(i % 7);
            game->comets.push_back(comet);
            game->numComets += 1;
        }
        world.RunPendingStarts();
    }
};

// The probe's arrays: the planets and particles of the system as they stand.
struct Probe {
    std::vector<float> px, py, mass, reach, x, y, dx, dy;
    std::vector<unsigned> near;
    bench::ProbeArrays arrays{};

    // With ownPairs, the particles are the planets themselves: the probe then times every
    // planet against every planet, twice the planet pairs of a cycle.
    explicit Probe(const GameScript& game, bool ownPairs = false) {
        for (const Planet* p : game.planets) {
            px.push_back(p->x);
            py.push_back(p->y);
            mass.push_back(p->mass);
            reach.push_back(p->radius / 10);
            if (ownPairs) x.push_back(p->x), y.push_back(p->y);
        }
        for (const Asteroid& a : game.asteroids)
            if (!ownPairs) x.push_back(a.x), y.push_back(a.y);
        for (const Comet* c : game.comets)
            if (!ownPairs) x.push_back(c->x), y.push_back(c->y);
        std::size_t padded = (x.size() + 15) / 16 * 16;
        x.resize(padded);
        y.resize(padded);
        dx.resize(padded);
        dy.resize(padded);
        near.resize(padded / 4 + 1);
        arrays = {px.data(), py.data(), mass.data(), reach.data(), px.size(), x.data(),
                  y.data(),  dx.data(), dy.data(),   near.data(),  padded};
    }
    const char* Run(std::string_view width = {}) const { return bench::RunProbe(arrays, width); }
};

long ResidentKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    }
    return 0;
}

std::string Processor() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    }
    return "unknown";
}

std::string Load() {
    std::ifstream load("/proc/loadavg");
    std::string a, b, c;
    load >> a >> b >> c;
    return a + " " + b + " " + c;
}

void MeasureScale(const Scale& s, const std::vector<int>& threadCounts, bool quick) {
    auto built = Clock::now();
    long before = ResidentKiB("VmRSS:");
    auto system = std::make_unique<System>(s);
    GameScript& game = *system->game;
    double buildSeconds = Seconds(built);
    system->world.Frame();
    long after = ResidentKiB("VmRSS:");
    int reps = quick ? 3 : (s.asteroids >= 1000000 ? 7 : 15);
    Probe probe(game);
    const char* width = probe.Run();
    double n = double(game.planets.size());
    double particles = double(game.asteroids.size() + game.comets.size());
    double particlePairs = n * particles, planetPairs = n * (n - 1) / 2;
    std::printf("\n(%d, %d, %d): built in %.2f s", s.planets, s.asteroids, s.comets, buildSeconds);
    if (s.asteroids > 0)
        std::printf(", %.0f bytes per asteroid", double(after - before) * 1024 / s.asteroids);
    std::printf("\n  %-8s %10s %12s %12s %9s %9s %8s %10s %9s %10s\n", "threads", "cycle ms",
                "pp pairs/s", "planet prs/s", "ns/body", "probe ms", "/ probe", "frame ms",
                "frames/s", "in a row");
    for (int threads : threadCounts) {
        Runner().Use(threads);
        for (int i = 0; i < 3; ++i)
            game.RunGame();
        // Interleaved, so that the load of the machine weighs on all alike. The cycle follows
        // the one-thread probe, so the workers have gone to sleep and wake for it, as they do
        // for the first cycle of each frame in the game; "in a row" is the cycle of a run of
        // cycles one after the other, with the workers awake.
        std::vector<double> cycles, probes, frames, rows;
        for (int rep = 0; rep < reps; ++rep) {
            probes.push_back(Median(1, [&] { probe.Run(); }));
            cycles.push_back(Median(1, [&] { game.RunGame(); }));
            frames.push_back(Median(1, [&] { system->world.Frame(); }));
            rows.push_back(Median(1,
                                  [&] {
                                      for (int k = 0; k < kCyclesInARow; ++k)
                                          game.RunGame();
                                  }) /
                           kCyclesInARow);
        }
        for (auto* t : {&cycles, &probes, &frames, &rows})
            std::sort(t->begin(), t->end());
        double cycle = cycles[cycles.size() / 2], limit = probes[probes.size() / 2];
        double frame = frames[frames.size() / 2], row = rows[rows.size() / 2];
        std::printf("  %-8d %10.3f %12.3g %12.3g %9.2f %9.3f %8.2f %10.3f %9.1f %10.3f\n", threads,
                    cycle * 1e3, particlePairs / cycle, planetPairs / cycle,
                    cycle * 1e9 / (n + particles), limit * 1e3, limit / cycle, frame * 1e3,
                    1 / frame, row * 1e3);
    }
    std::printf("  limit probe: %s on one thread, %.3g planet-particle pairs/s\n", width,
                particlePairs / Median(reps, [&] { probe.Run(); }));
    if (n > 1) {
        // The same bare pull over the planets' own pairs: a cycle that takes each pair once
        // cannot take its planet rows faster than this.
        const Probe own(game, true);
        const double evaluations = n * double(own.x.size());
        const double limit = Median(reps, [&] { own.Run(); }) * planetPairs / evaluations;
        std::printf("  planet pairs at the probe's speed: %.3f ms (%.3g pairs/s)\n", limit * 1e3,
                    planetPairs / limit);
    }
    // Every width beside the widest, so that each form of the kernel has its own bare limit.
    for (const char* other : {"avx512", "avx2"}) {
        if (std::string_view(other) == width) continue;
        if (!bench::ProbeRuns(other)) {
            std::printf("  limit probe %s: this processor has no %s, skipped\n", other, other);
            continue;
        }
        std::printf("  limit probe %s: %.3g planet-particle pairs/s\n", other,
                    particlePairs / Median(reps, [&] { probe.Run(other); }));
    }
    auto torn = Clock::now();
    system->world.LoadSceneNow("main mobile");
    double unload = Seconds(torn);
    torn = Clock::now();
    system.reset();
    std::printf("  scene change %.3f s, teardown %.3f s\n", unload, Seconds(torn));
}

// One thread against `threads` at many sizes, interleaved so that the machine's load weighs on
// both alike: the median cycle of each, the workers awake (cycles in a row) and after they
// slept (each cycle after a pause longer than the workers watch for).
void CompareThreads(int threads, bool quick) {
    const Scale sizes[] = {{2, 100, 0},    {10, 1000, 10},   {10, 3000, 10},     {10, 10000, 10},
                           {30, 3000, 30}, {30, 10000, 100}, {101, 1000, 10},    {101, 10000, 100},
                           {301, 0, 0},    {1001, 0, 0},     {101, 100000, 1000}};
    std::printf("\none thread against %d, interleaved (median ms of a cycle; speed = one / %d)\n",
                threads, threads);
    std::printf("  %-20s %10s %10s %8s %12s %12s %8s\n", "scale", "1 in row", "N in row", "speed",
                "1 after rest", "N after rest", "speed");
    for (const Scale& s : sizes) {
        auto system = std::make_unique<System>(s);
        GameScript& game = *system->game;
        const int reps = quick ? 5 : 15;
        std::vector<double> row[2], rested[2];
        for (int rep = 0; rep < reps; ++rep) {
            for (int side = 0; side < 2; ++side) {
                Runner().Use(side == 0 ? 1 : threads);
                for (int i = 0; i < 3; ++i)
                    game.RunGame();
                row[side].push_back(Median(1,
                                           [&] {
                                               for (int k = 0; k < kCyclesInARow; ++k)
                                                   game.RunGame();
                                           }) /
                                    kCyclesInARow);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                rested[side].push_back(Median(1, [&] { game.RunGame(); }));
            }
        }
        auto median = [](std::vector<double>& t) {
            std::sort(t.begin(), t.end());
            return t[t.size() / 2];
        };
        const double r1 = median(row[0]), rn = median(row[1]);
        const double s1 = median(rested[0]), sn = median(rested[1]);
        char name[32];
        std::snprintf(name, sizeof name, "(%d, %d, %d)", s.planets, s.asteroids, s.comets);
        std::printf("  %-20s %10.4f %10.4f %7.2fx %12.4f %12.4f %7.2fx\n", name, r1 * 1e3, rn * 1e3,
                    r1 / rn, s1 * 1e3, sn * 1e3, s1 / sn);
    }
}

// Peak resident memory of `orrery-lab run` on a scenario of that many asteroids, in KiB, or -1
// when the run fails (a refused scenario measures nothing).
long LabPeakKiB(const std::string& lab, int asteroids, double* seconds) {
    std::string path = "/tmp/orrery-bench-" + std::to_string(getpid()) + ".json";
    {
        std::ofstream out(path);
        out << R"({"planets": [{"title": "Sun", "isStar": true, "mass": 333000, "scale": 1}],)"
            << R"( "asteroids": [)";
        for (int i = 0; i < asteroids; ++i) {
            float angle = 0.01f * float(i), r = 200 + 600 * float(i) / float(asteroids);
            out << (i ? "," : "") << "{\"x\":" << r * std::cos(angle)
                << ",\"y\":" << r * std::sin(angle) << "}";
        }
        out << R"(], "steps": [{"do": "run", "frames": 10}]})";
    }
    auto start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        execl(lab.c_str(), lab.c_str(), "run", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    *seconds = Seconds(start);
    std::remove(path.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

}  // namespace
}  // namespace orrery

int main(int argc, char** argv) {
    using namespace orrery;
    std::vector<int> threadCounts;
    std::vector<Scale> only;
    bool quick = false;
    int compare = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) {
            threadCounts.push_back(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--isa" && i + 1 < argc) {
            auto isa = ParseIsa(argv[++i]);
            if (!isa) {
                std::fprintf(stderr, "orrery_bench: no kernel form named %s\n", argv[i]);
                return 2;
            }
            if (!ForceIsa(*isa)) {
                std::fprintf(stderr, "orrery_bench: this processor cannot run the %s form\n",
                             argv[i]);
                return 2;
            }
        } else if (arg == "--scale" && i + 1 < argc) {
            Scale s{};
            if (std::sscanf(argv[++i], "%d,%d,%d", &s.planets, &s.asteroids, &s.comets) != 3) {
                std::fprintf(stderr, "orrery_bench: --scale takes PLANETS,ASTEROIDS,COMETS\n");
                return 2;
            }
            only.push_back(s);
        } else if (arg == "--quick") {
            quick = true;
        } else if (arg == "--compare" && i + 1 < argc) {
            compare = std::max(2, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr,
                         "usage: orrery_bench [--threads N] [--isa NAME] [--scale P,A,C] [--quick] "
                         "[--compare THREADS]\n");
            return 2;
        }
    }
    if (threadCounts.empty()) threadCounts = {1, TaskRunner::HardwareThreads()};
    std::printf("processor: %s, %d hardware threads, kernel %s, load %s\n", Processor().c_str(),
                TaskRunner::HardwareThreads(), std::string(IsaName(ActiveIsa())).c_str(),
                Load().c_str());
    for (Isa isa : {Isa::Avx512, Isa::Avx2}) {
        if (!IsaSupported(isa)) {
            std::printf("kernel %s: not on this processor, skipped\n",
                        std::string(IsaName(isa)).c_str());
        }
    }
    if (compare > 0) {
        CompareThreads(compare, quick);
        return 0;
    }
    if (only.empty()) {
        // First, while this program is small: a forked child's peak counts its parent's pages.
        std::string self = argv[0];
        std::string lab = self.substr(0, self.rfind('/') + 1) + "orrery-lab";
        double smallSeconds = 0;
        long small = LabPeakKiB(lab, 1000, &smallSeconds);
        struct Big {
            int asteroids;
            const char* shown;
        };
        for (Big b : {Big{200000, "200,000"}, Big{1000000, "1,000,000"}}) {
            double bigSeconds = 0;
            long big = LabPeakKiB(lab, b.asteroids, &bigSeconds);
            if (small < 0 || big < 0) {
                std::printf("orrery-lab run, 10 frames: the run with %s asteroids failed\n",
                            b.shown);
                continue;
            }
            std::printf(
                "orrery-lab run, 10 frames: peak %.0f bytes per asteroid (%ld KiB with 1,000, "
                "%ld KiB with %s asteroids; %.2f s and %.2f s in all)\n",
                double(big - small) * 1024 / (b.asteroids - 1000), small, big, b.shown,
                smallSeconds, bigSeconds);
        }
        only = {
            {10, 1000, 10}, {101, 10000, 100}, {101, 100000, 1000}, {1001, 0, 0}, {51, 1000000, 0}};
    }
    for (const Scale& s : only)
        MeasureScale(s, threadCounts, quick);
    return 0;
}
