#include "bodies/dock_layout.hpp"

#include <cmath>
#include <vector>

#include "bodies/drag_object.hpp"
#include "platform/float_functions.hpp"
#include "platform/rendering.hpp"
#include "platform/screen.hpp"
#include "platform/world.hpp"

namespace orrery {

namespace {
Camera* CameraAbove(const Transform& t) {
    for (Transform* up = t.parent(); up; up = up->parent()) {
        if (auto* camera = up->gameObject().GetComponent<Camera>()) return camera;
    }
    return nullptr;
}
}  // namespace

void DockLayout::LayOut() {
    Camera* camera = CameraAbove(transform());
    if (!camera) camera = world().mainCamera();
    if (!camera || Screen::height <= 0) return;
    transform().localPosition = {0, 0, depth};
    std::vector<Transform*> items;
    for (Transform* child : transform().children()) {
        if (child->gameObject().GetComponent<DragObject>()) items.push_back(child);
    }
    if (items.empty()) return;
    float halfHeight = camera->HalfHeightAt(depth);
    float halfWidth = halfHeight * camera->aspect();
    float stripCentre = stripHeight / 2 / Screen::heightInPoints() * 2 * halfHeight;
    float y = -halfHeight + stripCentre;
    float spacing = 2 * halfWidth / static_cast<float>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        float x = -halfWidth + spacing * (static_cast<float>(i) + 0.5f);
        items[i]->localPosition = {x, y, 0};
    }
}

}  // namespace orrery
