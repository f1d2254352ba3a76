#pragma once
// One run of the game in a window: the backend, the world with every scene, and a frame at a
// time, so that a browser's main loop can drive it as well as a plain loop.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/game/kiosk_fleet.hpp"
#include "app/game/options.hpp"
#include "app/game/session_recorder.hpp"
#include "frontend/system_file.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/world.hpp"

namespace orrery::game {

class GameLoop {
  public:
    // Opens the window and enters the platform's first scene; false with one line in `error`
    // when there is no window to play in.
    bool Open(const Options& options, std::string& error);
    // Runs one frame; false once the game has ended.
    bool Step();
    // Ends the run: the scenes go first (the statistics session with them), then the window.
    void Close();
    ~GameLoop() { Close(); }

    // The frames run so far and the seconds since the first of them began.
    long long framesRun() const { return framesRun_; }
    double secondsRun() const;
    // Milliseconds the world's frames took, all of them together.
    double frameMs() const { return frameMs_; }

    // Whether Close left a fleet's sender behind, which may still be waiting on its server.
    bool leftSenderBehind() const { return leftSenderBehind_; }

    World* world() { return world_.get(); }
    SdlBackend* backend() { return backend_.get(); }

  private:
    // The first scene, or the play scene with the system of --scenario; a file that cannot be
    // used is refused whole with one line, and the game starts as it would without it.
    // The scenario to start from, or none (a line in the log when it was refused).
    static std::optional<ScenarioStart> ReadScenario(const std::string& path);
    void EnterFirstScene(const Options& options, std::optional<ScenarioStart>& scenario);

    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<World> world_;
    std::unique_ptr<KioskFleet> fleet_;
    bool leftSenderBehind_ = false;
    long long frameLimit_ = 0;  // 0 for none
    long long framesRun_ = 0;
    std::chrono::steady_clock::time_point firstFrame_;
    double frameMs_ = 0;
};

}  // namespace orrery::game
