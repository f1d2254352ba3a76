#pragma once
// `orrery-lab play`: a scene run headless with scripted input, its resulting state printed as
// JSON.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lab/json_reader.hpp"
#include "app/lab/session.hpp"
#include "frontend/system_file.hpp"
#include "platform/headless/scripted_input.hpp"
#include "simulation/statistics_rows.hpp"

namespace orrery::lab {

struct PlayScript {
    SessionOptions session;
    std::string scene;
    int frames = 0;
    std::vector<ScriptedEvent> events;  // in the order they are applied
    // The UTC time, in seconds since 1970, at the run's first frame: 2026-01-01 00:00:00.
    long long utcStart = 1767225600;
    // A system the play scene starts with, as `orrery --scenario` starts it.
    std::optional<SystemState> system;
    bool showInterface = false;  // "ui": the report lists what the interface shows
};

// Throws a ScriptError naming the field when the script is malformed.
PlayScript ReadPlayScript(const Json& json, ParticleLists* lists = nullptr);
// The script as text that ReadPlayScript takes back to the same script, floats to the bit.
// Throws a FieldError when its system holds what a file cannot carry.
void WritePlayScript(const PlayScript& script, std::ostream& out);
// What a play script's parse takes element by element: the asteroids and comets of its system.
ParticleLists PlayScriptLists();

// A script's scene, loaded and started; Run plays the frames. The session stays open for
// reading afterwards.
class PlayRun {
  public:
    // Keeps a reference to the script, which must outlive the run.
    // With a sink, the statistics of a scene that keeps them are also handed to it.
    explicit PlayRun(const PlayScript& script,
                     std::shared_ptr<StatisticsRowSink> statisticsSink = nullptr);
    PlayRun(const PlayRun&) = delete;
    ~PlayRun();
    // Throws a ScriptError when an event cannot be applied.
    void Run();
    // Plays one frame as Run does, quit or not.
    void Step();
    Session& session() { return session_; }
    ScriptedInput& input() { return input_; }
    int framesRun() const { return framesRun_; }
    std::string Report();
    // Called after each frame with the count of frames run so far.
    std::function<void(int)> afterFrame;
    // Called as each frame reads its input, with the frame's number, before the script's
    // events of that frame: a driver that makes its input as it goes adds its events there.
    std::function<void(int)> makeInput;

  private:
    const PlayScript& script_;
    Session session_;
    ScriptedInput input_;
    int framesRun_ = 0;
};

// Runs the script text; on success writes the state to out and returns 0, otherwise writes
// one line to err and returns 2, having written nothing to out.
int PlayScenario(std::string text, std::ostream& out, std::ostream& err);
int PlayScenarioSharing(ScriptSource source, std::ostream& out, std::ostream& err,
                        std::shared_ptr<StatisticsRowSink> statisticsSink);
// The same for a script file, or "-" for standard input.
int PlayCommand(const std::string& path, std::ostream& out, std::ostream& err,
                std::shared_ptr<StatisticsRowSink> statisticsSink = nullptr);

}  // namespace orrery::lab
