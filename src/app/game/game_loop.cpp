#include "app/game/game_loop.hpp"

#include <chrono>

#include "platform/application.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::game {

bool GameLoop::Open(const Options& options, std::string& error) {
    if (options.dataDir.empty()) {
        Application::UseStandardFolders();
    } else {
        Application::UseDataDir(options.dataDir);
    }
    Application::quitRequested = false;
    Globals::version = options.platform;
    auto seed =
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::InitState(options.seed.value_or(seed));

    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullScreen = options.fullScreen;
    // The web build reads the mouse itself; the others read touches, which a mouse then makes.
    window.mouseAsTouch = PlatformNamed(options.platform).readsTouches();
    backend_ = SdlBackend::Open(window, error);
    if (!backend_) return false;

    world_ = std::make_unique<World>(*backend_);
    RegisterScenes(*world_);
    world_->LoadSceneNow(PlatformNamed(options.platform).firstScene());
    return true;
}

bool GameLoop::Step() {
    if (!world_ || !backend_->running() || Application::quitRequested) return false;
    world_->Frame();
    return backend_->running() && !Application::quitRequested;
}

void GameLoop::Close() {
    world_.reset();
    backend_.reset();
}

}  // namespace orrery::game
