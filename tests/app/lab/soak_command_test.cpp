// The soak: seeded random play on each build's scenes, the books it checks at every frame, and
// its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/lab/soak_command.hpp"
#include "platform/json_writer.hpp"
#include "play/reset_game.hpp"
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

// A fault planted for the test: after that many frames of play, the play scene holds four
// bodies that pull. Its message carries the last planet's place to the bit, so that two runs
// that meet it with the same message met it in the same state.
using Check = std::function<std::optional<std::string>(const GameScript&)>;
Check PlantedFault(int afterPlayFrames) {
    return [playFrames = 0, afterPlayFrames](const GameScript& game) mutable {
        std::optional<std::string> fault;
        if (++playFrames < afterPlayFrames || game.planets.size() < 4) return fault;
        const Planet& last = *game.planets.back();
        return fault = "four planets, the last at " + FormatFloat(last.x) + " " +
                       FormatFloat(last.y) + " moving " + FormatFloat(last.vx) + " " +
                       FormatFloat(last.vy);
    };
}

// The first frame after which the books or the planted fault fail in a replay, and how.
struct Replayed {
    std::optional<std::string> first;
    int frames = 0;
};

Replayed Replay(const PlayScript& written, Check planted) {
    std::ostringstream text;
    WritePlayScript(written, text);
    PlayScript script = ReadPlayScript(nlohmann::json::parse(text.str()));
    ResetGame();
    testing::TempDataDir fresh;
    PlayRun run(script);
    Replayed replayed;
    // The soak's order: the books, then the planted fault, at every frame of play.
    run.afterFrame = [&](int framesRun) {
        GameScript* game = run.session().game();
        if (!game) return;
        std::optional<std::string> books = CheckPlayBooks(*game), fault = planted(*game);
        if (!books) books = fault;
        if (books && !replayed.first) {
            replayed.first = "frame " + std::to_string(framesRun - 1) + ": " + *books;
        }
    };
    run.Run();
    replayed.frames = run.framesRun();
    return replayed;
}

template <class Kind>
long CountOf(const std::vector<ScriptedEvent>& events) {
    return std::count_if(events.begin(), events.end(), [](const ScriptedEvent& e) {
        return std::holds_alternative<Kind>(e.kind);
    });
}

TEST(Soak, AViolationLeavesAPlayScriptThatMeetsItAgainInItsLastFrame) {
    for (const char* platform : {"pc", "webgl", "mobile"}) {
        SCOPED_TRACE(platform);
        SoakOptions options;
        options.platform = platform;
        options.frames = 20000;
        options.seed = 11;
        // Belts soon pass so low a cap, and the player walks off letting go of what is held.
        options.bodyCap = 150;
        options.extraCheck = PlantedFault(12000);
        SoakResult result;
        {
            ResetGame();
            testing::TempDataDir data;
            result = RunSoak(options);
        }
        ASSERT_TRUE(result.violationFrame)
            << "the planted fault never came" << SoakReport(options, result);
        ASSERT_TRUE(result.firstViolation);
        EXPECT_EQ(result.script.frames, *result.violationFrame + 1);
        EXPECT_EQ(result.script.session.platform, platform);
        EXPECT_EQ(result.script.session.seed, options.seed);
        ASSERT_FALSE(result.script.events.empty());
        EXPECT_LT(result.script.events.back().frame, result.script.frames);
        EXPECT_EQ(CheckFingers(result.script.events), std::nullopt)
            << "the fingers come and go as a device reports them";

        EXPECT_GT(CountOf<ScriptedLoad>(result.script.events), 0) << "the run came back to play";
        EXPECT_GT(CountOf<ScriptedLetGo>(result.script.events), 0) << "the cap was passed";
        Replayed replayed = Replay(result.script, PlantedFault(12000));
        EXPECT_EQ(replayed.frames, result.script.frames);
        EXPECT_EQ(replayed.first.value_or("none"), *result.firstViolation);
    }
}

TEST(Soak, TheCommandNamesTheScriptItWroteAndPlayingItEndsInTheFaultsState) {
    testing::TempFolder folder;
    SoakOptions options;
    options.frames = 6000;
    options.seed = 5;
    options.platform = "mobile";
    options.scriptFolder = folder / "scripts";
    options.extraCheck = PlantedFault(1000);
    std::ostringstream out, err;
    {
        ResetGame();
        testing::TempDataDir data;
        EXPECT_EQ(ReportSoak(options, out, err), 1);
    }
    nlohmann::json report = nlohmann::json::parse(out.str());
    EXPECT_GE(report["violations"].get<int>(), 1);
    const std::string violation = report["firstViolation"];
    std::string path = SoakScriptPath(options);
    EXPECT_EQ(path, folder / "scripts/soak-mobile-5.play.json");
    EXPECT_EQ(err.str(), "orrery-lab soak: " + violation + "\norrery-lab soak: orrery-lab play " +
                             path + " plays the run to that frame\n");

    Outcome played = RunLab(folder, "play " + path);
    ASSERT_EQ(played.status, 0) << played.err;
    nlohmann::json state = nlohmann::json::parse(played.out);
    const nlohmann::json& planets = state["planets"];
    ASSERT_EQ(planets.size(), 4u);
    const nlohmann::json& last = planets.back();
    std::string where = "four planets, the last at " + FormatFloat(last["x"].get<float>()) + " " +
                        FormatFloat(last["y"].get<float>()) + " moving " +
                        FormatFloat(last["vx"].get<float>()) + " " +
                        FormatFloat(last["vy"].get<float>());
    EXPECT_NE(violation.find(": " + where), std::string::npos) << violation << " vs " << where;
}

TEST(Soak, AFolderTheScriptCannotGoToIsToldInOneLineAndTheReportStillComes) {
    testing::TempFolder folder;
    testing::WriteText(folder / "file", "not a folder");
    SoakOptions options;
    options.frames = 3000;
    options.scriptFolder = folder / "file/scripts";
    options.extraCheck = [](const GameScript&) -> std::optional<std::string> { return "planted"; };
    std::ostringstream out, err;
    {
        ResetGame();
        testing::TempDataDir data;
        EXPECT_EQ(ReportSoak(options, out, err), 1);
    }
    nlohmann::json report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["frames"], 3000) << "the run goes on to its end";
    std::string lines = err.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    EXPECT_EQ(lines.rfind("orrery-lab soak: frame ", 0), 0u) << lines;
    EXPECT_NE(lines.find("\norrery-lab soak: the play script could not be written: "),
              std::string::npos)
        << lines;
    EXPECT_FALSE(std::filesystem::exists(folder / "file/scripts")) << lines;
}

TEST(Soak, AViolationPastWhatAPlayScriptHoldsIsToldAndLeavesNoFile) {
    testing::TempFolder folder;
    SoakOptions options;
    options.frames = 600;
    options.scriptFolder = folder.path();
    options.scriptFrames = 400;
    options.extraCheck = [playFrames = 0](const GameScript&) mutable {
        return ++playFrames < 450 ? std::nullopt : std::optional<std::string>("planted");
    };
    std::ostringstream out, err;
    {
        ResetGame();
        testing::TempDataDir data;
        EXPECT_EQ(ReportSoak(options, out, err), 1);
    }
    nlohmann::json report = nlohmann::json::parse(out.str());
    const std::string violation = report["firstViolation"];
    EXPECT_EQ(err.str(), "orrery-lab soak: " + violation +
                             "\norrery-lab soak: no play script: one holds at most 400 frames\n");
    EXPECT_TRUE(testing::Entries(folder.path()).empty());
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
        {"--out", ""},
        {"--out"},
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
