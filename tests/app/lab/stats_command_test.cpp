// `orrery-lab stats` and `orrery-lab settings`: what they print, the one line and status 2 of
// a missing or damaged file, and that neither ever writes.
#include "app/lab/stats_command.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/lab/settings_command.hpp"
#include "frontend/db.hpp"
#include "frontend/settings_file.hpp"
#include "platform/application.hpp"
#include "platform/clock.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "simulation/globals.hpp"
#include "support/temp_folder.hpp"

namespace orrery::lab {
namespace {

using orrery::testing::TempFolder;

struct Outcome {
    int status;
    std::string out, err;
};

template <class Command>
Outcome Call(Command command, std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = command(args, out, err);
    return {status, out.str(), err.str()};
}

// The lab binary itself, for what only the program does: its folder options and exit status.
Outcome RunBinary(const TempFolder& folder, const std::string& arguments) {
    std::string out = folder / "stdout", err = folder / "stderr";
    std::string command =
        std::string(ORRERY_LAB_BINARY) + " " + arguments + " >" + out + " 2>" + err;
    int raw = std::system(command.c_str());
    auto text = [](const std::string& path) {
        std::vector<std::uint8_t> bytes = orrery::testing::ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text(out), text(err)};
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Two sessions, three games, with counts, written by the game's own statistics component.
void RecordPlay(const std::string& dataDir) {
    Application::UseDataDir(dataDir);
    double now = 1767225600;  // 2026-01-01 00:00:00 UTC
    Clock::utcSource = [&] { return now; };
    HeadlessBackend backend;
    {
        World world(backend);
        DB* db = world.CreateObject("Persistent")->AddComponent<DB>();
        world.RunPendingStarts();
        DB::needsSession = true;
        db->StartSession();
        db->AddGame();
        db->AddObjects(2, 5, 1);
        now += 90;
        db->AddGame();
        db->AddBlackHole();
        DB::needsSession = true;
        now += 3600;
        db->StartSession();
        db->AddGame();
        db->AddObjects(1, 0, 4);
    }
    Clock::utcSource = nullptr;
    DB::needsSession = true;
}

class LabFiles : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }
    orrery::testing::TempDataDir folder;
};

TEST_F(LabFiles, StatsPrintsBothTablesAndTheirTotals) {
    RecordPlay(folder.path());
    Outcome o = Call(StatsCommand, {"--db", folder / "documents/OVData.db"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "Sessions (times in UTC)\n"
              "    id  start                end                  games\n"
              "     1  2026-01-01 00:00:00  2026-01-01 00:01:30      2\n"
              "     2  2026-01-01 01:01:30  2026-01-01 01:01:30      1\n"
              "\n"
              "Games (times in UTC)\n"
              "    id  session  start                stars  objects  comets  black holes\n"
              "     1        1  2026-01-01 00:00:00      2        5       1            0\n"
              "     2        1  2026-01-01 00:01:30      0        0       0            1\n"
              "     3        2  2026-01-01 01:01:30      1        0       4            0\n"
              "\n"
              "Totals: 2 sessions, 3 games, 3 stars, 5 objects, 5 comets, 1 black holes\n");
}

TEST_F(LabFiles, StatsAsJsonHoldsEveryRowAndTheTotals) {
    RecordPlay(folder.path());
    Outcome o = Call(StatsCommand, {"--json", "--db", folder / "documents/OVData.db"});
    ASSERT_EQ(o.status, 0) << o.err;
    nlohmann::json json = nlohmann::json::parse(o.out);
    ASSERT_EQ(json["sessions"].size(), 2u);
    EXPECT_EQ(
        json["sessions"][0],
        nlohmann::json::parse(R"({"id":1,"timein":1767225600,"timeout":1767225690,"games":2})"));
    ASSERT_EQ(json["games"].size(), 3u);
    EXPECT_EQ(json["games"][2], nlohmann::json::parse(R"({"id":3,"session_id":2,
        "time":1767229290,"stars_added":1,"objects_added":0,"comets_added":4,"black_holes":0})"));
    EXPECT_EQ(json["totals"], nlohmann::json::parse(R"({"sessions":2,"games":3,
        "stars_added":3,"objects_added":5,"comets_added":5,"black_holes":1})"));
}

TEST_F(LabFiles, MissingOrDamagedFilesGetOneLineAndStatusTwo) {
    orrery::testing::WriteText(folder / "text.db", "this is not a database");
    orrery::testing::WriteText(folder / "text.save", "nor a settings file");
    struct Case {
        Outcome outcome;
        const char* mentions;
    };
    const Case cases[] = {
        {Call(StatsCommand, {"--db", folder / "none.db"}), "no statistics database at"},
        {Call(StatsCommand, {"--db", folder / "text.db"}), "not a statistics database"},
        {Call(StatsCommand, {"--db", folder.path()}), "is a folder"},
        {Call(StatsCommand, {"--verbose"}), "usage"},
        {Call(StatsCommand, {"--db"}), "usage"},
        {Call(SettingsCommand, {"--file", folder / "none.save"}), "no settings file at"},
        {Call(SettingsCommand, {"--file", folder / "text.save"}), "not a settings file"},
        {Call(SettingsCommand, {"--json"}), "usage"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.outcome.status, 2) << c.mentions;
        EXPECT_TRUE(c.outcome.out.empty()) << c.mentions;
        EXPECT_EQ(Lines(c.outcome.err), 1) << c.outcome.err;
        EXPECT_NE(c.outcome.err.find(c.mentions), std::string::npos) << c.outcome.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "none.db"));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.save"));
}

TEST_F(LabFiles, SettingsPrintsTheThreeValues) {
    std::vector<std::uint8_t> bytes = EncodeSave({false, true, false});
    orrery::testing::WriteBytes(folder / "gamesave.save", bytes);
    Outcome o = Call(SettingsCommand, {"--file", folder / "gamesave.save"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "volumeOn: false\nplaceTutorialDone: true\ncamTutorialDone: false\n");
}

TEST_F(LabFiles, TheProgramReadsUnderDataDirAndWritesNothing) {
    RecordPlay(folder.path());
    orrery::testing::WriteBytes(folder / "persistent/gamesave.save",
                                EncodeSave({true, true, true}));
    std::vector<std::uint8_t> db = orrery::testing::ReadBytes(folder / "documents/OVData.db");

    Outcome stats = RunBinary(folder, "stats --json --data-dir " + folder.path());
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(nlohmann::json::parse(stats.out)["totals"]["games"], 3);
    Outcome settings = RunBinary(folder, "--data-dir " + folder.path() + " settings");
    ASSERT_EQ(settings.status, 0) << settings.err;
    EXPECT_EQ(settings.out, "volumeOn: true\nplaceTutorialDone: true\ncamTutorialDone: true\n");

    EXPECT_EQ(orrery::testing::ReadBytes(folder / "documents/OVData.db"), db);
    EXPECT_EQ(orrery::testing::Entries(folder / "documents"),
              std::vector<std::string>{"OVData.db"});

    Outcome missing = RunBinary(folder, "stats --data-dir " + (folder / "empty"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(Lines(missing.err), 1) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "empty"));
    Outcome bare = RunBinary(folder, "settings --data-dir");
    EXPECT_EQ(bare.status, 2);
    EXPECT_NE(bare.err.find("--data-dir needs a folder"), std::string::npos) << bare.err;
}

}  // namespace
}  // namespace orrery::lab
