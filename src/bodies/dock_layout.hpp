#pragma once
// Places the dock's items in one row along the bottom of the view, over the dock strip, for
// the current screen size. The dock hangs in front of the camera, so the row stays in view
// wherever the camera goes.
#include "platform/scene_object.hpp"
#include "simulation/dock.hpp"

namespace orrery {

class DockLayout : public ComponentOf<DockLayout, DockArrangement> {
  public:
    float depth = 10;        // distance of the dock in front of the camera
    float stripHeight = 96;  // points of the strip along the bottom of the screen

    // The dock's own camera is its parent's; hidden or not, the dock is laid out.
    void LayOut() override;
};

}  // namespace orrery
