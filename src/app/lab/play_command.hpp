#pragma once
// `orrery-lab play`: a scene run headless with scripted input, its resulting state printed as
// JSON.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/lab/json_reader.hpp"
#include "app/lab/session.hpp"
#include "platform/input.hpp"

namespace orrery::lab {

struct TouchEvent {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    std::optional<Vector2> at;  // none: the finger stays where it is
};
struct MouseEvent {
    std::optional<Vector2> at;
    std::optional<int> down, up;  // the button that goes down or up
};
struct WheelEvent {
    float notches = 0;
};
struct KeyEvent {
    Key key = Key::None;
    bool down = true;
};
struct ResizeEvent {
    int width = 0, height = 0;
};
struct CallEvent {
    std::string name;
};
using EventKind =
    std::variant<TouchEvent, MouseEvent, WheelEvent, KeyEvent, ResizeEvent, CallEvent>;

struct PlayEvent {
    int frame = 0;
    EventKind kind;
    std::string path;  // where the script holds it, for messages
};

struct PlayScript {
    SessionOptions session;
    std::string scene;
    int frames = 0;
    std::vector<PlayEvent> events;  // in the order they are applied
    // The UTC time, in seconds since 1970, at the run's first frame: 2026-01-01 00:00:00.
    long long utcStart = 1767225600;
};

// Throws a ScriptError naming the field when the script is malformed.
PlayScript ReadPlayScript(const Json& json);

// Answers a `call` as the scene's control bound to that name would; false when no control of
// the active scene knows the name.
bool CallControlNamed(World& world, std::string_view name);

// A script's scene, loaded and started; Run plays the frames. The session stays open for
// reading afterwards.
class PlayRun {
  public:
    // Keeps a reference to the script, which must outlive the run.
    explicit PlayRun(const PlayScript& script);
    PlayRun(const PlayRun&) = delete;
    ~PlayRun();
    // Throws a ScriptError when an event cannot be applied.
    void Run();
    Session& session() { return session_; }
    int framesRun() const { return framesRun_; }
    std::string Report();

  private:
    void Feed(int frame);
    void Apply(const PlayEvent& event);

    const PlayScript& script_;
    Session session_;
    std::size_t next_ = 0;
    std::optional<std::string> failure_;
    int framesRun_ = 0;
};

// Runs the script text; on success writes the state to out and returns 0, otherwise writes
// one line to err and returns 2, having written nothing to out.
int PlayScenario(const std::string& text, std::ostream& out, std::ostream& err);
// The same for a script file, or "-" for standard input.
int PlayCommand(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace orrery::lab
