#include "platform/input.hpp"

#include <algorithm>
#include <string>

namespace orrery {

bool Input::touchSupported = false;
std::vector<Touch> Input::touches;
Vector3 Input::mousePosition{0.0f};
Vector2 Input::mouseMotion{0.0f};
float Input::mouseScroll = 0;
std::array<bool, 3> Input::held_{}, Input::down_{}, Input::up_{};
std::set<Key> Input::keysHeld_, Input::keysDown_;

namespace {
constexpr std::string_view kKeyNames[] = {
    "None", "Escape", "Space", "Return", "Backspace", "Tab",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
}  // namespace

Key KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return Key::None;
}

std::string_view KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

void Input::BeginFrame() {
    // A touch that ended is gone; one that went on without news is held still.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
    down_ = {};
    up_ = {};
    keysDown_.clear();
    mouseMotion = Vector2(0.0f);
    mouseScroll = 0;
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    if (fingerId < 0 || fingerId >= kMaxFingers) return;
    auto held = std::find_if(touches.begin(), touches.end(),
                             [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    if (phase == TouchPhase::Began) {
        // A finger that comes down again is a new touch; the old one is forgotten.
        if (held != touches.end()) touches.erase(held);
        touches.push_back({fingerId, TouchPhase::Began, position, Vector2(0.0f)});
        return;
    }
    if (held == touches.end()) return;
    held->deltaPosition += position - held->position;
    held->position = position;
    bool keepsFirstPhase = held->phase == TouchPhase::Began &&
                           (phase == TouchPhase::Moved || phase == TouchPhase::Stationary);
    if (!keepsFirstPhase) held->phase = phase;
}

void Input::Reset() {
    BeginFrame();
    held_ = {};
    keysHeld_.clear();
    touches.clear();
    mousePosition = Vector3(0.0f);
}

void Input::PressMouse(int button) {
    if (button < 0 || button >= 3) return;
    auto index = static_cast<std::size_t>(button);
    held_[index] = true;
    down_[index] = true;
}

void Input::ReleaseMouse(int button) {
    if (button < 0 || button >= 3) return;
    auto index = static_cast<std::size_t>(button);
    held_[index] = false;
    up_[index] = true;
}

void Input::MoveMouse(Vector2 to) {
    mouseMotion += (to - Vector2(mousePosition)) * kMouseMotionScale;
    mousePosition = Vector3(to, 0.0f);
}

void Input::Scroll(float notches) { mouseScroll += notches * kWheelPerNotch; }

void Input::PressKey(Key key) {
    if (!keysHeld_.count(key)) keysDown_.insert(key);
    keysHeld_.insert(key);
}

void Input::ReleaseKey(Key key) { keysHeld_.erase(key); }

}  // namespace orrery
