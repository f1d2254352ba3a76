// Every vector form of the kernel and every thread count must give the same bytes: scenarios
// with merges, collapses, swallows, escapes, comets and belts, run in the lab's own way.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/lab/run_command.hpp"
#include "platform/task_runner.hpp"
#include "simulation/nbody_kernel.hpp"

namespace orrery {
namespace {

class Dice {
  public:
    explicit Dice(unsigned seed) : rng_(seed) {}
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int Count(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

  private:
    std::mt19937 rng_;
};

nlohmann::json Sun(float mass) {
    return {{"title", "Sun"}, {"isStar", true}, {"mass", mass}, {"scale", 1}};
}

// Stars thrown together: merges, stellar classes, collapses, a reference body absorbed.
nlohmann::json Crowd(Dice& dice) {
    nlohmann::json s = {{"seed", 3}, {"cyclesPerDraw", 2}, {"planets", {Sun(200000)}}};
    for (int i = 0; i < 14; ++i) {
        s["planets"].push_back({{"title", i % 3 ? "Star" : "Sun"},
                                {"isStar", true},
                                {"mass", dice.Uniform(1e5f, 5e6f)},
                                {"scale", dice.Uniform(0.1f, 2.5f)},
                                {"x", dice.Uniform(-3, 3)},
                                {"y", dice.Uniform(-3, 3)},
                                {"vx", dice.Uniform(-20, 20)},
                                {"vy", dice.Uniform(-20, 20)}});
    }
    for (int i = 0; i < 300; ++i)
        s["asteroids"].push_back({{"x", dice.Uniform(-4, 4)}, {"y", dice.Uniform(-4, 4)}});
    for (int i = 0; i < 12; ++i)
        s["comets"].push_back({{"x", dice.Uniform(-4, 4)}, {"y", dice.Uniform(-4, 4)}});
    s["steps"] = {{{"do", "run"}, {"frames", 150}}};
    return s;
}

// Dense clouds around stars far apart: many swallows across many chunks, no merges. Big enough
// that its cycles are handed to the workers even when they have to be woken.
nlohmann::json Swarm(Dice& dice) {
    nlohmann::json s = {{"seed", 4}, {"planets", {Sun(333000)}}};
    std::vector<std::pair<float, float>> centres{{0, 0}};
    for (int i = 0; i < 7; ++i) {
        centres.emplace_back(dice.Uniform(-80, 80), dice.Uniform(-80, 80));
        s["planets"].push_back({{"title", i ? "p" : "Sun"},
                                {"isStar", true},
                                {"mass", 2e5},
                                {"scale", 1},
                                {"x", centres.back().first},
                                {"y", centres.back().second}});
    }
    for (int i = 0; i < 9000; ++i) {
        auto [cx, cy] = centres[static_cast<std::size_t>(i) % centres.size()];
        float a = dice.Uniform(0, 6.283f), d = dice.Uniform(0, 0.8f);
        s["asteroids"].push_back({{"x", cx + d * std::cos(a)},
                                  {"y", cy + d * std::sin(a)},
                                  {"vx", dice.Uniform(-1, 1)},
                                  {"vy", dice.Uniform(-1, 1)}});
        if (i % 60 == 0) s["comets"].push_back(s["asteroids"].back());
    }
    s["steps"] = {{{"do", "run"}, {"frames", 40}}};
    return s;
}

// Fast bodies about the escape distance, some at exactly 1000.
nlohmann::json Escapes(Dice& dice) {
    nlohmann::json s = {{"seed", 5}, {"planets", {Sun(333000)}}};
    for (int i = 0; i < 6; ++i) {
        s["planets"].push_back({{"title", "p"},
                                {"mass", 5},
                                {"scale", 0.1},
                                {"x", dice.Uniform(-999, 999)},
                                {"vx", dice.Uniform(-3000, 3000)}});
    }
    for (int i = 0; i < 3000; ++i) {
        float a = dice.Uniform(0, 6.283f), d = dice.Uniform(950, 1050);
        s["asteroids"].push_back({{"x", d * std::cos(a)},
                                  {"y", d * std::sin(a)},
                                  {"z", i % 7 ? 0 : 30},
                                  {"vx", dice.Uniform(-400, 400)}});
    }
    s["asteroids"].push_back({{"x", 1000}});
    for (int i = 0; i < 40; ++i)
        s["comets"].push_back({{"x", dice.Uniform(-990, 990)}, {"vx", dice.Uniform(-2000, 2000)}});
    s["steps"] = {{{"do", "run"}, {"frames", 120}}};
    return s;
}

// Planets dropped on orbits, belts and a cluster seeded around them, comets swiped.
nlohmann::json Belts(Dice& dice) {
    nlohmann::json s = {{"seed", 6}, {"platform", "pc"}, {"planets", {Sun(333000)}}};
    for (int i = 0; i < 8; ++i) {
        s["steps"].push_back({{"do", "addPlanet"},
                              {"title", "p"},
                              {"mass", dice.Uniform(1, 300)},
                              {"scale", 0.2},
                              {"x", dice.Uniform(-8, 8)},
                              {"y", dice.Uniform(-6, 6)}});
    }
    s["steps"].push_back({{"do", "addBelt"}, {"x", 300}, {"y", 100}});
    s["steps"].push_back({{"do", "addCluster"}, {"x", 1}, {"y", 2}});
    s["steps"].push_back({{"do", "addComet"}, {"x", -4}, {"y", 2}, {"vx", 6}, {"vy", -1}});
    s["steps"].push_back({{"do", "run"}, {"frames", 60}});
    return s;
}

// Hundreds of planets, so that their rows and their moves run in many chunks: pairs that merge,
// and planets just inside the escape distance flying out, several in one cycle.
nlohmann::json Sky(Dice& dice) {
    nlohmann::json s = {{"seed", 7}, {"planets", {Sun(333000)}}};
    for (int i = 0; i < 300; ++i) {
        float a = dice.Uniform(0, 6.283f);
        float d = i % 23 == 0 ? dice.Uniform(999, 999.9f) : dice.Uniform(5, 900);
        float out = i % 23 == 0 ? -40 : 0;  // stored velocities point against the motion
        nlohmann::json planet = {{"title", i % 5 ? "p" : "Sun"},
                                 {"mass", dice.Uniform(1, 5000)},
                                 {"scale", dice.Uniform(0.1f, 3)},
                                 {"x", d * std::cos(a)},
                                 {"y", d * std::sin(a)},
                                 {"vx", out * std::cos(a) + dice.Uniform(-5, 5)},
                                 {"vy", out * std::sin(a) + dice.Uniform(-5, 5)}};
        s["planets"].push_back(planet);
        if (i % 31 == 1) {
            planet["x"] = planet["x"].get<float>() + 0.05f;
            s["planets"].push_back(planet);
        }
    }
    for (int i = 0; i < 500; ++i)
        s["asteroids"].push_back({{"x", dice.Uniform(-50, 50)}, {"y", dice.Uniform(-50, 50)}});
    s["steps"] = {{{"do", "run"}, {"frames", 40}}};
    return s;
}

std::string RunOnce(const std::string& scenario) {
    std::ostringstream out, err;
    int status = lab::RunScenario(scenario, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
}

TEST(KernelPaths, EveryVectorFormAndThreadCountGivesTheSameBytes) {
    Dice dice(77);
    std::vector<std::string> scenarios;
    for (auto make : {Crowd, Swarm, Escapes, Belts, Sky})
        scenarios.push_back(make(dice).dump());
    const Isa widest = ActiveIsa();
    ASSERT_TRUE(ForceIsa(Isa::Scalar));
    SetWorkerThreads(1);
    std::vector<std::string> expected;
    for (const std::string& scenario : scenarios)
        expected.push_back(RunOnce(scenario));
    for (Isa isa : {Isa::Scalar, Isa::Sse, Isa::Avx2, Isa::Avx512, Isa::Simd128}) {
        if (!IsaSupported(isa)) continue;
        ASSERT_TRUE(ForceIsa(isa));
        for (int threads : {1, 2, 7, 15}) {
            SetWorkerThreads(threads);
            for (std::size_t i = 0; i < scenarios.size(); ++i) {
                EXPECT_EQ(RunOnce(scenarios[i]), expected[i])
                    << "scenario " << i << " with " << IsaName(isa) << " on " << threads
                    << " threads";
            }
        }
    }
    ForceIsa(widest);
}

TEST(KernelPaths, NamesAndTheProcessorsForms) {
    for (Isa isa : {Isa::Scalar, Isa::Sse, Isa::Avx2, Isa::Avx512, Isa::Simd128})
        EXPECT_EQ(ParseIsa(IsaName(isa)), isa);
    EXPECT_FALSE(ParseIsa("avx-512"));
    EXPECT_FALSE(ParseIsa("AVX2"));
    EXPECT_TRUE(IsaSupported(Isa::Scalar));
    EXPECT_TRUE(IsaSupported(ActiveIsa())) << "the form chosen at start-up runs here";
    EXPECT_FALSE(IsaSupported(Isa::Simd128)) << "WebAssembly's form is the web build's alone";
    EXPECT_FALSE(ForceIsa(Isa::Simd128));
}

}  // namespace
}  // namespace orrery
