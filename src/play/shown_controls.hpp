#pragma once
// What the screen offers to press, named as a screen reader would say it: the buttons in the
// order Tab reaches them, then, in placing mode, the dock's items with the key that picks each.
// The page mirrors them as a list that a screen reader can read and press.
#include <string>
#include <vector>

#include "platform/ui.hpp"

namespace orrery {

class World;

struct ShownControl {
    std::string label;
    Ref<Button> button;  // none for a dock item
    std::string key;     // the key that picks a dock item; empty for a button
};

std::vector<ShownControl> ShownControls(const World& world);
// One control a line: "button", its label; or "dock", its label and its key; tab-separated.
std::string ControlsText(const std::vector<ShownControl>& controls);
// Presses a button as a click on it would; false when it is a dock item or no longer there.
bool Press(const ShownControl& control);

}  // namespace orrery
