#pragma once
// This frame's input. A backend fills it before the frame runs. Mouse movement reads a tenth of
// the pixels moved and the scroll wheel 0.1 per notch, the units the game's tuning assumes.
#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace orrery {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The name a play script gives the phase.
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};  // pixels moved since the last frame
};

enum class Key {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    LeftShift,
    RightShift,
    Count,  // not a key: the number of keys, which the name table is checked against
};

// "Escape", "W", "LeftArrow", ...; Key::None for an unknown name.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// Told of every piece of input news the engine takes, in the order it comes; news the engine
// drops (a finger that is not down, an id out of range) is not told. A recording keeps them.
class InputObserver {
  public:
    virtual ~InputObserver() = default;
    virtual void Touched(int fingerId, TouchPhase phase, Vector2 position) = 0;
    virtual void MousePressed(int button) = 0;
    virtual void MouseReleased(int button) = 0;
    virtual void MouseMoved(Vector2 to) = 0;
    virtual void Scrolled(float notches) = 0;
    virtual void KeyPressed(Key key) = 0;
    virtual void KeyReleased(Key key) = 0;
};

class Input {
  public:
    static inline InputObserver* observer = nullptr;

    static inline constexpr float kMouseMotionScale = 0.1f;
    static inline constexpr float kWheelPerNotch = 0.1f;

    static bool touchSupported;
    static std::vector<Touch> touches;
    static int touchCount() { return static_cast<int>(touches.size()); }
    static const Touch& GetTouch(int index) { return touches[static_cast<std::size_t>(index)]; }

    static Vector3 mousePosition;  // pixels, z = 0
    static Vector2 mouseMotion;    // scaled pixel movement of this frame
    static float mouseScroll;      // scaled wheel movement of this frame
    static bool GetMouseButton(int button) { return Held(button, held_); }
    static bool GetMouseButtonDown(int button) { return Held(button, down_); }
    static bool GetMouseButtonUp(int button) { return Held(button, up_); }

    // The touch of that finger, or none.
    static const Touch* FindTouch(int fingerId);

    static bool GetKey(Key key) { return keysHeld_.count(key) > 0; }
    static bool GetKeyDown(Key key) { return keysDown_.count(key) > 0; }
    // Whether any key went down in this frame, taken or not.
    static bool AnyKeyPressed() { return anyKeyPressed_; }
    static bool ShiftHeld() { return GetKey(Key::LeftShift) || GetKey(Key::RightShift); }
    // A key press that one reader has acted on, hidden from the readers after it this frame.
    static void TakeKeyDown(Key key) { keysDown_.erase(key); }

    // Finger ids are small numbers below this bound, so that they can index tables.
    static inline constexpr int kMaxFingers = 32;

    // For backends: forget what happened in the last frame but keep what is held.
    static void BeginFrame();
    // News of one finger for the coming frame. A touch that began in this frame stays in its
    // first phase when it also moves; its movement is measured from where the finger was. News
    // of a finger that is not down, or of an id out of range, is dropped.
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void Reset();
    static void PressMouse(int button);
    static void ReleaseMouse(int button);
    static void MoveMouse(Vector2 to);
    static void Scroll(float notches);
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    // Every finger, button and key held is let go without news of it, as when the device takes
    // the input away: the coming frame sees nothing held and no release.
    static void LetGo();

  private:
    static bool Held(int button, const std::array<bool, 3>& flags) {
        return button >= 0 && button < 3 && flags[static_cast<std::size_t>(button)];
    }
    static std::array<bool, 3> held_, down_, up_;
    static std::set<Key> keysHeld_, keysDown_;
    static bool anyKeyPressed_;
};

}  // namespace orrery
