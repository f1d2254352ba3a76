/*
 * Checks from two sides that one game leaves nothing behind for the next in the same process. One
 * test plays a whole script twice through the lab's entry point and compares the output, so it
 * notices any leftover that changes what is written. The other sets static fields and services by
 * hand, calls ResetGame once and reads them back. A new class-wide field needs a line on both
 * sides of that call, as the second test sees only what it names.
 */
#include "play/reset_game.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lab/lab_main.hpp"
#include "frontend/system_saver.hpp"
#include "platform/application.hpp"
#include "platform/input.hpp"
#include "platform/task_runner.hpp"
#include "simulation/game_state.hpp"
#include "simulation/globals.hpp"
#include "simulation/nbody_kernel.hpp"
#include "simulation/play_statistics.hpp"

namespace orrery {
namespace {

std::string PlayInProcess(const std::string& script) {
    std::vector<std::string> args{"orrery-lab", "play", script};
    std::vector<char*> argv;
    // Taken by reference because argv points into the strings held by args; a copy would leave
    // dangling pointers, and args must not change until LabMain returns.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);  // as a program's own argv ends; the lab's options close it up
    std::ostringstream out, err;
    // The count leaves out the closing null: four entries are passed as 3.
    int status = lab::LabMain(static_cast<int>(argv.size()) - 1, argv.data(), out, err);
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
}

// The readme's script drags, swipes and saves its tutorial flags: a second play in the same
// process sees none of what the first left behind.
TEST(ResetGame, TwoPlaysInOneProcessGiveTheSameBytes) {
    const std::string script = std::string(ORRERY_SOURCE_DIR) + "/docs/readme.play.json";
    const std::string first = PlayInProcess(script);
    // Makes sure the first play really set a tutorial flag. Without that, two equal outputs would
    // say nothing about the flag being put back.
    ASSERT_NE(first.find("\"swiped\":true"), std::string::npos) << first.substr(0, 400);
    EXPECT_EQ(PlayInProcess(script), first);
}

TEST(ResetGame, PutsEveryClassWideFieldAndServiceBack) {
    // Read before ForceIsa narrows it below, so the last checks compare with what this machine
    // had, not with a fixed name.
    const Isa widest = ActiveIsa();
    GameState::camMode = GameState::placeTutorialDone = GameState::camTutorialDone = true;
    GameState::distPerUnit = 3;
    GameState::CAMDIFF = 2;
    Globals::version = "pc";
    Globals::mobile = "ios";
    Globals::volumeOn = false;
    Globals::writeSettings = nullptr;
    PlayStatistics::needsSession = false;
    // An empty callable is enough, as the check after the reset asks only whether one is set.
    SystemSaver::onSaved = [](const std::string&) {};
    SystemSaver::savedLine = "Saved in the page";
    SystemSaver::toldLine = "told";
    Application::canQuit = false;
    Application::UseDataDir("/nowhere");
    Application::quitRequested = true;
    Input::touchSupported = true;
    ForceIsa(Isa::Scalar);
    SetWorkerThreads(1);

    ResetGame();

    EXPECT_FALSE(GameState::camMode);
    EXPECT_FALSE(GameState::placeTutorialDone);
    EXPECT_FALSE(GameState::camTutorialDone);
    EXPECT_EQ(GameState::distPerUnit, 1);
    EXPECT_EQ(GameState::CAMDIFF, 1.5f);
    EXPECT_EQ(Globals::version, "mobile");
    EXPECT_EQ(Globals::mobile, "android");
    EXPECT_TRUE(Globals::volumeOn);
    EXPECT_NE(Globals::writeSettings, nullptr) << "saves reach the settings file again";
    EXPECT_TRUE(PlayStatistics::needsSession);
    EXPECT_FALSE(SystemSaver::onSaved);
    EXPECT_TRUE(SystemSaver::savedLine.empty() && SystemSaver::toldLine.empty());
    EXPECT_TRUE(Application::canQuit);
    EXPECT_TRUE(Application::persistentDataPath.empty());
    EXPECT_FALSE(Application::quitRequested);
    EXPECT_FALSE(Input::touchSupported);
    EXPECT_EQ(ActiveIsa(), widest);
    EXPECT_EQ(Tasks().threadCount(), TaskRunner::HardwareThreads());
}

}  // namespace
}  // namespace orrery
