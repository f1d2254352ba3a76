#include "visuals/view_angle.hpp"

#include <algorithm>

#include "platform/float_functions.hpp"
#include "platform/rendering.hpp"
#include "platform/screen.hpp"

namespace orrery {

float ViewAngle::For(float widthPoints, float heightPoints) const {
    if (!(widthPoints > 0 && heightPoints > 0)) return widest;
    if (heightPoints <= widthPoints && heightPoints >= fullSide) return widest;
    // The tangent of the half angle per point: the short side of a full-sized screen spans the
    // widest angle; a smaller one keeps the full-sized screen's points per unit. The engine's
    // own functions give the same angle, and so the same drops, on every build.
    float shortSide = std::min(widthPoints, heightPoints);
    float perPoint = Tan(widest / 2 * kDeg2Rad) / (std::max(shortSide, fullSide) / 2);
    float degrees = 2 * Atan2(heightPoints / 2 * perPoint, 1) / kDeg2Rad;
    return std::clamp(degrees, narrowest, tallest);
}

void ViewAngle::Fit() {
    if (auto* camera = GetComponent<Camera>())
        camera->fieldOfView = For(Screen::widthInPoints(), Screen::heightInPoints());
}

}  // namespace orrery
