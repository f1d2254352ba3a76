// Hostile scripts and files for the lab: numbers no reader can hold, misspelt fields, names with
// newlines, work past the lab's limits, special files where files are expected. Every one ends
// in one line on standard error and status 2, nothing on standard output, and nothing left
// behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/lab/lab_limits.hpp"
#include "app/lab/play_command.hpp"
#include "app/lab/run_command.hpp"
#include "frontend/system_file.hpp"
#include "support/lab_outcome.hpp"
#include "support/temp_folder.hpp"

namespace orrery::lab {
namespace {

using testing::CaptureLab;
using testing::ExpectRejected;
using testing::TempFolder;

struct Case {
    std::string input;
    const char* mentions;
};

TEST(HostileInput, ScenariosPastWhatTheLabRunsAreRefusedWithOneLine) {
    const Case cases[] = {
        {R"({"seed": 1e400})", "overflow"},
        {"1e400", "overflow"},
        {R"({"planets": [{"mass": 1e400}]})", "overflow"},
        {R"({"stpes": []})", "unknown field \"stpes\""},
        {R"({"planets": [{"mass": 1, "vz": 3}]})", "planets[0]: unknown field \"vz\""},
        {R"({"steps": [{"do": "run", "frames": 1, "frame": 2}]})", "unknown field \"frame\""},
        {R"({"steps": [{"do": "addBelt", "x": 1, "r": 2}]})", "unknown field \"r\""},
        {R"({"platform": "xbox"})", "platform"},
        {R"({"steps": [{"do": "addAsteroids", "bodies": [{"x": 4}, {"x": 5, "vy": 2}]}]})",
         "steps[0].bodies[1]: addAsteroids seeds circular orbits; give no vx or vy"},
        {R"({"cyclesPerDraw": -1})", "cyclesPerDraw"},
        {R"({"planets": [{"mass": 0}]})", "planets[0].mass"},
        {R"({"planets": [{"mass": 1}, {"title": "Earth"}]})", "planets[1].mass"},
        {R"({"steps": [{"do": "addPlanet", "mass": 0, "x": 2}]})", "steps[0].mass"},
        {"{\"steps\": [{\"do\": \"ru\\nn\"}]}", "\"ru\\nn\""},
        {R"({"steps": [{"do": "run", "frames": 1000001}]})", "steps[0].frames"},
        {R"({"steps": [{"do": "run", "frames": 600000}, {"do": "run", "frames": 600000}]})",
         "steps[1].frames"},
        {R"({"cyclesPerDraw": 1000, "steps": [{"do": "run", "frames": 20000}]})", "cycles"},
        {R"({"steps": [{"do": "addBelt", "x": 80000, "y": 0}]})",
         "1200001 bodies, more than the lab's 1100000"},
        {R"({"steps": [{"do": "addBelt", "x": 1e5}]})", "steps[0]"},
        {R"({"steps": [{"do": "addBelt", "x": 1000}, {"do": "run", "frames": 20000},
            {"do": "addPlanet", "mass": 1, "x": 3}, {"do": "run", "frames": 400000}]})",
         "pulls"},
    };
    for (const Case& c : cases) {
        ExpectRejected(CaptureLab(RunScenario, c.input), c.input, c.mentions, "orrery-lab run: ");
    }
}

// The starting bodies count as the ones steps add do, a list may hold a million, and lists that
// hold more than the lab's bodies are refused as they are read. A saved system at its limits
// fits the lab's bodies, so only steps can take a run past them.
TEST(HostileInput, ScenariosThatStartWithTooManyBodiesAreRefusedWithOneLine) {
    // Built by appending: a literal before a temporary trips a false -Wrestrict of GCC 12 at -O3.
    auto empties = [](const char* key, std::size_t count) {
        std::string list = "\"";
        list.append(key).append("\": [{}");
        for (std::size_t i = 1; i < count; ++i)
            list += ",{}";
        return list.append("]");
    };
    auto object = [](const std::string& fields) { return std::string("{").append(fields); };
    std::string asteroids = object(empties("asteroids", SystemLimits::kParticles));
    std::string comets = empties("comets", SystemLimits::kComets);
    const Case cases[] = {
        {asteroids + ", " + comets +
             R"(, "planets": [{"mass": 1}, {"mass": 2}], "steps": [{"do": "addBelt", "x": 900}]})",
         "steps[0]: the run would hold 1103502 bodies, more than the lab's 1100000"},
        {asteroids + ", " + comets + ", \"steps\": [{\"do\": \"addAsteroids\", " +
             empties("bodies", 10001) + "}]}",
         "steps[0].bodies[10000]: more than the lab's 1100000 bodies"},
        {asteroids + ", " + empties("comets", SystemLimits::kComets + 1) + "}",
         "comets: at most 90000 bodies, not 90001"},
        {object(empties("asteroids", SystemLimits::kParticles + 1)) + "}",
         "asteroids: at most 1000000 bodies, not 1000001"},
    };
    for (const Case& c : cases) {
        ExpectRejected(CaptureLab(RunScenario, c.input), "a long list", c.mentions,
                       "orrery-lab run: ");
    }
}

TEST(HostileInput, PlayScriptsPastWhatTheLabRunsAreRefusedWithOneLine) {
    const Case cases[] = {
        {R"({"seed": 1e400})", "overflow"},
        {R"({"events": [{"frame": 0, "wheel": -1e999}]})", "overflow"},
        {R"({"evnets": []})", "unknown field \"evnets\""},
        {R"({"events": [{"frame": 0, "wheel": 1, "whel": 2}]})", "events[0]: unknown field"},
        {R"({"events": [{"frame": 0, "touch": {"id": 0, "phase": "began", "x": 1, "y": 2,
            "z": 3}}]})",
         "events[0].touch: unknown field \"z\""},
        {R"({"platform": "kiosk"})", "platform"},
        {"{\"events\": [{\"frame\": 0, \"key\": {\"name\": \"A\\nB\"}}]}", "\"A\\nB\""},
        {"{\"scene\": \"main\\nmobile\"}", "\"main\\nmobile\""},
        {"{\"events\": [{\"frame\": 0, \"call\": \"Swap\\nMode\"}]}", "Swap\\nMode"},
        {R"({"frames": 1000001})", "frames"},
        {R"({"events": [{"frame": 1000000, "wheel": 1}]})", "events[0].frame"},
    };
    for (const Case& c : cases) {
        ExpectRejected(CaptureLab(PlayScenario, c.input), c.input, c.mentions, "orrery-lab play: ");
    }
}

// A frame too short for an int to count its rate shows the largest int, not whatever an
// undefined conversion gives.
TEST(HostileInput, AFrameTooShortToCountShowsTheLargestRate) {
    testing::LabOutcome o = CaptureLab(PlayScenario, R"({"frameTime": 1e-45, "frames": 2})");
    nlohmann::json report = testing::LabJson(o);
    EXPECT_EQ(report["labels"]["FPS Count"], "2147483647 FPS");
}

// ---- The program, with files where the lab and the game read --------------------------------

struct Outcome {
    int status;
    std::string out, err;
};

class LabProgram : public ::testing::Test {
  protected:
    // Bounded in time, so that a program that waits on a pipe fails the test instead of
    // hanging it. The scratch folders of run and play land in the test's own folder.
    Outcome Lab(const std::string& arguments, const std::string& input = "/dev/null") {
        std::string out = folder / "stdout", err = folder / "stderr";
        std::string command = "TMPDIR=" + scratch + " timeout 30 " ORRERY_LAB_BINARY " " +
                              arguments + " <" + input + " >" + out + " 2>" + err;
        int raw = std::system(command.c_str());
        auto text = [](const std::string& path) {
            std::vector<std::uint8_t> bytes = testing::ReadBytes(path);
            return std::string(bytes.begin(), bytes.end());
        };
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text(out), text(err)};
    }
    void SetUp() override { std::filesystem::create_directory(scratch); }
    // One line on standard error, status 2, nothing on standard output, no scratch left.
    void ExpectOneLineRefusal(const Outcome& o, const std::string& what, const char* mentions) {
        EXPECT_EQ(o.status, 2) << what << ": " << o.err;
        EXPECT_EQ(o.out, "") << what;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << what << ": " << o.err;
        EXPECT_NE(o.err.find(mentions), std::string::npos) << what << ": " << o.err;
        EXPECT_TRUE(testing::Entries(scratch).empty()) << what << ": a scratch folder stayed";
    }
    std::string Fifo(const std::string& name) {
        std::string path = folder / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    std::string LinkTo(const std::string& name, const char* target) {
        std::string path = folder / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::create_symlink(target, path);
        return path;
    }

    TempFolder folder;
    std::string scratch = folder / "tmp";
};

TEST_F(LabProgram, EveryCommandAnswersHelp) {
    for (const char* command : {"run", "play", "stats", "settings"}) {
        Outcome o = Lab(std::string(command) + " --help");
        EXPECT_EQ(o.status, 0) << command << ": " << o.err;
        EXPECT_EQ(o.out.rfind(std::string("usage: orrery-lab ") + command, 0), 0u) << o.out;
        EXPECT_EQ(o.err, "") << command;
    }
    Outcome all = Lab("--help");
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("orrery-lab settings"), std::string::npos) << all.out;
}

TEST_F(LabProgram, MistakesOnTheCommandLineGetOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no command"},
        {"frobnicate", "frobnicate"},
        {"run", "one file"},
        {"play a b", "one file"},
        {"run --data-dir", "--data-dir"},
        {"settings --json", "unexpected"},
        {"stats --db", "usage"},
    };
    for (const auto& [arguments, mentions] : cases)
        ExpectOneLineRefusal(Lab(arguments), arguments, mentions);
}

TEST_F(LabProgram, ANumberBeyondDoubleRangeEndsInOneLineAndRemovesTheScratchFolder) {
    std::string script = folder / "huge.json";
    testing::WriteText(script, R"({"seed": 1e400})");
    for (const char* command : {"run", "play"}) {
        ExpectOneLineRefusal(Lab(std::string(command) + " " + script), command, "overflow");
        ExpectOneLineRefusal(Lab(std::string(command) + " -", script), command, "overflow");
    }
}

TEST_F(LabProgram, ScriptsFromDevicesAndFoldersAreRefusedAndPipesEnd) {
    std::string pipe = Fifo("script.pipe");
    std::string zero = LinkTo("zero.json", "/dev/zero");
    std::string random = LinkTo("random.json", "/dev/urandom");
    for (const char* command : {"run", "play"}) {
        std::string c = command;
        ExpectOneLineRefusal(Lab(c + " " + zero), zero, "regular file");
        ExpectOneLineRefusal(Lab(c + " " + random), random, "regular file");
        ExpectOneLineRefusal(Lab(c + " " + folder.path()), "a folder", "regular file");
        // A pipe nobody writes to reads as empty, which is no script.
        ExpectOneLineRefusal(Lab(c + " " + pipe), pipe, "not JSON");
        // Standard input is parsed as it is read: endless zeros end at the first, which is no
        // JSON, and endless blanks at the lab's script size.
        ExpectOneLineRefusal(Lab(c + " -", "/dev/zero"), "standard input /dev/zero", "not JSON");
    }
}

TEST_F(LabProgram, AScriptIsReadNoFurtherThanTheLabsScriptSize) {
    const std::string blanks = folder / "blanks.json";
    {
        std::ofstream out(blanks, std::ios::binary);
        const std::string line(1 << 20, ' ');
        for (std::size_t written = 0; written <= lab::LabLimits::kScriptBytes;
             written += line.size())
            out << line;
    }
    for (const char* command : {"run", "play"}) {
        std::string c = command;
        ExpectOneLineRefusal(Lab(c + " " + blanks), "a file too large", "larger than");
        ExpectOneLineRefusal(Lab(c + " -", blanks), "standard input too long", "larger than");
    }
}

TEST_F(LabProgram, SpecialFilesWhereTheReadersLookAreRefusedInTime) {
    std::string pipe = Fifo("special.pipe");
    std::string zero = LinkTo("zero.db", "/dev/zero");
    std::string random = LinkTo("random.save", "/dev/urandom");
    for (const std::string& path : {pipe, zero, random}) {
        ExpectOneLineRefusal(Lab("settings --file " + path), "settings " + path, "regular file");
        ExpectOneLineRefusal(Lab("stats --db " + path), "stats " + path, "regular file");
    }
}

// The settings file and the database must never stop a scene: with pipes and devices at both
// paths, the menu starts, a game starts and plays, and the run reports both files as unreadable.
TEST_F(LabProgram, SpecialFilesAtTheGamesOwnPathsNeverStopAScene) {
    const std::pair<const char*, const char*> cases[] = {
        {"mobile", "intro mobile"},  // the only menu that reads the settings file
        {"pc", "intro"},             // the only build that writes statistics
    };
    for (const char* kind : {"pipe", "zero"}) {
        for (const auto& [platform, menu] : cases) {
            std::string data = folder / (std::string(kind) + platform);
            for (const char* file : {"persistent/gamesave.save", "documents/OVData.db"}) {
                std::string name = std::string(kind) + platform + "/" + file;
                if (std::string(kind) == "pipe") {
                    Fifo(name);
                } else {
                    LinkTo(name, "/dev/zero");
                }
            }
            std::string script = folder / "menu.json";
            testing::WriteText(script, std::string(R"({"platform": ")") + platform +
                                           R"(", "scene": ")" + menu +
                                           R"(", "events": [{"frame": 2, "call": "StartGame"}],
                                           "frames": 30})");
            Outcome o = Lab("play --data-dir " + data + " " + script);
            ASSERT_EQ(o.status, 0) << platform << " " << kind << ": " << o.err;
            EXPECT_EQ(o.err, "");
            nlohmann::json report = nlohmann::json::parse(o.out);
            EXPECT_NE(report["game"], nullptr) << "the play scene started";
            EXPECT_TRUE(report["files"]["settings"].contains("error")) << o.out;
            EXPECT_TRUE(report["files"]["database"].contains("error")) << o.out;
        }
    }
}

}  // namespace
}  // namespace orrery::lab
