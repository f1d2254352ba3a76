#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/screen.hpp"
#include "support/play_fixture.hpp"
#include "support/temp_folder.hpp"
#include "visuals/capture_screen.hpp"

namespace orrery {
namespace {

using testing::PlayScene;
using testing::TempDataDir;

// The clock stands still at one moment, 2026-03-05 09:07:03, unless a test moves it.
class FixedClock {
  public:
    explicit FixedClock(LocalTime at = LocalTime{2026, 3, 5, 9, 7, 3}) : at_(at) {
        Clock::localSource = [this] { return at_; };
    }
    ~FixedClock() { Clock::localSource = nullptr; }
    void Set(LocalTime at) { at_ = at; }

  private:
    LocalTime at_;
};

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// A play scene with the game's folders in a temporary place and a way to press keys.
struct CaptureFixture {
    TempDataDir dir;
    FixedClock clock;
    PlayScene scene{"pc"};

    CaptureFixture() { scene.Begin(); }
    std::string Folder() const { return dir.path() + "/Screenshots"; }
    CaptureScreen& Capture() {
        return *scene.world->Find("Main Camera")->GetComponent<CaptureScreen>();
    }
    void Frame(std::function<void()> input = {}) {
        scene.backend.feedInput = [&](int) {
            if (input) input();
        };
        scene.world->Frame();
    }
    void Press(Key key) {
        Frame([key] { Input::PressKey(key); });
        Frame([key] { Input::ReleaseKey(key); });
    }
    const auto& Shots() const { return scene.backend.screenshots(); }
};

TEST(CaptureScreen, NamesHaveNoLeadingZerosAnywhere) {
    struct Case {
        int month, day, hour, minute, second;
        const char* name;
    } cases[] = {
        {3, 5, 9, 7, 3, "ov_tablet_3-5_9-7-3.png"},
        {12, 31, 23, 59, 59, "ov_tablet_12-31_23-59-59.png"},
        {1, 1, 0, 0, 0, "ov_tablet_1-1_0-0-0.png"},
        {10, 10, 10, 10, 10, "ov_tablet_10-10_10-10-10.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptureScreen::FileName("ov_tablet", c.month, c.day, c.hour, c.minute, c.second),
                  c.name);
    }
}

TEST(CaptureScreen, ThePlayScenesCameraCarriesItWithItsDefaults) {
    for (const char* platform : {"pc", "webgl", "mobile"}) {
        PlayScene scene(platform);
        SceneObject* camera = scene.world->Find("Main Camera");
        ASSERT_NE(camera, nullptr) << platform;
        auto* capture = camera->GetComponent<CaptureScreen>();
        ASSERT_NE(capture, nullptr) << platform;
        EXPECT_EQ(capture->keyToPress, Key::K);
        EXPECT_EQ(capture->resolutionModifier, 1);
        EXPECT_EQ(capture->prefix, "ov_tablet");
    }
}

TEST(CaptureScreen, TheFolderIsMadeBesideTheDataFolderWhenMissing) {
    CaptureFixture f;
    EXPECT_TRUE(std::filesystem::is_directory(f.dir.path() + "/Screenshots"));
    EXPECT_TRUE(f.Shots().empty());
}

TEST(CaptureScreen, KMidGameSavesTheScreenAtTheModifierTimesItsSize) {
    struct Case {
        int modifier, width, height;
    } cases[] = {{1, 1280, 720}, {2, 2560, 1440}, {3, 3840, 2160}};
    for (const Case& c : cases) {
        CaptureFixture f;
        f.Capture().resolutionModifier = c.modifier;
        f.Frame();
        f.Press(Key::K);
        ASSERT_EQ(f.Shots().size(), 1u) << c.modifier;
        EXPECT_EQ(f.Shots()[0].path, f.Folder() + "/ov_tablet_3-5_9-7-3.png");
        EXPECT_EQ(f.Shots()[0].width, c.width);
        EXPECT_EQ(f.Shots()[0].height, c.height);
        EXPECT_TRUE(Contains(Log::Lines(), "ov_tablet_3-5_9-7-3.png"));
    }
}

TEST(CaptureScreen, SeveralPressesBeforeOneRenderGiveOneScreenshot) {
    CaptureFixture f;
    f.Frame([] {
        Input::PressKey(Key::K);
        Input::ReleaseKey(Key::K);
        Input::PressKey(Key::K);
    });
    EXPECT_EQ(f.Shots().size(), 1u);
    // Pressed in frames of their own, the same presses are asked for again.
    f.Capture().Update();
    f.Capture().Update();
    f.Capture().OnPostRender();
    f.Capture().OnPostRender();
    EXPECT_EQ(f.Shots().size(), 2u);
    f.Frame([] { Input::ReleaseKey(Key::K); });
    EXPECT_EQ(f.Shots().size(), 2u) << "a held key asks once";
}

TEST(CaptureScreen, TwoInOneSecondShareANameAndAnotherSecondGetsItsOwn) {
    CaptureFixture f;
    f.Press(Key::K);
    f.Press(Key::K);
    f.clock.Set(LocalTime{2026, 3, 5, 9, 7, 4});
    f.Press(Key::K);
    ASSERT_EQ(f.Shots().size(), 3u);
    EXPECT_EQ(f.Shots()[0].path, f.Shots()[1].path);
    EXPECT_EQ(f.Shots()[2].path, f.Folder() + "/ov_tablet_3-5_9-7-4.png");
}

TEST(CaptureScreen, EachFieldIsReadFromTheClockOnItsOwn) {
    CaptureFixture f;
    // Month, day, hour and minute are read at 09:07:59, the second after the minute turns.
    int reads = 0;
    Clock::localSource = [&reads] {
        return ++reads < 5 ? LocalTime{2026, 3, 5, 9, 7, 59} : LocalTime{2026, 3, 5, 9, 8, 0};
    };
    f.Press(Key::K);
    ASSERT_EQ(f.Shots().size(), 1u);
    EXPECT_EQ(f.Shots()[0].path, f.Folder() + "/ov_tablet_3-5_9-7-0.png");
}

TEST(CaptureScreen, OtherKeysDoNothingAndTheKeyCanBeChanged) {
    CaptureFixture f;
    f.Press(Key::L);
    EXPECT_TRUE(f.Shots().empty());
    f.Capture().keyToPress = Key::F12;
    f.Capture().prefix = "kiosk";
    f.Press(Key::K);
    f.Press(Key::F12);
    ASSERT_EQ(f.Shots().size(), 1u);
    EXPECT_EQ(f.Shots()[0].path, f.Folder() + "/kiosk_3-5_9-7-3.png");
}

TEST(CaptureScreen, AFolderThatCannotBeMadeIsLoggedAndPlayGoesOn) {
    TempDataDir dir;
    FixedClock clock;
    // The data folder's parent is a plain file, so nothing can be made below it.
    testing::WriteText(dir.path() + "/blocked", "not a folder");
    Application::dataPath = dir.path() + "/blocked/data";
    Application::screenshotsPath = dir.path() + "/blocked/Screenshots";
    PlayScene scene("pc");
    scene.Begin();
    EXPECT_TRUE(Contains(Log::Lines(), "Screenshots"));
    scene.backend.feedInput = [](int frame) {
        if (frame == 1) Input::PressKey(Key::K);
    };
    scene.world->RunFrames(5);
    EXPECT_EQ(scene.backend.framesRun(), 5);
    EXPECT_EQ(scene.world->activeScene(), "main");
}

TEST(CaptureScreen, WithoutFoldersOrWithABadModifierNothingIsAskedFor) {
    {
        FixedClock clock;
        PlayScene scene("pc");
        scene.Begin();
        scene.backend.feedInput = [](int) { Input::PressKey(Key::K); };
        scene.world->Frame();
        EXPECT_TRUE(scene.backend.screenshots().empty());
        EXPECT_TRUE(Contains(Log::Lines(), "no data folder"));
    }
    CaptureFixture f;
    f.Capture().resolutionModifier = 0;
    f.Press(Key::K);
    EXPECT_TRUE(f.Shots().empty());
    EXPECT_TRUE(Contains(Log::Lines(), "resolutionModifier 0"));
}

}  // namespace
}  // namespace orrery
