#pragma once
// Input as a script gives it: events tagged with the frame they belong to, checked as a device
// would report them and fed to the world frame by frame. The lab's play command, replays and
// end-to-end tests share it.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input.hpp"

namespace orrery {

class World;

struct ScriptedTouch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    std::optional<Vector2> at;  // none: the finger stays where it is
};
struct ScriptedMouse {
    std::optional<Vector2> at;
    std::optional<int> down, up;  // the button that goes down or up
};
struct ScriptedWheel {
    float notches = 0;
};
struct ScriptedKey {
    Key key = Key::None;
    bool down = true;
};
struct ScriptedResize {
    int width = 0, height = 0;
};
// An operation of the scene called by name, as the control bound to it would call it.
struct ScriptedCall {
    std::string name;
};
// The scene of that name, loaded at the end of the frame, as a scene's own change asks for it.
struct ScriptedLoad {
    std::string scene;
};
// Everything held is let go without news (Input::LetGo).
struct ScriptedLetGo {};
using ScriptedKind = std::variant<ScriptedTouch, ScriptedMouse, ScriptedWheel, ScriptedKey,
                                  ScriptedResize, ScriptedCall, ScriptedLoad, ScriptedLetGo>;

struct ScriptedEvent {
    int frame = 0;
    ScriptedKind kind;
    std::string path;  // where the script holds it, for messages
};

// Events in frame order: a finger comes down, moves or rests, and comes up, with one piece of
// news per frame. Returns what breaks that, naming the event, or none.
std::optional<std::string> CheckFingers(const std::vector<ScriptedEvent>& events);

// Answers a call as the scene's control bound to that name would: a button of the active
// scene carrying that action, shown or not, else a controller that knows the name. False when
// nothing in the scene does.
bool CallControlNamed(World& world, std::string_view name);

// Feeds a script's events to the world, one frame's worth at a time.
class ScriptedInput {
  public:
    // The events must be in frame order, as CheckFingers wants them.
    explicit ScriptedInput(std::vector<ScriptedEvent> events) : events_(std::move(events)) {}

    // Applies the events of that frame, in the order given; stops at the first that cannot be
    // applied and keeps its message.
    void Feed(World& world, int frame);
    const std::optional<std::string>& failure() const { return failure_; }

    // For a driver that makes its input as the run goes: one more event, at the frame of the
    // last or later. Feed applies it.
    void Add(ScriptedEvent event);
    // Every event so far, applied or not.
    const std::vector<ScriptedEvent>& events() const { return events_; }
    // Hands over the events applied so far and keeps only those still to come, so that a long
    // run holds no more than its driver keeps.
    std::vector<ScriptedEvent> TakeApplied();

  private:
    void Apply(World& world, const ScriptedEvent& event);

    std::vector<ScriptedEvent> events_;
    std::size_t next_ = 0;
    std::optional<std::string> failure_;
};

}  // namespace orrery
