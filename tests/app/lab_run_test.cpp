#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/lab/run_command.hpp"
#include "platform/json_writer.hpp"
#include "support/lab_outcome.hpp"

namespace orrery::lab {
namespace {

using testing::LabOutcome;

LabOutcome RunLab(const std::string& scenario) {
    return testing::CaptureLab(RunScenario, scenario);
}
nlohmann::json RunJson(const std::string& scenario) {
    return testing::LabJson(RunLab(scenario));
}

TEST(LabRun, MalformedScenariosGetOneClearLineAndStatusTwo) {
    struct Case {
        const char* scenario;
        const char* mentions;
    };
    const Case cases[] = {
        {"{not json", "not JSON"},
        {"[1, 2]", "expected an object"},
        {R"({"deltaT": "fast"})", "deltaT"},
        {R"({"planets": [{"mass": 1e39}]})", "planets[0].mass"},
        {R"({"seed": 1.5})", "seed"},
        {R"({"frameTime": 0})", "frameTime"},
        {R"({"camOffset": [1]})", "camOffset"},
        {R"({"planets": {"title": "Sun"}})", "planets"},
        {R"({"planets": [{"mass": true}]})", "planets[0].mass"},
        {R"({"asteroids": [3]})", "asteroids[0]"},
        {R"({"steps": [{"do": "explode"}]})", "explode"},
        {R"({"steps": [{"frames": 3}]})", "steps[0].do"},
        {R"({"steps": [{"do": "run", "frames": -1}]})", "steps[0].frames"},
        {R"({"steps": [{"do": "run"}]})", "steps[0].frames"},
        {R"({"steps": [{"do": "run", "frames": 2}, {"do": "addComet", "vx": "x"}]})",
         "steps[1].vx"},
        {R"({"steps": [{"do": "addAsteroids", "bodies": [{"x": null}]}]})", "steps[0].bodies[0].x"},
    };
    for (const Case& c : cases) {
        testing::ExpectRejected(RunLab(c.scenario), c.scenario, c.mentions, "orrery-lab run: ");
    }
}

TEST(LabRun, TheBinaryReportsUnreadableFilesAndBadArguments) {
    std::string lab = ORRERY_LAB_BINARY;
    auto status = [](const std::string& command) {
        int raw = std::system((command + " >/dev/null 2>&1").c_str());
        return WEXITSTATUS(raw);
    };
    EXPECT_EQ(status(lab + " run /nonexistent/scenario.json"), 2);
    EXPECT_EQ(status(lab + " frobnicate"), 2);
    const std::string example = " " ORRERY_SOURCE_DIR "/examples/solar_system.json";
    for (const char* bad : {"--threads 0", "--threads -3", "--threads 2x", "--threads",
                            "--isa avx512", "--isa", "--isa SSE", "--isa simd128"}) {
        EXPECT_EQ(status(lab + " run" + example + " " + bad), 2) << bad;
        EXPECT_EQ(status(lab + " " + bad + " run" + example), 2) << bad;
    }
    EXPECT_EQ(status(lab + " --threads 3 run" + example + " --isa scalar"), 0);
    EXPECT_EQ(status(lab + " run " ORRERY_SOURCE_DIR "/examples/solar_system.json"), 0);
    EXPECT_EQ(status("echo '{}' | " + lab + " run -"), 0);
}

TEST(LabRun, TheSameScenarioGivesTheSameBytes) {
    std::ifstream file(ORRERY_SOURCE_DIR "/examples/solar_system.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string withBelts = R"({"seed": 9, "platform": "pc", "steps": [
        {"do": "addBelt", "x": 2, "y": 1}, {"do": "addCluster", "x": -2, "y": 0},
        {"do": "addPlanet", "title": "Star", "isStar": true, "mass": 333000, "scale": 0.9, "x": 1.2},
        {"do": "run", "frames": 240}]})";
    for (const std::string& scenario : {text.str(), withBelts}) {
        LabOutcome first = RunLab(scenario), second = RunLab(scenario);
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(first.out, second.out);
    }
}

TEST(LabRun, ReportsDefaultsAndLabels) {
    nlohmann::json result =
        RunJson(R"({"steps": [{"do": "deltaPlus"}, {"do": "run", "frames": 1}]})");
    EXPECT_EQ(result["frames"], 1);
    EXPECT_EQ(result["labels"]["deltaText"], "Delta: -0.04");
    EXPECT_EQ(result["labels"]["objCount"], "1 Objects");
    ASSERT_EQ(result["planets"].size(), 1u);
    EXPECT_EQ(result["planets"][0]["title"], "Sun");
    EXPECT_EQ(result["planets"][0]["radius"], 3);
}

TEST(LabRun, FloatsAreShortestSinglePrecision) {
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(-0.02f), "-0.02");
    EXPECT_EQ(FormatFloat(333000), "333000");
    EXPECT_EQ(FormatFloat(1e-5f), "1e-05");
    EXPECT_EQ(FormatFloat(std::nanf("")), "null");
    for (float f : {1.0f / 3, 123456.789f, -7.1e-12f, 3.4e38f}) {
        EXPECT_EQ(std::strtof(FormatFloat(f).c_str(), nullptr), f);
    }
}

// A plain single-precision model of the cycle for planets and asteroids that never meet,
// written from the rules rather than from the game's code.
struct Body {
    float x, y, vx, vy, mass, dx = 0, dy = 0;
};

void ModelCycle(std::vector<Body>& planets, std::vector<Body>& roids, float dt) {
    const float g = 1.16e-4f;
    for (Body& p : planets)
        p.dx = p.dy = 0;
    for (Body& a : roids)
        a.dx = a.dy = 0;
    for (std::size_t m = 0; m < planets.size(); ++m) {
        for (std::size_t b = m + 1; b < planets.size(); ++b) {
            float ex = planets[m].x - planets[b].x, ey = planets[m].y - planets[b].y;
            float s = ex * ex + ey * ey;
            float q = s * std::sqrt(s);
            float fx = ex / q, fy = ey / q;
            planets[m].dx = planets[m].dx - fx * planets[b].mass;
            planets[m].dy = planets[m].dy - fy * planets[b].mass;
            planets[b].dx = planets[b].dx + fx * planets[m].mass;
            planets[b].dy = planets[b].dy + fy * planets[m].mass;
        }
        for (Body& a : roids) {
            float ex = planets[m].x - a.x, ey = planets[m].y - a.y;
            float s = ex * ex + ey * ey;
            float q = s * std::sqrt(s);
            a.dx = a.dx + ex / q * planets[m].mass;
            a.dy = a.dy + ey / q * planets[m].mass;
        }
    }
    for (std::vector<Body>* list : {&planets, &roids}) {
        for (Body& p : *list) {
            p.vx = p.vx + (dt * p.dx) * g;
            p.vy = p.vy + (dt * p.dy) * g;
            p.x = p.x + dt * p.vx;
            p.y = p.y + dt * p.vy;
        }
    }
}

TEST(LabRun, AgreesBitForBitWithAPlainModelOfTheCycle) {
    std::vector<Body> planets = {{0, 0, 0.001f, -0.002f, 333000},
                                 {3, 0.5f, 0.2f, -3.1f, 1},
                                 {-6, 1, -0.3f, 2.2f, 317.8f},
                                 {0.4f, 9, 1.9f, 0.1f, 14.5f}};
    std::vector<Body> roids = {{4.5f, 0, 0, -2.7f, 0}, {-2, -3.3f, 2.4f, -1.1f, 0}};
    nlohmann::json scenario = {{"deltaT", -0.015f}, {"cyclesPerDraw", 3}};
    for (const Body& p : planets) {
        scenario["planets"].push_back({{"mass", p.mass},
                                       {"x", p.x},
                                       {"y", p.y},
                                       {"vx", p.vx},
                                       {"vy", p.vy},
                                       {"scale", 0.01f}});
    }
    for (const Body& a : roids) {
        scenario["asteroids"].push_back({{"x", a.x}, {"y", a.y}, {"vx", a.vx}, {"vy", a.vy}});
    }
    scenario["steps"] = {{{"do", "run"}, {"frames", 100}}};
    nlohmann::json result = RunJson(scenario.dump());
    for (int i = 0; i < 300; ++i)
        ModelCycle(planets, roids, -0.015f);
    for (std::size_t i = 0; i < planets.size(); ++i) {
        const nlohmann::json& p = result["planets"][i];
        EXPECT_EQ(p["x"].get<float>(), planets[i].x) << i;
        EXPECT_EQ(p["y"].get<float>(), planets[i].y) << i;
        EXPECT_EQ(p["vx"].get<float>(), planets[i].vx) << i;
        EXPECT_EQ(p["vy"].get<float>(), planets[i].vy) << i;
    }
    for (std::size_t i = 0; i < roids.size(); ++i) {
        EXPECT_EQ(result["asteroids"][i]["x"].get<float>(), roids[i].x) << i;
        EXPECT_EQ(result["asteroids"][i]["vy"].get<float>(), roids[i].vy) << i;
    }
}

}  // namespace
}  // namespace orrery::lab
