#include "platform/keyboard_focus.hpp"

#include <algorithm>

#include "platform/input.hpp"
#include "platform/world.hpp"

namespace orrery {

namespace {

bool Reachable(const Button& button) {
    if (!World::IsLive(button) || !button.onClick) return false;
    ScreenRect r = KeyboardFocus::RingAround(button);
    return r.width > 0 && r.height > 0;
}

}  // namespace

std::vector<Button*> FocusableButtons(const World& world) {
    std::vector<Button*> buttons;
    for (UIElement* element : world.registries().interface) {
        auto* button = dynamic_cast<Button*>(element);
        if (button && Reachable(*button)) buttons.push_back(button);
    }
    return buttons;
}

Button* KeyboardFocus::focused() const {
    Button* button = focused_.get();
    return button && Reachable(*button) ? button : nullptr;
}

void KeyboardFocus::Move(const World& world, bool backwards) {
    std::vector<Button*> buttons = FocusableButtons(world);
    if (buttons.empty()) {
        Clear();
        return;
    }
    auto at = std::find(buttons.begin(), buttons.end(), focused());
    auto count = static_cast<std::ptrdiff_t>(buttons.size());
    std::ptrdiff_t index = at - buttons.begin();
    if (at == buttons.end()) {
        index = backwards ? count - 1 : 0;
    } else {
        index = (index + (backwards ? count - 1 : 1)) % count;
    }
    focused_ = buttons[static_cast<std::size_t>(index)];
}

void KeyboardFocus::HandleKeys(const World& world) {
    if (Input::GetKeyDown(Key::Tab)) {
        Input::TakeKeyDown(Key::Tab);
        Move(world, Input::ShiftHeld());
    }
    Button* button = focused();
    if (!button) return;
    for (Key press : {Key::Return, Key::Space}) {
        if (!Input::GetKeyDown(press)) continue;
        Input::TakeKeyDown(press);
        button->onClick();
        return;
    }
}

ScreenRect KeyboardFocus::RingAround(const Button& button) {
    // A button with an image shows as that image, which the layout may have moved.
    if (const auto* image = button.gameObject().GetComponent<Image>()) return image->Rect();
    return button.Rect();
}

}  // namespace orrery
