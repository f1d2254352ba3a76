#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"
#include "support/png_image.hpp"
#include "support/temp_folder.hpp"
#include "visuals/capture_screen.hpp"

namespace orrery {
namespace {

using namespace orrery::testing;

constexpr int kWidth = 640, kHeight = 360;

// The desktop play scene drawn offscreen at 640x360, the clock standing at 5 March 09:07:03.
class WindowedPlay {
  public:
    WindowedPlay() {
        Clock::localSource = [] { return LocalTime{2026, 3, 5, 9, 7, 3}; };
        Globals::version = "pc";
        Log::Clear();
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.offscreen = true;
        options.sound = false;
        options.vsync = false;
        std::string error;
        backend = SdlBackend::Open(options, error);
        if (!backend) {
            ADD_FAILURE() << error;
            return;
        }
        world = std::make_unique<World>(*backend);
        RegisterScenes(*world);
        world->LoadSceneNow("main");
        world->RunFrames(2);
    }
    ~WindowedPlay() {
        world.reset();
        backend.reset();
        Clock::localSource = nullptr;
    }

    CaptureScreen& Capture() { return *world->Find("Main Camera")->GetComponent<CaptureScreen>(); }
    // K goes down through SDL's event queue, as a keyboard sends it, and up the frame after.
    void PressK() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = SDLK_k;
            SdlBackend::PushEvent(event);
            world->Frame();
        }
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<World> world;
};

TEST(Screenshot, KSavesThePngAtTheModifierTimesTheScreenSize) {
    for (int modifier : {1, 2}) {
        TempDataDir dir;
        WindowedPlay play;
        ASSERT_TRUE(play.world);
        play.Capture().resolutionModifier = modifier;
        play.PressK();
        const std::string path = dir.path() + "/Screenshots/ov_tablet_3-5_9-7-3.png";
        PngImage image = ReadPng(path);
        ASSERT_EQ(image.width, kWidth * modifier) << "modifier " << modifier;
        EXPECT_EQ(image.height, kHeight * modifier);
        // Drawn again at the larger size, not stretched: the sun fills the middle either way.
        EXPECT_GT(image.Brightness(image.width / 2, image.height / 2), 450);
        EXPECT_LT(image.Brightness(image.width / 20, image.height / 2), 200);
    }
}

TEST(Screenshot, TheLaterOfTwoInOneSecondReplacesTheEarlier) {
    TempDataDir dir;
    WindowedPlay play;
    ASSERT_TRUE(play.world);
    play.PressK();
    play.Capture().resolutionModifier = 2;
    play.PressK();
    EXPECT_EQ(Entries(dir.path() + "/Screenshots"),
              std::vector<std::string>{"ov_tablet_3-5_9-7-3.png"});
    EXPECT_EQ(ReadPng(dir.path() + "/Screenshots/ov_tablet_3-5_9-7-3.png").width, 2 * kWidth);
}

TEST(Screenshot, AFolderThatCannotBeWrittenIsLoggedAndPlayGoesOn) {
    TempDataDir dir;
    WindowedPlay play;
    ASSERT_TRUE(play.world);
    // The folder was made when the scene started; a file now stands in its place.
    std::filesystem::remove_all(dir.path() + "/Screenshots");
    WriteText(dir.path() + "/Screenshots", "in the way");
    play.PressK();
    bool logged = false;
    for (const std::string& line : Log::Lines()) {
        logged |= line.find("ov_tablet_3-5_9-7-3.png not saved") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    play.world->RunFrames(3);
    EXPECT_EQ(play.world->activeScene(), "main");
}

}  // namespace
}  // namespace orrery
