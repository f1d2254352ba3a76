#pragma once
// A play script run in process on the real scene content, with the session left open so that
// a test can read any state afterwards, and builders for the script's events.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lab/play_command.hpp"
#include "bodies/drag_object.hpp"
#include "platform/application.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "simulation/globals.hpp"

namespace orrery::testing {

using lab::Json;

inline Json TouchAt(int frame, int id, const char* phase, float x, float y) {
    return {{"frame", frame}, {"touch", {{"id", id}, {"phase", phase}, {"x", x}, {"y", y}}}};
}
inline Json TouchStill(int frame, int id) {
    return {{"frame", frame}, {"touch", {{"id", id}, {"phase", "stationary"}}}};
}
inline Json MouseAt(int frame, float x, float y) {
    return {{"frame", frame}, {"mouse", {{"x", x}, {"y", y}}}};
}
inline Json MouseDown(int frame, float x, float y) {
    return {{"frame", frame}, {"mouse", {{"x", x}, {"y", y}, {"down", 0}}}};
}
inline Json MouseUp(int frame, float x, float y) {
    return {{"frame", frame}, {"mouse", {{"x", x}, {"y", y}, {"up", 0}}}};
}
inline Json Wheel(int frame, float notches) {
    return {{"frame", frame}, {"wheel", notches}};
}
inline Json KeyEvent(int frame, const char* name, bool down = true) {
    return {{"frame", frame}, {"key", {{"name", name}, {"down", down}}}};
}
inline Json Call(int frame, const char* name) {
    return {{"frame", frame}, {"call", name}};
}
inline Json Resize(int frame, int width, int height) {
    return {{"frame", frame}, {"resize", {width, height}}};
}

// A finger that comes down at `from` in firstFrame, moves in equal steps in every frame after
// and comes up at `to` after `steps` frames.
inline std::vector<Json> Swipe(int id, Vector2 from, Vector2 to, int firstFrame, int steps) {
    std::vector<Json> events{TouchAt(firstFrame, id, "began", from.x, from.y)};
    for (int k = 1; k < steps; ++k) {
        Vector2 at = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
        events.push_back(TouchAt(firstFrame + k, id, "moved", at.x, at.y));
    }
    events.push_back(TouchAt(firstFrame + steps, id, "ended", to.x, to.y));
    return events;
}

// The same with the mouse's left button.
inline std::vector<Json> MouseSwipe(Vector2 from, Vector2 to, int firstFrame, int steps) {
    std::vector<Json> events{MouseDown(firstFrame, from.x, from.y)};
    for (int k = 1; k < steps; ++k) {
        Vector2 at = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
        events.push_back(MouseAt(firstFrame + k, at.x, at.y));
    }
    events.push_back(MouseUp(firstFrame + steps, to.x, to.y));
    return events;
}

inline Json Script(const std::string& platform, int frames, const std::vector<Json>& events) {
    return {{"platform", platform}, {"frames", frames}, {"events", events}};
}

inline std::vector<Json> Join(std::initializer_list<std::vector<Json>> parts) {
    std::vector<Json> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ScriptedPlay {
  public:
    explicit ScriptedPlay(const Json& script) {
        GameScript::placeTutorialDone = false;
        GameScript::camTutorialDone = false;
        GameScript::camMode = false;
        Globals::volumeOn = true;
        script_ = lab::ReadPlayScript(script);
        run_ = std::make_unique<lab::PlayRun>(script_);
    }

    // A sun without mass pulls nothing, so launch and drop values stay as they were made.
    ScriptedPlay& WithoutGravity() {
        game().sun->GetComponent<Planet>()->mass = 0;
        return *this;
    }
    ScriptedPlay& Run() {
        run_->Run();
        return *this;
    }
    void Frames(int count) { world().RunFrames(count); }

    World& world() { return run_->session().world(); }
    GameScript& game() {
        GameScript* found = run_->session().game();
        EXPECT_NE(found, nullptr) << "no play scene";
        return *found;
    }
    DragObject& Item(const std::string& name) {
        SceneObject* object = nullptr;
        for (SceneObject* candidate : world().Objects()) {
            if (candidate->name == name && candidate->GetComponent<DragObject>())
                object = candidate;
        }
        EXPECT_NE(object, nullptr) << "no dock item " << name;
        return *object->GetComponent<DragObject>();
    }
    Vector2 ScreenOf(const SceneObject& object) {
        return Vector2(world().mainCamera()->WorldToScreenPoint(object.transform.position()));
    }
    Vector2 ScreenOfItem(const std::string& name) { return ScreenOf(Item(name).gameObject()); }
    Transform& Holder() { return world().Find("Cam Holder")->transform; }
    Transform& CameraTransform() { return world().mainCamera()->transform(); }
    int CountLog(const std::string& line) const {
        return static_cast<int>(std::count(Log::Lines().begin(), Log::Lines().end(), line));
    }
    std::string Report() { return run_->Report(); }

  private:
    lab::PlayScript script_;
    std::unique_ptr<lab::PlayRun> run_;
};

}  // namespace orrery::testing
