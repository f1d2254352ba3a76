// The soak: seeded random play on each build's scenes, the books it checks at every frame, and
// its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/lab/soak_command.hpp"
#include "support/scripted_play.hpp"
#include "support/temp_folder.hpp"

namespace orrery::lab {
namespace {

using testing::TempFolder;

struct Outcome {
    int status;
    std::string out, err;
};

Outcome RunLab(const TempFolder& folder, const std::string& arguments) {
    std::string out = folder / "stdout", err = folder / "stderr";
    std::string command = std::string(ORRERY_LAB_BINARY) + " " + arguments + " --data-dir " +
                          std::string(folder / "data") + " >" + out + " 2>" + err;
    int raw = std::system(command.c_str());
    auto text = [](const std::string& path) {
        std::vector<std::uint8_t> bytes = orrery::testing::ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text(out), text(err)};
}

TEST(Soak, ShortRunOnEachBuildPlaysEveryKindOfInputAndKeepsTheBooks) {
    for (const char* platform : {"pc", "webgl", "mobile"}) {
        SCOPED_TRACE(platform);
        TempFolder folder;
        Outcome o =
            RunLab(folder, std::string("soak --frames 20000 --seed 7 --platform ") + platform);
        ASSERT_EQ(o.status, 0) << o.err << o.out;
        EXPECT_EQ(o.err, "");
        nlohmann::json report = nlohmann::json::parse(o.out);
        EXPECT_EQ(report["frames"], 20000);
        EXPECT_EQ(report["violations"], 0);
        EXPECT_TRUE(report["firstViolation"].is_null());
        for (const char* kind : {"drops", "swipes", "cameraMoves", "controls", "escapes"}) {
            EXPECT_GT(report[kind].get<int>(), 0) << kind;
        }
        for (const char* item : {"Star", "Belt", "Cluster", "Mercury", "Earth", "Jupiter"}) {
            EXPECT_GT(report["dropsOf"].value(item, 0), 0) << item;
        }
        // Bodies were made, and the run came back to a fresh play scene after each Escape.
        EXPECT_GT(report["mostBodies"].get<int>(), 1);
        EXPECT_GT(report["playEntries"].get<int>(), 1);
        EXPECT_GT(report["playFrames"].get<int>(), 10000);
        EXPECT_GT(report["memory"]["endKiB"].get<long long>(), 0);
        // Only the kiosk goes back to its attract scene when nobody plays.
        EXPECT_EQ(report["idleReturns"].get<int>() > 0, std::string(platform) == "pc");
    }
}

TEST(Soak, BooksThatDisagreeWithTheBodiesAreNamed) {
    testing::ScriptedPlay play(nlohmann::json::parse(
        R"({"platform": "mobile", "frames": 2, "events": [{"frame": 0, "call": "DeltaPlus"}]})"));
    play.Run();
    GameScript& game = play.game();
    ASSERT_FALSE(game.planets.empty());
    EXPECT_EQ(CheckPlayBooks(game), std::nullopt);

    game.numRoids += 1;
    EXPECT_NE(CheckPlayBooks(game).value_or("").find("numRoids is 1 but asteroids holds 0"),
              std::string::npos);
    game.numRoids -= 1;
    game.numPlanets += 2;
    EXPECT_NE(CheckPlayBooks(game).value_or("").find("numPlanets"), std::string::npos);
    game.numPlanets -= 2;
    game.numComets = -1;
    EXPECT_NE(CheckPlayBooks(game).value_or("").find("numComets"), std::string::npos);
    game.numComets = 0;

    Planet& first = *game.planets.front();
    float kept = first.vy;
    first.vy = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(CheckPlayBooks(game).value_or(""), "planet 0 is not finite");
    first.vy = std::numeric_limits<float>::infinity();
    EXPECT_EQ(CheckPlayBooks(game).value_or(""), "planet 0 is not finite");
    first.vy = kept;
    EXPECT_EQ(CheckPlayBooks(game), std::nullopt);
}

TEST(Soak, BadFlagsAreRefusedWithOneLineBeforeAnythingRuns) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "0"},
        {"--frames", "x"},
        {"--frames", "1e9"},
        {"--frames"},
        {"--frames", "99999999999999"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--platform", "ios"},
        {"--platform", "pc\nx"},
        {"--bogus"},
        {"extra"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::ostringstream out, err;
        int status = SoakCommand(args, out, err);
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_EQ(status, 2);
        EXPECT_EQ(out.str(), "");
        std::string line = err.str();
        EXPECT_EQ(line.rfind("orrery-lab soak: ", 0), 0u) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
}

}  // namespace
}  // namespace orrery::lab
