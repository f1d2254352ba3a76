#pragma once
// The dock as play drives it. Touches that grab an item go to that item until they end, and
// the dock lays itself out again when the screen changes size; the dock's own code implements
// both.
#include "platform/component.hpp"
#include "platform/input.hpp"

namespace orrery {

class DockItem : public Component {
  public:
    // The finger that holds the item, or -1.
    int touchId = -1;

    virtual void OnTouchDown(const Touch& t) = 0;
    virtual void OnTouchMove(const Touch& t) = 0;
    virtual void OnTouchUp(const Touch& t) = 0;
    // The system took the touch away: the item goes back as after a drop over the dock.
    virtual void OnTouchCancel() = 0;
    // Records the item's place in the dock, which it returns to after a drop.
    virtual void SetStartPos() = 0;

    // Held without a pointer, by the keys: picked up where it rests, carried to a screen
    // point as a finger would carry it, and let go there as a finger would be lifted there.
    virtual void PickUp() = 0;
    virtual void CarryTo(Vector2 screen) = 0;
    virtual void LetGo(Vector2 screen) = 0;
    // Back to the dock with nothing added, as after a drop over the dock.
    virtual void PutBack() = 0;
};

class DockArrangement : public Component {
  public:
    // Places the items for the current screen size.
    virtual void LayOut() = 0;
};

}  // namespace orrery
