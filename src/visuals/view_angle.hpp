#pragma once
// The main camera's field of view follows the screen's size and shape, so that play reads at
// the same scale on a phone as on a desktop: a world unit at the plane of play spans at least
// the points it spans on a 1280x720 desktop at 60 degrees.
#include "platform/scene_object.hpp"

namespace orrery {

class ViewAngle : public ComponentOf<ViewAngle> {
  public:
    float widest = 60;     // vertical degrees, in landscape with a short side of fullSide or more
    float fullSide = 720;  // points
    float narrowest = 20;
    float tallest = 75;  // portrait screens open the vertical angle up to here

    // Every frame, before the play's frame routine reacts to a new screen size.
    void Update() override { Fit(); }

    // The vertical field of view for a screen of that size in points.
    float For(float widthPoints, float heightPoints) const;
    // Sets the camera's field of view for the screen as it is; the scene calls it once before
    // anything is laid out against the camera.
    void Fit();
};

}  // namespace orrery
