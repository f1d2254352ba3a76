#include "app/game/game_loop.hpp"

#include <chrono>
#include <cmath>
#include <optional>

#include "frontend/system_catalogue.hpp"
#include "frontend/system_file.hpp"
#include "frontend/system_saver.hpp"
#include "platform/application.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "play/game_script.hpp"
#include "play/saved_system.hpp"
#include "scenes/scenes.hpp"
#include "simulation/display_options.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::game {

bool GameLoop::Open(const Options& options, std::string& error) {
    if (options.dataDir.empty()) {
        Application::UseStandardFolders();
    } else {
        Application::UseDataDir(options.dataDir);
    }
    SystemSaver::keepNewest = options.keepSystems;
    SystemCatalogue::shown = options.systems;
    Application::quitRequested = false;
    frameLimit_ = options.frames;
    framesRun_ = 0;
    Globals::version = options.platform;
    DisplayOptions::captions = options.captions;
    DisplayOptions::highContrast = options.highContrast;
    DisplayOptions::reducedMotion = options.reducedMotion;
    if (!options.notice.empty()) Log::Warning(options.notice);
    std::optional<ScenarioStart> scenario = ReadScenario(options.scenario);
    auto clockSeed =
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // A seed on the command line wins over the scenario's.
    std::optional<std::uint32_t> given = options.seed;
    if (!given && scenario) given = scenario->seed;
    std::uint32_t seed = given.value_or(clockSeed);
    Random::InitState(seed);

    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullScreen = options.fullScreen;
    window.pixelRatio = options.pixelRatio;
    // The web build reads the mouse itself; the others read touches, which a mouse then makes.
    window.mouseAsTouch = PlatformNamed(options.platform).readsTouches();
    backend_ = SdlBackend::Open(window, error);
    if (!backend_) return false;

    Backend* backend = backend_.get();
    if (!options.record.empty()) {
        RecordingStart start{options.platform, "", seed,
                             static_cast<long long>(std::floor(Clock::UtcSeconds())), ""};
        recorder_ = std::make_unique<SessionRecorder>(*backend_, options.record, start);
        backend = &recorder_->backend();
    }
    world_ = std::make_unique<World>(*backend);
    RegisterScenes(*world_);
    EnterFirstScene(options, scenario);
    return true;
}

std::optional<ScenarioStart> GameLoop::ReadScenario(const std::string& path) {
    if (path.empty()) return std::nullopt;
    try {
        return ReadScenarioFile(path);
    } catch (const FieldError& refused) {
        Log::Warning(std::string("scenario refused: ") + refused.what());
    }
    return std::nullopt;
}

void GameLoop::EnterFirstScene(const Options& options, std::optional<ScenarioStart>& scenario) {
    const Platform& platform = PlatformNamed(options.platform);
    std::optional<SystemState> system;
    if (scenario) system = std::move(scenario->system);
    std::string scene = system ? platform.playScene : platform.firstScene();
    world_->LoadSceneNow(scene);
    fleet_ = StartKioskFleet(*world_, options.fleet);
    GameScript* game = nullptr;
    if (SceneObject* scripts = world_->Find("Scripts")) game = scripts->GetComponent<GameScript>();
    if (system && game) {
        StartSystem(*world_, *game, *system);
    } else if (recorder_) {
        // As the lab starts a script's scene, so that the replay starts from the same point.
        world_->RunPendingStarts();
    }
    if (recorder_) {
        std::string text;
        if (system) text = WriteSystem(*system);
        recorder_->Begin(scene, text);
    }
}

bool GameLoop::Step() {
    if (!world_ || !backend_->running() || Application::quitRequested) return false;
    auto started = std::chrono::steady_clock::now();
    if (framesRun_ == 0) firstFrame_ = started;
    world_->Frame();
    frameMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    ++framesRun_;
    if (recorder_) recorder_->AfterFrame();
    if (fleet_) fleet_->AfterFrame();
    if (frameLimit_ > 0 && framesRun_ >= frameLimit_) return false;
    return backend_->running() && !Application::quitRequested;
}

double GameLoop::secondsRun() const {
    if (framesRun_ == 0) return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - firstFrame_).count();
}

void GameLoop::Close() {
    if (recorder_ && world_) {
        std::string error;
        if (!recorder_->Finish(*world_, error)) Log::Warning("recording not written: " + error);
    }
    // The world goes before the backend it runs on, the recording's among them. The fleet's
    // sender is left to itself: whatever it has not sent, the next run sends.
    world_.reset();
    leftSenderBehind_ = leftSenderBehind_ || fleet_ != nullptr;
    fleet_.reset();
    recorder_.reset();
    backend_.reset();
}

}  // namespace orrery::game
