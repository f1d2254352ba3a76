// The real game under a virtual display, driven by real input events: a session started from a
// saved system and recorded with --record plays back through `orrery-lab play` to the final
// state the game wrote, bit for bit, and the system F5 saved runs back through `orrery-lab run`
// to the very state in the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/temp_folder.hpp"

namespace orrery {
namespace {

using Json = nlohmann::json;
using orrery::testing::TempFolder;

bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadText(const std::string& path) {
    std::vector<std::uint8_t> bytes = orrery::testing::ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Starts a command in the background and gives its process id.
pid_t Spawn(const std::string& command, const TempFolder& folder) {
    std::string pidFile = folder / "spawned.pid";
    std::system(("sh -c '" + command + " & echo $! >" + pidFile + "'").c_str());
    return static_cast<pid_t>(std::stol(ReadText(pidFile)));
}

bool WaitUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

bool Alive(pid_t pid) {
    return ::kill(pid, 0) == 0;
}

class VirtualDisplay {
  public:
    explicit VirtualDisplay(const TempFolder& folder) {
        std::string number = folder / "display";
        pid_ = Spawn("exec Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>" + number +
                         " >/dev/null 2>&1",
                     folder);
        WaitUntil([&] { return !ReadText(number).empty() && ReadText(number).back() == '\n'; }, 20);
        std::string text = ReadText(number);
        if (!text.empty()) name_ = ":" + text.substr(0, text.size() - 1);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

int Shell(const std::string& command) {
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

void ExpectSameBodies(const Json& a, const Json& b, const std::string& what) {
    for (const char* list : {"planets", "asteroids", "comets"}) {
        ASSERT_EQ(a.at(list).size(), b.at(list).size()) << what << " " << list;
        for (std::size_t i = 0; i < a.at(list).size(); ++i) {
            for (const char* key : {"x", "y", "z", "vx", "vy", "mass", "scale", "radius"}) {
                if (!a[list][i].contains(key)) continue;
                EXPECT_EQ(a[list][i][key].get<float>(), b[list][i].at(key).get<float>())
                    << what << " " << list << "[" << i << "]." << key;
            }
        }
    }
}

TEST(GameUnderADisplay, ARecordedSessionPlaysBackBitForBit) {
    if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
    TempFolder folder;
    VirtualDisplay display(folder);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    orrery::testing::WriteText(folder / "start.json", R"({"planets": [
        {"title": "Sun", "isStar": true, "mass": 333000, "scale": 1},
        {"title": "Earth", "mass": 1, "scale": 0.16, "x": 3, "vy": -1.1},
        {"title": "Jupiter", "mass": 317.8, "scale": 0.4, "x": -6, "vy": 0.8}],
        "comets": [{"x": 8, "y": 3, "vx": 0.4}]})");
    std::string env = "DISPLAY=" + display.name() + " SDL_AUDIODRIVER=dummy ";
    pid_t game = Spawn(env + "exec " + ORRERY_GAME_BINARY + " --platform mobile --seed 5" +
                           " --window 1280x720 --data-dir " + folder / "data" + " --scenario " +
                           folder / "start.json" + " --record " + folder / "session.json" + " >" +
                           folder / "game.log" + " 2>&1",
                       folder);
    std::string x = "env DISPLAY=" + display.name() + " xdotool ";
    ASSERT_EQ(Shell("timeout 30 " + x + "search --sync --onlyvisible --pid " +
                    std::to_string(game) + " >/dev/null"),
              0)
        << ReadText(folder / "game.log");
    std::string steps;
    // A body dragged out of the dock, a comet swiped across space, the system saved.
    steps += "mousemove 760 670 mousedown 1 ";
    for (int i = 1; i <= 10; ++i)
        steps += "mousemove " + std::to_string(760 + 12 * i) + " " + std::to_string(670 - 30 * i) +
                 " sleep 0.05 ";
    steps += "mouseup 1 sleep 0.5 mousemove 150 150 mousedown 1 ";
    for (int i = 1; i <= 8; ++i)
        steps += "mousemove " + std::to_string(150 + 45 * i) + " " + std::to_string(150 + 8 * i) +
                 " sleep 0.05 ";
    steps += "mouseup 1 sleep 0.5 key F5 sleep 0.5 ";
    // Camera mode, a scroll and a held arrow.
    steps += "mousemove 1190 30 click 1 sleep 0.3 mousemove 640 360 click 4 sleep 0.2 ";
    steps += "keydown Left sleep 0.4 keyup Left sleep 0.5";
    ASSERT_EQ(Shell(x + steps), 0);
    ::kill(game, SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return !Alive(game); }, 30)) << "the game did not end";

    Json state = Json::parse(ReadText(folder / "session.state.json"));
    ASSERT_EQ(state["scene"], "main mobile") << ReadText(folder / "game.log");
    ASSERT_EQ(Shell(std::string(ORRERY_LAB_BINARY) + " play " + folder / "session.json" + " >" +
                    folder / "replay.json"),
              0);
    Json replay = Json::parse(ReadText(folder / "replay.json"));
    EXPECT_EQ(replay["frames"], state["frames"]);
    Json system = state.at("system");
    EXPECT_EQ(replay["game"]["deltaT"].get<float>(), system["deltaT"].get<float>());
    EXPECT_EQ(replay["game"]["camMode"], true) << "the click on the mode button was replayed";
    ExpectSameBodies(system, replay, "replay");

    std::string systems = folder / "data/documents/Systems";
    ASSERT_TRUE(std::filesystem::is_directory(systems)) << "F5 saved nothing";
    std::string saved = std::filesystem::directory_iterator(systems)->path().string();
    ASSERT_EQ(Shell(std::string(ORRERY_LAB_BINARY) + " run " + saved + " >" + folder / "run.json"),
              0);
    Json ran = Json::parse(ReadText(folder / "run.json"));
    ExpectSameBodies(Json::parse(ReadText(saved)), ran, "saved system");
}

}  // namespace
}  // namespace orrery
