#pragma once
// What the interface shows, element by element, as a player sees it: texts, buttons, panels
// and the dock's items, each with its rectangle on the screen in pixels. Tools print it and
// tests hold the layout's rules against it.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace orrery {

struct ShownElement {
    std::string name;
    std::string kind;  // "text", "button", "panel" or "dock item"
    ScreenRect rect;
    std::optional<ScreenRect> lines;  // a text's laid-out lines
    float widestLine = 0;             // a text's, pixels
    std::string on;  // the button or panel the element lies on, by name; empty for none
};

// In draw order; the dock's items after the interface, in the dock's order.
std::vector<ShownElement> ShownInterface(World& world);

}  // namespace orrery
