// The kiosk unit's promise, kept without a user systemd: its command line run under a loop that
// restarts it as the unit says (Restart=always, RestartSec). A game killed mid-play is back at
// its first screen within five seconds, its settings and statistics whole, and its next game
// opens a new session row.
#include <gtest/gtest.h>

// After gtest: Xlib defines None, which gtest uses as a name.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

namespace orrery {
namespace {

using namespace std::chrono_literals;

// Starts the game through the unit's own command line on a private Xvfb display and judges it from
// outside. Pixels read through Xlib show which screen is up, xdotool supplies the clicks, and the
// lab program reads back the settings and statistics. SetUp must connect to the display before
// anything else runs, because the game, the clicks and the pixel checks share it. The supervising
// loop leaves the current process id in a file, which the restart test uses to kill the game and
// to see its successor.
struct Unit {
    std::string arguments;  // of ExecStart, after the program
    std::string restartSeconds;
};

Unit ReadUnit() {
    std::ifstream file(std::string(ORRERY_SOURCE_DIR) + "/packaging/orrery-kiosk.service");
    Unit unit;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("ExecStart=", 0) == 0) {
            // Ten characters is the length of "ExecStart="; the equals sign in the prefix keeps
            // keys such as ExecStartPre= from matching.
            std::string command = line.substr(10);
            unit.arguments = command.substr(command.find(' ') + 1);
        }
        if (line.rfind("RestartSec=", 0) == 0) unit.restartSeconds = line.substr(11);
    }
    return unit;
}

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

class KioskRestart : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/orrery-kiosk-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
        // Display numbers with an existing socket are skipped. Each server started gets up to 100
        // tries of 50 ms, about five seconds, before the next number is tried.
        for (int n = 140; n < 180 && !x_; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            display_ = ":" + std::to_string(n);
            // With exec the shell becomes Xvfb, so xvfb_ is the server's own process id.
            xvfb_ = Spawn("exec Xvfb " + display_ + " -screen 0 1280x720x24 -nolisten tcp");
            for (int i = 0; i < 100 && !x_; ++i) {
                std::this_thread::sleep_for(50ms);
                x_ = XOpenDisplay(display_.c_str());
            }
        }
        ASSERT_TRUE(x_) << "no virtual display: is Xvfb installed (scripts/install-deps.sh)?";
    }
    void TearDown() override {
        // A negative id signals the whole process group, so the shell, the game and a running
        // sleep die together and nothing is restarted. The check matters when SetUp failed early:
        // negating -1 would address process 1.
        if (loop_ > 0) kill(-loop_, SIGKILL), waitpid(loop_, nullptr, 0);
        // Closed while the server still runs, since Xlib by default ends the process when its
        // connection breaks.
        if (x_) XCloseDisplay(x_);
        if (xvfb_ > 0) kill(-xvfb_, SIGTERM), waitpid(xvfb_, nullptr, 0);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // A shell command in a process group of its own.
    static pid_t Spawn(const std::string& command) {
        pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails; _exit skips the exit handlers copied from the test
            // process.
            _exit(127);
        }
        // Parent and child both set the group, so it exists whichever runs first and a later
        // kill(-pid) finds it.
        setpgid(pid, pid);
        return pid;
    }
    // The unit's command line under a loop that restarts it as systemd would.
    void StartSupervised() {
        Unit unit = ReadUnit();
        ASSERT_FALSE(unit.arguments.empty());
        // A two second pause leaves about three of the allowed five for the game to draw its first
        // screen.
        ASSERT_EQ(unit.restartSeconds, "2");
        std::string game = std::string(ORRERY_GAME_BINARY) + " " + unit.arguments +
                           " --seed 1 --data-dir " + dir_ + " >/dev/null 2>&1";
        // The game runs in the background so that $! can be written to game.pid while it plays;
        // wait then holds the loop until it dies.
        loop_ = Spawn("export DISPLAY=" + display_ + " SDL_AUDIODRIVER=dummy; while :; do " + game +
                      " & echo $! >" + dir_ + "/game.pid; wait; sleep " + unit.restartSeconds +
                      "; done");
    }
    // Gives 0 while the file is missing or still empty.
    pid_t GamePid() const {
        std::ifstream file(dir_ + "/game.pid");
        pid_t pid = 0;
        file >> pid;
        return pid;
    }
    // Counts pixels whose three channels add up to more than 450 of 765; x1 and y1 are exclusive.
    // A grey of 150 per channel sums to exactly 450 and does not count. A failed capture counts as
    // 0, so pollers simply try again.
    int Bright(int x0, int y0, int x1, int y1) const {
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), x0, y0, static_cast<unsigned>(x1 - x0),
                                  static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
        if (!image) return 0;
        int n = 0;
        for (int y = 0; y < y1 - y0; ++y) {
            for (int x = 0; x < x1 - x0; ++x) {
                unsigned long p = XGetPixel(image, x, y);
                n += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) > 450;
            }
        }
        XDestroyImage(image);
        return n;
    }
    // Polls every 50 ms. A limit of zero or less returns false without calling the check, which is
    // how an already spent time budget fails.
    bool WaitFor(const std::function<bool()>& shown, std::chrono::milliseconds limit) const {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (shown()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    bool TitleShown() const { return Bright(540, 70, 740, 130) > 200; }
    // Looks at the central 80 by 80 pixels of the 1280x720 screen for more than 300 warm ones.
    // Blue must be over 40 below red, so white (255, 255, 255) is rejected while (255, 200, 100)
    // counts.
    bool SunShown() const {
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), 600, 320, 80, 80, AllPlanes, ZPixmap);
        if (!image) return false;
        int n = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                unsigned long p = XGetPixel(image, x, y);
                int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                n += r > 200 && g > 150 && b < r - 40;
            }
        }
        XDestroyImage(image);
        return n > 300;
    }
    void Click(int x, int y) {
        std::string command = "DISPLAY=" + display_ + " xdotool mousemove " + std::to_string(x) +
                              " " + std::to_string(y) + " click 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // From the first screen through the menu into a game.
    void StartAGame() {
        ASSERT_TRUE(WaitFor([&] { return TitleShown(); }, 10s)) << "the first screen never showed";
        Click(640, 360);
        // Nothing on screen is checked between the two clicks, so a fixed pause separates them.
        std::this_thread::sleep_for(700ms);
        Click(640, 300);
        ASSERT_TRUE(WaitFor([&] { return SunShown(); }, 10s)) << "no game started";
        std::this_thread::sleep_for(500ms);
    }
    // Appends the exit status as a last line, because Output drops what pclose returns. Callers
    // search for "status 0" and cut that line off before parsing JSON.
    std::string Lab(const std::string& arguments) const {
        return Output(std::string(ORRERY_LAB_BINARY) + " " + arguments + " 2>&1; echo status $?");
    }

    std::string dir_, display_;
    Display* x_ = nullptr;
    pid_t xvfb_ = -1, loop_ = -1;
};

TEST_F(KioskRestart, AKilledGameIsBackWithinFiveSecondsWithItsFilesWholeAndANewSession) {
    StartSupervised();
    StartAGame();
    std::string db = dir_ + "/documents/OVData.db";
    std::string stats = Lab("stats --json --db " + db);
    ASSERT_NE(stats.find("status 0"), std::string::npos) << stats;
    std::string settingsBefore = Lab("settings --file " + dir_ + "/persistent/gamesave.save");

    pid_t first = GamePid();
    ASSERT_GT(first, 0);
    // SIGKILL cannot be caught, so the game gets no chance to save on its way out.
    ASSERT_EQ(kill(first, SIGKILL), 0);
    auto killed = std::chrono::steady_clock::now();
    // The dead window goes, then the restarted game shows its first screen again.
    ASSERT_TRUE(WaitFor([&] { return GamePid() != first; }, 5s)) << "the game was not restarted";
    // Only what remains of the five seconds since the kill is allowed here: if the new process id
    // took 2.1 s, the title has 2.9 s.
    ASSERT_TRUE(WaitFor([&] { return TitleShown(); },
                        std::chrono::duration_cast<std::chrono::milliseconds>(
                            5s - (std::chrono::steady_clock::now() - killed))))
        << "the game was not back within five seconds";
    EXPECT_LE(std::chrono::steady_clock::now() - killed, 5s);

    // Compared before the next game starts, and with the status line included, so a changed exit
    // status fails too.
    EXPECT_EQ(Lab("settings --file " + dir_ + "/persistent/gamesave.save"), settingsBefore);
    StartAGame();
    std::string text = Lab("stats --json --db " + db);
    ASSERT_NE(text.find("status 0"), std::string::npos) << text;
    nlohmann::json after = nlohmann::json::parse(text.substr(0, text.rfind("status")));
    nlohmann::json before = nlohmann::json::parse(stats.substr(0, stats.rfind("status")));
    ASSERT_EQ(after["sessions"].size(), before["sessions"].size() + 1) << text;
    // The earlier session must still come first, so a database recreated from nothing does not
    // pass.
    EXPECT_EQ(after["sessions"][0]["id"], before["sessions"][0]["id"]);
    EXPECT_EQ(after["games"].size(), before["games"].size() + 1) << text;
}

// A kiosk's journal holds the game's own lines: without a sound card (and without a sound
// server), the one warning the game gives, and none of libasound's.
TEST_F(KioskRestart, WithoutASoundCardTheGameSaysOneLine) {
    // The order of redirections matters: standard error goes to the pipe first, then standard
    // output alone is discarded. Unlike the supervised loop, this sets no dummy audio driver.
    std::string command = "DISPLAY=" + display_ + " " + ORRERY_GAME_BINARY + " --data-dir " + dir_ +
                          " --frames 5 2>&1 >/dev/null";
    std::string err = Output(command);
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
}  // namespace orrery
