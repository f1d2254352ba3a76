// The lab as a process: an output that cannot be written fails the command, and a signal that
// ends it still takes its scratch folder away.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace orrery::lab {
namespace {

using orrery::testing::TempFolder;

std::string Lab() {
    return ORRERY_LAB_BINARY;
}

std::string Example(const char* name) {
    return std::string(ORRERY_SOURCE_DIR) + "/examples/" + name;
}

int ExitStatus(const std::string& command) {
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Text(const std::string& path) {
    std::vector<std::uint8_t> bytes = orrery::testing::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(LabProcess, AnOutputThatCannotBeWrittenGivesOneLineAndStatusOne) {
    TempFolder folder;
    const std::string commands[] = {
        Lab() + " run " + Example("solar_system.json"),
        Lab() + " --help",
        Lab() + " play " + std::string(ORRERY_SOURCE_DIR) + "/docs/readme.play.json",
    };
    for (const std::string& command : commands) {
        std::string err = folder / "stderr";
        EXPECT_EQ(ExitStatus(command + " >/dev/full 2>" + err), 1) << command;
        std::string text = Text(err);
        EXPECT_NE(text.find("could not be written"), std::string::npos) << command << ": " << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

TEST(LabProcess, EndingSignalsStillRemoveTheScratchFolder) {
    for (const char* signal : {"INT", "TERM", "HUP"}) {
        TempFolder tmp;
        // A long soak, ended by the signal as soon as its scratch folder is there; job control
        // keeps the shell from ignoring SIGINT in it. A lab that outlives the signal is killed
        // after five seconds, and that counts as a failure.
        std::string script = "set -m; TMPDIR=" + tmp.path() + " " + Lab() +
                             " soak --frames 100000000 >/dev/null 2>&1 & pid=$!; "
                             "for i in $(seq 500); do [ -n \"$(ls " +
                             tmp.path() + ")\" ] && break; sleep 0.01; done; kill -" + signal +
                             " $pid; for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; "
                             "sleep 0.1; done; kill -KILL $pid 2>/dev/null && echo outlived; "
                             "wait $pid; echo $?";
        std::string out = tmp.path() + "/status";
        std::system(("bash -c '" + script + "' >" + out + " 2>/dev/null").c_str());
        std::string status = Text(out);
        EXPECT_EQ(status.find("outlived"), std::string::npos) << signal;
        EXPECT_NE(status, "0\n") << signal;
        EXPECT_EQ(orrery::testing::Entries(tmp.path()), std::vector<std::string>{"status"})
            << signal;
    }
}

// A screenshot and a saved system, named by the script's clock.
constexpr const char* kShotAndSave = R"({"platform": "pc", "scene": "main", "frames": 6,
  "utcStart": 1767225600, "events": [
  {"frame": 2, "key": {"name": "K", "down": true}}, {"frame": 3, "key": {"name": "K", "down": false}},
  {"frame": 4, "key": {"name": "F5", "down": true}},
  {"frame": 5, "key": {"name": "F5", "down": false}}]})";

TEST(LabProcess, PlayIsTheSameBytesWhereverItsFolderIsAndLogsWhatHappened) {
    TempFolder folder;
    orrery::testing::WriteText(folder / "script.json", kShotAndSave);
    std::string play = Lab() + " play " + (folder / "script.json");
    const std::string runs[] = {play, play, play + " --data-dir " + (folder / "one"),
                                play + " --data-dir " + (folder / "two")};
    std::vector<std::string> outputs;
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        std::string out = folder / ("out" + std::to_string(i));
        ASSERT_EQ(ExitStatus(runs[i] + " >" + out), 0) << runs[i];
        outputs.push_back(Text(out));
    }
    for (const std::string& output : outputs)
        EXPECT_EQ(output, outputs[0]);
    EXPECT_NE(outputs[0].find("Saved to documents/Systems/system_2026-01-01_00-00-00.json"),
              std::string::npos)
        << outputs[0];
    EXPECT_NE(outputs[0].find("ov_tablet_1-1_0-0-0.png not saved"), std::string::npos)
        << outputs[0];
    EXPECT_EQ(outputs[0].find("Screenshot saved"), std::string::npos) << outputs[0];
    EXPECT_EQ(outputs[0].find(folder.path()), std::string::npos) << outputs[0];
    EXPECT_FALSE(std::filesystem::exists(folder / "one/Screenshots/ov_tablet_1-1_0-0-0.png"));
}

}  // namespace
}  // namespace orrery::lab
