#include "platform/headless/scripted_input.hpp"

#include <iterator>
#include <set>
#include <utility>

#include "platform/controls.hpp"
#include "platform/screen.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace orrery {

namespace {

std::string FingerNews(const ScriptedEvent& e, int id, const std::string& what) {
    return e.path + ".touch: finger " + std::to_string(id) + " " + what;
}

void FeedTouch(const ScriptedTouch& touch) {
    Vector2 at = touch.at.value_or(Vector2(0.0f));
    if (!touch.at) {
        if (const Touch* held = Input::FindTouch(touch.id)) at = held->position;
    }
    Input::FeedTouch(touch.id, touch.phase, at);
}

void FeedMouse(const ScriptedMouse& mouse) {
    if (mouse.at) Input::MoveMouse(*mouse.at);
    if (mouse.down) Input::PressMouse(*mouse.down);
    if (mouse.up) Input::ReleaseMouse(*mouse.up);
}

void FeedKey(const ScriptedKey& key) {
    if (key.down) {
        Input::PressKey(key.key);
    } else {
        Input::ReleaseKey(key.key);
    }
}

// The controls a call reaches, asked in order; the first that knows the name answers.
using ControlAnswer = bool (*)(World& world, std::string_view name);

// A button of the active scene, shown or not, pressed as the player would press it.
bool PressButtonBoundTo(World& world, std::string_view name) {
    for (Button* button : world.FindAll<Button>()) {
        if (button->action != name || !button->onClick) continue;
        button->onClick();
        return true;
    }
    return false;
}

// Operations of the scene's controllers that no button of the scene carries, such as full
// screen on the web and mobile menus.
bool CallController(World& world, std::string_view name) {
    for (ControlTarget* target : world.FindAll<ControlTarget>()) {
        if (target->CallControl(name)) return true;
    }
    return false;
}

constexpr ControlAnswer kControlAnswers[] = {PressButtonBoundTo, CallController};

}  // namespace

std::optional<std::string> CheckFingers(const std::vector<ScriptedEvent>& events) {
    std::set<int> down;
    std::set<std::pair<int, int>> told;  // (frame, finger)
    std::vector<int> upAfterFrame;
    int frame = -1;
    for (const ScriptedEvent& e : events) {
        if (std::holds_alternative<ScriptedLetGo>(e.kind)) {
            down.clear();
            upAfterFrame.clear();
            continue;
        }
        const auto* touch = std::get_if<ScriptedTouch>(&e.kind);
        if (!touch) continue;
        if (e.frame != frame) {
            for (int id : upAfterFrame)
                down.erase(id);
            upAfterFrame.clear();
            frame = e.frame;
        }
        if (!told.insert({e.frame, touch->id}).second) {
            return FingerNews(e, touch->id, "already has news in frame " + std::to_string(e.frame));
        }
        bool isDown = down.count(touch->id) > 0;
        if (touch->phase == TouchPhase::Began) {
            if (isDown) return FingerNews(e, touch->id, "is already down");
            down.insert(touch->id);
            continue;
        }
        if (!isDown) return FingerNews(e, touch->id, "is not down");
        if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
            upAfterFrame.push_back(touch->id);
        }
    }
    return std::nullopt;
}

bool CallControlNamed(World& world, std::string_view name) {
    for (ControlAnswer answer : kControlAnswers) {
        if (answer(world, name)) return true;
    }
    return false;
}

void ScriptedInput::Feed(World& world, int frame) {
    while (!failure_ && next_ < events_.size() && events_[next_].frame == frame) {
        Apply(world, events_[next_++]);
    }
}

void ScriptedInput::Add(ScriptedEvent event) {
    events_.push_back(std::move(event));
}

std::vector<ScriptedEvent> ScriptedInput::TakeApplied() {
    auto applied = events_.begin() + static_cast<std::ptrdiff_t>(next_);
    std::vector<ScriptedEvent> taken(std::make_move_iterator(events_.begin()),
                                     std::make_move_iterator(applied));
    events_.erase(events_.begin(), applied);
    next_ = 0;
    return taken;
}

void ScriptedInput::Apply(World& world, const ScriptedEvent& event) {
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, ScriptedTouch>) {
                FeedTouch(e);
            } else if constexpr (std::is_same_v<T, ScriptedMouse>) {
                FeedMouse(e);
            } else if constexpr (std::is_same_v<T, ScriptedWheel>) {
                Input::Scroll(e.notches);
            } else if constexpr (std::is_same_v<T, ScriptedKey>) {
                FeedKey(e);
            } else if constexpr (std::is_same_v<T, ScriptedResize>) {
                Screen::width = e.width;
                Screen::height = e.height;
            } else if constexpr (std::is_same_v<T, ScriptedCall>) {
                if (!CallControlNamed(world, e.name)) {
                    failure_ = event.path + ".call: no control of scene \"" + world.activeScene() +
                               "\" is bound to \"" + e.name + "\"";
                }
            } else if constexpr (std::is_same_v<T, ScriptedLoad>) {
                if (!world.HasScene(e.scene)) {
                    failure_ = event.path + ".load: no scene named \"" + e.scene + "\"";
                } else {
                    world.LoadScene(e.scene);
                }
            } else {
                Input::LetGo();
            }
        },
        event.kind);
}

}  // namespace orrery
