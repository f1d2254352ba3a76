#include "app/lab/lab_limits.hpp"

#include <cmath>
#include <cstdio>

namespace orrery::lab {

double BeltBodies(Vector2 drop, Vector2 camOffset, float camDiff) {
    double dx = (static_cast<double>(drop.x) - camOffset.x) * camDiff;
    double dy = (static_cast<double>(drop.y) - camOffset.y) * camDiff;
    return std::nearbyint(std::sqrt(dx * dx + dy * dy) * 10);
}

std::string FormatCount(double count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", count);
    return text;
}

}  // namespace orrery::lab
