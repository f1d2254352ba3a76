#pragma once
// Places the dock's items along the bottom of the view, over the dock strip, for the current
// screen size: one row where every item gets a slot wide enough for a finger, else as many
// rows as that takes (a phone held upright). The dock hangs in front of the camera, so the rows
// stay in view wherever the camera goes.
#include <vector>

#include "platform/scene_object.hpp"
#include "platform/ui.hpp"
#include "simulation/dock.hpp"

namespace orrery {

class DockLayout : public ComponentOf<DockLayout, DockArrangement> {
  public:
    float depth = 10;          // distance of the dock in front of the camera
    float stripHeight = 96;    // points of the strip along the bottom of the screen, one row
    float rowHeight = 64;      // points of each row when the items take more than one
    float narrowestSlot = 56;  // points; below this the items take two rows
    float fingerSlot = 44;     // points; below this, more rows
    Ref<Image> strip;          // the panel under the items, sized to the rows
    float itemScale = 1;       // the items' local scale at rest

    // The dock's own camera is its parent's; hidden or not, the dock is laid out.
    void LayOut() override;

    // Each item's slot on the screen in pixels, in the order of the dock's children, as the
    // last layout left them.
    const std::vector<ScreenRect>& slots() const { return slots_; }
    int rows() const { return rows_; }

  private:
    std::vector<ScreenRect> slots_;
    int rows_ = 1;
};

}  // namespace orrery
