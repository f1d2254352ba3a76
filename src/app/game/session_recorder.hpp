#pragma once
// `orrery --record FILE`: the session as it reaches the engine, written as an `orrery-lab play`
// script while the game runs, and when it ends the final state beside it, so that the lab can
// play it again and compare.
#include <string>

#include "platform/recording_backend.hpp"

namespace orrery {
class World;
}

namespace orrery::game {

class SessionRecorder {
  public:
    SessionRecorder(Backend& inner, std::string path, RecordingStart start);

    // The backend the world runs on.
    Backend& backend() { return recording_; }
    // The scene the session starts in, and the system it started with as JSON (empty for
    // none), once the world has entered it.
    void Begin(const std::string& scene, const std::string& system);
    // Every few seconds of play the script is written again, so that a crash loses little.
    void AfterFrame();
    // The script, and the final state: the scene, the frame count and in play the system:
    // FILE's name with ".state.json" for its ".json". False, with error set, when either
    // cannot be written.
    bool Finish(World& world, std::string& error);

    static std::string StatePathFor(const std::string& path);

  private:
    bool WriteScript(std::string& error);

    RecordingBackend recording_;
    std::string path_;
    RecordingStart start_;
    int framesWritten_ = 0;
};

}  // namespace orrery::game
