#include "platform/input.hpp"

#include <algorithm>
#include <string>

namespace orrery {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "cancelled";
    }
    return "stationary";
}

bool Input::touchSupported = false;
std::vector<Touch> Input::touches;
Vector3 Input::mousePosition{0.0f};
Vector2 Input::mouseMotion{0.0f};
float Input::mouseScroll = 0;
std::array<bool, 3> Input::held_{}, Input::down_{}, Input::up_{};
std::set<Key> Input::keysHeld_, Input::keysDown_;
bool Input::anyKeyPressed_ = false;

namespace {
struct KeyNamed {
    Key key;
    std::string_view name;
};

// In the order of the enum, so that a key's name is found by its value.
constexpr KeyNamed kKeyNames[] = {
    {Key::None, "None"},
    {Key::Escape, "Escape"},
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::LeftArrow, "LeftArrow"},
    {Key::RightArrow, "RightArrow"},
    {Key::UpArrow, "UpArrow"},
    {Key::DownArrow, "DownArrow"},
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Alpha0, "Alpha0"},
    {Key::Alpha1, "Alpha1"},
    {Key::Alpha2, "Alpha2"},
    {Key::Alpha3, "Alpha3"},
    {Key::Alpha4, "Alpha4"},
    {Key::Alpha5, "Alpha5"},
    {Key::Alpha6, "Alpha6"},
    {Key::Alpha7, "Alpha7"},
    {Key::Alpha8, "Alpha8"},
    {Key::Alpha9, "Alpha9"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::Minus, "Minus"},
    {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"},
};

constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i].key != static_cast<Key>(i)) return false;
    }
    return std::size(kKeyNames) == static_cast<std::size_t>(Key::Count);
}
static_assert(InEnumOrder(), "every key has its name, in the order of the enum");
}  // namespace

Key KeyFromName(std::string_view name) {
    for (const KeyNamed& entry : kKeyNames) {
        if (entry.name == name) return entry.key;
    }
    return Key::None;
}

std::string_view KeyName(Key key) {
    return kKeyNames[static_cast<std::size_t>(key)].name;
}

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
    anyKeyPressed_ = false;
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
    if (observer && (phase == TouchPhase::Began || held != touches.end())) {
        observer->Touched(fingerId, phase, position);
    }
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
    if (observer) observer->MousePressed(button);
    auto index = static_cast<std::size_t>(button);
    held_[index] = true;
    down_[index] = true;
}

void Input::ReleaseMouse(int button) {
    if (button < 0 || button >= 3) return;
    if (observer) observer->MouseReleased(button);
    auto index = static_cast<std::size_t>(button);
    held_[index] = false;
    up_[index] = true;
}

void Input::MoveMouse(Vector2 to) {
    if (observer) observer->MouseMoved(to);
    mouseMotion += (to - Vector2(mousePosition)) * kMouseMotionScale;
    mousePosition = Vector3(to, 0.0f);
}

void Input::Scroll(float notches) {
    if (observer) observer->Scrolled(notches);
    mouseScroll += notches * kWheelPerNotch;
}

void Input::PressKey(Key key) {
    if (observer && key != Key::None && key != Key::Count) observer->KeyPressed(key);
    if (!keysHeld_.count(key)) {
        keysDown_.insert(key);
        anyKeyPressed_ = true;
    }
    keysHeld_.insert(key);
}

void Input::ReleaseKey(Key key) {
    if (observer && key != Key::None && key != Key::Count) observer->KeyReleased(key);
    keysHeld_.erase(key);
}

void Input::LetGo() {
    touches.clear();
    held_ = {};
    keysHeld_.clear();
}

}  // namespace orrery
