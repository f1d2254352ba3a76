// The real orrery program under a virtual X display, driven by real input events (xdotool), with
// what it shows read back from the display and checked for content.
#include <gtest/gtest.h>

// After gtest: Xlib defines None, which gtest uses as a name.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/png_image.hpp"

namespace orrery {
namespace {

using namespace std::chrono_literals;

// The game's folders for one test, removed afterwards.
struct DataDir {
    DataDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orrery-e2e-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~DataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

constexpr int kWidth = 1280, kHeight = 720;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// One captured frame, top row first as X gives it.
struct Frame {
    std::vector<Rgb> pixels;
    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(const Rgb&)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(At(x, y));
        return n;
    }
};

bool Yellow(const Rgb& c) {
    return c.r > 200 && c.g > 150 && c.b < c.r - 40;
}
bool Bluish(const Rgb& c) {
    return c.b > 90 && c.b > c.r + 35;
}
bool Bright(const Rgb& c) {
    return c.r + c.g + c.b > 450;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int devnull = open("/dev/null", 1);
        dup2(devnull, 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits up to `limit` for the child to end; its exit status, or -1 while it runs.
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

class GameWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (int n = 97; n < 140 && display_.empty(); ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            std::string name = ":" + std::to_string(n);
            xvfb_ = Spawn({"Xvfb", name, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {});
            for (int i = 0; i < 100 && !x_; ++i) {
                std::this_thread::sleep_for(50ms);
                x_ = XOpenDisplay(name.c_str());
            }
            if (x_) display_ = name;
        }
    }
    static void TearDownTestSuite() {
        if (x_) XCloseDisplay(x_);
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
    }
    void SetUp() override {
        ASSERT_TRUE(x_) << "no virtual display: is Xvfb installed (scripts/install-deps.sh)?";
    }
    void TearDown() override {
        if (game_ > 0 && WaitExit(game_, 0ms) < 0) {
            kill(game_, SIGTERM);
            waitpid(game_, nullptr, 0);
        }
    }
    // Sound goes nowhere unless a test names another of SDL's audio drivers.
    void Start(const std::string& platform,
               const std::vector<std::string>& sound = {"SDL_AUDIODRIVER=dummy"}) {
        std::vector<std::string> env{"DISPLAY=" + display_};
        env.insert(env.end(), sound.begin(), sound.end());
        game_ = Spawn(
            {ORRERY_GAME_BINARY, "--platform", platform, "--seed", "1", "--data-dir", folder_.path},
            env);
    }
    void Xdo(const std::string& args) {
        std::string command = "DISPLAY=" + display_ + " xdotool " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    Frame Grab() const {
        Frame frame;
        frame.pixels.resize(static_cast<std::size_t>(kWidth * kHeight));
        XImage* image =
            XGetImage(x_, DefaultRootWindow(x_), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        if (!image) return frame;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                unsigned long p = XGetPixel(image, x, y);
                frame.pixels[static_cast<std::size_t>(y * kWidth + x)] = {
                    static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                    static_cast<int>(p & 255)};
            }
        }
        XDestroyImage(image);
        return frame;
    }
    // Grabs until the frame passes the test or the time is up.
    bool WaitFor(const std::function<bool(const Frame&)>& test, std::chrono::seconds limit = 8s) {
        auto until = std::chrono::steady_clock::now() + limit;
        Frame last;
        while (std::chrono::steady_clock::now() < until) {
            last = Grab();
            if (test(last)) return true;
            std::this_thread::sleep_for(100ms);
        }
        // The last frame seen, for whoever looks into the failure.
        std::string path =
            (std::filesystem::temp_directory_path() / "orrery-e2e-last.ppm").string();
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
            for (const Rgb& c : last.pixels) {
                unsigned char rgb[3] = {static_cast<unsigned char>(c.r),
                                        static_cast<unsigned char>(c.g),
                                        static_cast<unsigned char>(c.b)};
                std::fwrite(rgb, 1, 3, out);
            }
            std::fclose(out);
            ADD_FAILURE() << "the last frame seen is in " << path;
        }
        return false;
    }
    // Drags with the left button in small steps, as a hand would.
    void Drag(int x0, int y0, int x1, int y1, int steps = 12) {
        Xdo("mousemove " + std::to_string(x0) + " " + std::to_string(y0) + " mousedown 1");
        std::this_thread::sleep_for(80ms);
        for (int i = 1; i <= steps; ++i) {
            int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
            std::this_thread::sleep_for(30ms);
        }
        std::this_thread::sleep_for(80ms);
        Xdo("mouseup 1");
    }
    static bool MenuShown(const Frame& f) {
        // The Start button's panel: a blue-grey block under the title.
        const Rgb& c = f.At(725, 312);
        return c.b > 60 && c.b > c.r + 20 && f.Count(540, 130, 740, 175, Bright) > 50;
    }
    // The sun's disc is 25 pixels across at this size.
    static bool SunShown(const Frame& f) { return f.Count(600, 320, 680, 400, Yellow) > 300; }

    static inline Display* x_ = nullptr;
    static inline std::string display_;
    static inline pid_t xvfb_ = -1;
    pid_t game_ = -1;
    DataDir folder_;
};

TEST_F(GameWindow, FromTheLoaderThroughAttractAndTheMenuIntoPlayAndBack) {
    Start("pc");
    // Attract mode: the title and the prompt at the bottom.
    ASSERT_TRUE(WaitFor([](const Frame& f) {
        return f.Count(540, 70, 740, 130, Bright) > 200 &&
               f.Count(480, 620, 800, 660, Bright) > 200;
    })) << "attract mode never showed";
    Xdo("mousemove 640 360 click 1");
    ASSERT_TRUE(WaitFor(MenuShown)) << "the menu never showed";
    Xdo("mousemove 640 300 click 1");
    ASSERT_TRUE(WaitFor(SunShown)) << "play never showed its sun";
    Frame before = Grab();
    EXPECT_GT(before.Count(0, 624, kWidth, kHeight, Bluish), 100) << "no dock items";

    // Earth from the dock (third of eleven items) to the upper right: a blue body appears there.
    Drag(290, 672, 960, 200);
    ASSERT_TRUE(WaitFor([](const Frame& f) { return f.Count(900, 140, 1020, 260, Bluish) > 30; }))
        << "no planet where Earth was dropped";
    // It orbits: a little later the blue is elsewhere around the sun.
    ASSERT_TRUE(
        WaitFor([](const Frame& f) { return f.Count(930, 170, 990, 230, Bluish) < 10; }, 12s))
        << "the dropped planet does not move";

    // A swipe across space launches a comet: pale blue specks where there were none.
    auto comets = [](const Frame& f) {
        return f.Count(0, 0, kWidth, 600, [](const Rgb& c) {
            return c.b > 200 && c.g > 170 && c.r < 230 && c.b > c.r + 15;
        });
    };
    int cometPixelsBefore = comets(Grab());
    Drag(250, 450, 420, 380, 6);
    ASSERT_TRUE(WaitFor([&](const Frame& f) { return comets(f) > cometPixelsBefore + 8; }))
        << "no comet after a swipe";

    // Camera mode: the wheel zooms in (the sun grows), a drag orbits (the stars behind move).
    Xdo("mousemove 1180 32 click 1");
    std::this_thread::sleep_for(300ms);
    int sunBefore = Grab().Count(0, 100, kWidth, 620, Yellow);
    Xdo("mousemove 640 500 click 4 click 4 click 4");
    ASSERT_TRUE(WaitFor([&](const Frame& f) {
        return f.Count(0, 100, kWidth, 620, Yellow) > sunBefore * 5 / 4;
    })) << "the wheel did not zoom in";
    Frame still = Grab();
    Drag(300, 500, 500, 450, 8);
    std::this_thread::sleep_for(300ms);
    Frame turned = Grab();
    int changed = 0;
    // Left of the sun, below the read-out, above the dock: only the stars behind.
    for (int y = 130; y < 600; y += 2)
        for (int x = 0; x < 440; x += 2)
            changed += Bright(still.At(x, y)) != Bright(turned.At(x, y));
    EXPECT_GT(changed, 10) << "the view did not orbit";

    // Escape goes back to the menu.
    Xdo("key Escape");
    EXPECT_TRUE(WaitFor(MenuShown)) << "Escape did not return to the menu";
}

TEST_F(GameWindow, KMidGameSavesTheScreenSceneAndInterfaceIntoScreenshots) {
    Start("pc");
    ASSERT_TRUE(WaitFor([](const Frame& f) { return f.Count(540, 70, 740, 130, Bright) > 200; }));
    Xdo("mousemove 640 360 click 1");
    ASSERT_TRUE(WaitFor(MenuShown));
    Xdo("mousemove 640 300 click 1");
    ASSERT_TRUE(WaitFor(SunShown));
    Drag(290, 672, 960, 200);
    ASSERT_TRUE(WaitFor([](const Frame& f) { return f.Count(900, 140, 1020, 260, Bluish) > 30; }));

    Xdo("key k");
    const std::string folder = folder_.path + "/Screenshots";
    std::string saved;
    for (int i = 0; i < 100 && saved.empty(); ++i) {
        std::this_thread::sleep_for(50ms);
        for (const std::string& name : testing::Entries(folder)) {
            if (name.size() > 4 && name.substr(name.size() - 4) == ".png") saved = name;
        }
    }
    ASSERT_FALSE(saved.empty()) << "no screenshot in " << folder;
    // prefix_month-day_hour-minute-second.png, no field with a leading zero.
    const std::regex named(
        "ov_tablet_([1-9]|1[0-2])-([1-9]|[12][0-9]|3[01])_([0-9]|1[0-9]|2[0-3])"
        "-([0-9]|[1-5][0-9])-([0-9]|[1-5][0-9])\\.png");
    EXPECT_TRUE(std::regex_match(saved, named)) << saved;
    EXPECT_EQ(testing::Entries(folder).size(), 1u) << "one press, one file";

    testing::PngImage shot = testing::ReadPng(folder + "/" + saved);
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    auto count = [&](int x0, int y0, int x1, int y1, const std::function<bool(const Rgb&)>& test) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = shot.AtScreen(x, kHeight - 1 - y);
                n += test(Rgb{p[0], p[1], p[2]});
            }
        }
        return n;
    };
    EXPECT_GT(count(600, 320, 680, 400, Yellow), 300) << "no sun in the screenshot";
    EXPECT_GT(count(0, 624, kWidth, kHeight, Bluish), 100) << "no dock in the screenshot";
    // The read-out's text at the top left: the interface is in the picture too.
    EXPECT_GT(count(10, 15, 200, 105, Bright), 100) << "no interface in the screenshot";
}

// What the game plays, as SDL's disk driver writes it: stereo floats at 48 kHz, in real time.
class SoundFile {
  public:
    explicit SoundFile(std::string path) : path_(std::move(path)) {}
    std::size_t Floats() const {
        std::error_code ignored;
        return static_cast<std::size_t>(std::filesystem::file_size(path_, ignored)) / sizeof(float);
    }
    // The loudest sample written between two counts of floats.
    float Peak(std::size_t from, std::size_t to) const {
        std::vector<std::uint8_t> bytes = testing::ReadBytes(path_);
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        float peak = 0;
        for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }

  private:
    std::string path_;
};

TEST_F(GameWindow, TheThemeStartsWithTheFirstBodyAndTheMenusSwitchSilencesIt) {
    const std::string path = folder_.path + "/sound.raw";
    Start("pc", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + path});
    SoundFile sound(path);
    ASSERT_TRUE(WaitFor([](const Frame& f) { return f.Count(540, 70, 740, 130, Bright) > 200; }));
    Xdo("mousemove 640 360 click 1");
    ASSERT_TRUE(WaitFor(MenuShown));
    // Starts a game and drops its first body; the loudest sound before the drop and after it.
    auto play = [&] {
        Xdo("mousemove 640 300 click 1");
        EXPECT_TRUE(WaitFor(SunShown));
        std::size_t before = sound.Floats();
        Drag(523, 672, 450, 260);  // Jupiter
        std::this_thread::sleep_for(1500ms);
        std::size_t dropped = sound.Floats();
        std::this_thread::sleep_for(1500ms);
        return std::make_pair(sound.Peak(0, before), sound.Peak(dropped, sound.Floats()));
    };
    auto [beforeDrop, afterDrop] = play();
    EXPECT_EQ(beforeDrop, 0.0f) << "sound before anything was dropped";
    EXPECT_GT(afterDrop, 0.05f) << "no theme after the first body";

    Xdo("key Escape");
    ASSERT_TRUE(WaitFor(MenuShown));
    std::this_thread::sleep_for(500ms);
    std::size_t inMenu = sound.Floats();
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(sound.Peak(inMenu, sound.Floats()), 0.0f) << "the theme outlived its play scene";

    Xdo("mousemove 640 420 click 1");  // sound off
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(play().second, 0.0f) << "sound with the switch off";
}

// The Systems list as a player sees it: the shipped systems' cards with their pictures (the
// star about to collapse shows its large yellow star), each of which starts a game.
TEST_F(GameWindow, TheSystemsListShowsItsPicturesAndStartsEveryShippedSystem) {
    Start("pc");
    ASSERT_TRUE(WaitFor([](const Frame& f) { return f.Count(540, 70, 740, 130, Bright) > 200; }));
    Xdo("mousemove 640 360 click 1");
    ASSERT_TRUE(WaitFor(MenuShown));
    // Six cards in two rows of three, 400 points wide and 96 high.
    const int columns[] = {228, 640, 1052}, rows[] = {313, 421};
    auto listShown = [](const Frame& f) { return f.Count(858, 271, 1007, 355, Yellow) > 300; };
    auto playShown = [](const Frame& f) { return f.Count(0, 624, kWidth, kHeight, Bluish) > 100; };
    for (int i = 0; i < 6; ++i) {
        Xdo("mousemove 640 240 click 1");  // Systems
        ASSERT_TRUE(WaitFor(listShown)) << "no picture in the list";
        Xdo("mousemove " + std::to_string(columns[i % 3]) + " " + std::to_string(rows[i / 3]) +
            " click 1");
        ASSERT_TRUE(WaitFor(playShown)) << "system " << i << " did not start";
        Xdo("key Escape");
        ASSERT_TRUE(WaitFor(MenuShown)) << "Escape did not return to the menu";
    }
}

TEST_F(GameWindow, TheMenusQuitButtonEndsTheGame) {
    Start("mobile");
    ASSERT_TRUE(WaitFor([](const Frame& f) { return f.Count(540, 70, 740, 130, Bright) > 200; }));
    Xdo("mousemove 640 360 click 1");
    ASSERT_TRUE(WaitFor(MenuShown));
    // The mobile menu: Start, Credits, Sound, then Quit.
    Xdo("mousemove 640 600 click 1");
    EXPECT_EQ(WaitExit(game_, 5s), 0) << "the game did not quit";
}

TEST_F(GameWindow, FramesEndsTheGameByItself) {
    game_ = Spawn({ORRERY_GAME_BINARY, "--seed", "1", "--data-dir", folder_.path, "--frames", "20"},
                  {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(WaitExit(game_, 20s), 0) << "the game did not end after its frames";
}

TEST(GameProgram, BadFlagsGetTheUsageAndNoDisplayOneLine) {
    std::string binary = ORRERY_GAME_BINARY;
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--bogus", 2, "usage: orrery"},
        {"--window 12x", 2, "usage: orrery"},
        {"--platform tv", 2, "unknown platform"},
        {"--seed -4", 2, "--seed"},
        {"--frames 0", 2, "--frames"},
        {"--frames ten", 2, "--frames"},
        {"--pixel-ratio 0", 2, "--pixel-ratio wants a number above 0 and at most 8"},
        {"--pixel-ratio -1", 2, "--pixel-ratio"},
        {"--pixel-ratio nan", 2, "--pixel-ratio"},
        {"--pixel-ratio 9", 2, "--pixel-ratio"},
        {"--pixel-ratio", 2, "--pixel-ratio needs a value"},
        {"--systems some", 2, "--systems wants shipped, all or none, not \"some\""},
        {"--keep-systems 0", 2, "--keep-systems wants a whole number from 1"},
        {"--data-dir ''", 2, "--data-dir needs a folder"},
        {"--scenario ''", 2, "--scenario needs a file"},
        {"--fleet", 2, "--fleet needs a value"},
        {"--help --bogus", 2, "unknown option \"--bogus\""},
        {"", 1, "no display"},
    };
    for (const Case& c : cases) {
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + binary +
                              " " + c.args + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_TRUE(out);
        std::string text;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out))
            text += buffer;
        int status = pclose(out);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args << ": " << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.args << ": " << text;
        if (c.status == 1) {
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        }
    }
}

}  // namespace
}  // namespace orrery
