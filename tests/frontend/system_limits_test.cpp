// The limits of saved systems: what the game saves, the game and the lab open again, however
// many bodies and however long their numbers; a lab scenario starts the game as a saved system
// does; and a kiosk's Systems folder keeps only its newest files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "app/lab/lab_limits.hpp"
#include "frontend/system_file.hpp"
#include "frontend/system_saver.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

// Asteroids whose every number takes nine or ten characters, as a system that has run a
// while holds them: about 87 bytes a line.
SystemState SystemOfAsteroids(std::size_t count) {
    SystemState state;
    state.planets.push_back({"Sun", true, 333000, 1, std::nullopt, false, std::nullopt});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-999, 999), speed(-9, 9);
    for (std::size_t i = 0; i < count; ++i) {
        state.asteroids.push_back(
            {place(random), place(random), place(random) * 1e-3f, speed(random), speed(random)});
    }
    return state;
}

TEST(SaveLimits, ASystemOfManyAsteroidsSavedPastTheOldLimitOpensAgain) {
    // 400,000 such asteroids took 33.5 MB, past the 32 MiB the game once read.
    std::string text = WriteSystem(SystemOfAsteroids(400000));
    EXPECT_GT(text.size(), std::size_t{32} << 20);
    testing::TempFolder folder;
    testing::WriteText(folder / "big.json", text);
    SystemState back = ReadSystemFile(folder / "big.json");
    EXPECT_EQ(back.asteroids.size(), 400000u);
    EXPECT_LE(text.size(), lab::LabLimits::kScriptBytes) << "the lab runs it too";
}

TEST(SaveLimits, TheLongestBodiesTheReaderTakesFitTheFile) {
    // A body's line at its longest: every number of nine significant digits and an exponent.
    ParticleState longest{-1.23456789e-37f, -1.23456789e-37f, -1.23456789e-37f, -1.23456789e-37f,
                          -1.23456789e-37f};
    SystemState state;
    state.planets.push_back({"Sun", true, 333000, 1, std::nullopt, false, std::nullopt});
    for (int i = 0; i < 1000; ++i)
        state.asteroids.push_back(longest);
    std::string text = WriteSystem(state);
    std::string one = WriteSystem(SystemState{state.platform,
                                              state.deltaT,
                                              state.cyclesPerDraw,
                                              state.camOffset,
                                              state.planets,
                                              {longest},
                                              {}});
    double perBody = static_cast<double>(text.size() - one.size()) / 999;
    EXPECT_LE(perBody, static_cast<double>(SystemLimits::kParticleBytes));
    EXPECT_LE((SystemLimits::kParticles + SystemLimits::kComets) * SystemLimits::kParticleBytes,
              SystemLimits::kFileBytes);
    EXPECT_LE(SystemLimits::kPlanets + SystemLimits::kParticles + SystemLimits::kComets,
              static_cast<std::size_t>(lab::LabLimits::kBodies));
}

TEST(ScenarioStart, TheLabsScenariosStartTheGameWithTheirSeedAndWithoutSteps) {
    ScenarioStart start =
        ReadScenarioFile(std::string(ORRERY_SOURCE_DIR) + "/examples/solar_system.json");
    EXPECT_EQ(start.seed, 7u);
    ASSERT_EQ(start.system.planets.size(), 1u);
    EXPECT_EQ(start.system.planets[0].title, "Sun");

    testing::TempFolder folder;
    struct Case {
        const char* text;
        std::optional<std::uint32_t> seed;  // none: refused
    };
    const Case cases[] = {
        {R"({"seed": 0, "frameTime": 0.02, "steps": [{"do": "run", "frames": 5}]})", 0u},
        {R"({"seed": 4294967295})", 4294967295u},
        {R"({"planets": []})", std::nullopt},
        {R"({"seed": -1})", std::nullopt},
        {R"({"seed": 4294967296})", std::nullopt},
        {R"({"seed": 1.5})", std::nullopt},
        {R"({"frameTime": "fast"})", std::nullopt},
        {R"({"stepz": []})", std::nullopt},
    };
    for (const Case& c : cases) {
        testing::WriteText(folder / "s.json", c.text);
        bool refusable = !c.seed && std::string(c.text) != R"({"planets": []})";
        if (refusable) {
            try {
                ReadScenarioFile(folder / "s.json");
                ADD_FAILURE() << c.text;
            } catch (const FieldError& error) {
                std::string line = error.what();
                EXPECT_EQ(line.find('\n'), std::string::npos) << line;
                EXPECT_NE(line.find("s.json"), std::string::npos) << line;
            }
            continue;
        }
        EXPECT_EQ(ReadScenarioFile(folder / "s.json").seed, c.seed) << c.text;
    }
    // A saved system's reader stays strict: the fields of a scenario are not a system's.
    testing::WriteText(folder / "s.json", R"({"seed": 1})");
    EXPECT_THROW(ReadSystemFile(folder / "s.json"), FieldError);
}

TEST(KioskSaves, TheSystemsFolderKeepsOnlyItsNewestSavedSystems) {
    testing::TempFolder folder;
    namespace fs = std::filesystem;
    auto now = fs::file_time_type::clock::now();
    // Written in an order unlike their names, so that the time written decides.
    const char* names[] = {"system_2026-01-01_00-00-09.json", "system_2026-01-01_00-00-01.json",
                           "system_2026-01-01_00-00-05.json", "system_2026-01-01_00-00-05_2.json",
                           "system_2026-01-01_00-00-07.json"};
    for (int i = 0; i < 5; ++i) {
        testing::WriteText(folder / names[i], "{}");
        fs::last_write_time(folder / names[i], now - std::chrono::minutes(10 - i));
    }
    testing::WriteText(folder / "notes.txt", "the operator's own");
    fs::create_directory(folder / "system_folder.json");

    EXPECT_EQ(SystemSaver::PruneSaved(folder.path(), 2), 3);
    EXPECT_TRUE(fs::exists(folder / names[3]));
    EXPECT_TRUE(fs::exists(folder / names[4]));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(fs::exists(folder / names[i])) << names[i];
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::is_directory(folder / "system_folder.json"));
    EXPECT_EQ(SystemSaver::PruneSaved(folder.path(), 2), 0);
    EXPECT_EQ(SystemSaver::PruneSaved(folder / "missing", 2), 0);
}

}  // namespace
}  // namespace orrery
