#pragma once
// Keyboard focus over the buttons of the active scene: Tab and Shift+Tab move it through the
// live buttons in the order the scene made them, wrapping at either end, and Enter or Space
// press the focused one. The focus shows only once a key has moved it; a pointer press hides
// it again, so a player who uses the pointer never sees it.
#include <vector>

#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace orrery {

class World;

class KeyboardFocus {
  public:
    // The focused button while it can still be pressed, or none.
    Button* focused() const;
    void Clear() { focused_ = Ref<Button>(); }
    // To the next button (the previous one backwards); from none, to the first (the last).
    void Move(const World& world, bool backwards);
    // This frame's Tab, Enter and Space. The keys it acts on are taken, so that no later
    // reader of the frame acts on them again.
    void HandleKeys(const World& world);
    // Where the ring is drawn: the rectangle the focused button shows, in pixels.
    static ScreenRect RingAround(const Button& button);

  private:
    Ref<Button> focused_;
};

// The buttons a key can reach, in the order they were made: live, bound to an action and on
// the screen.
std::vector<Button*> FocusableButtons(const World& world);

}  // namespace orrery
