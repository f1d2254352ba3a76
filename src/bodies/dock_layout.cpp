#include "bodies/dock_layout.hpp"

#include <cmath>
#include <vector>

#include "bodies/drag_object.hpp"
#include "platform/float_functions.hpp"
#include "platform/physics.hpp"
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

// A finger anywhere on an item's slot takes the item: its collider becomes a box the size of
// the slot, in the units of the item at rest (a held item is shrunk for a while). The box is
// thin, so that under perspective it covers its slot of the screen and no more.
void FitColliderToSlot(Transform& item, Vector2 slot, float scale) {
    auto* collider = item.gameObject().GetComponent<Collider>();
    if (!collider || scale == 0) return;
    collider->shape = ColliderShape::Box;
    collider->size = Vector3(slot.x, slot.y, 0.001f) / scale;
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
    slots_.clear();
    if (items.empty()) return;
    auto count = static_cast<int>(items.size());
    float widthInPoints = Screen::widthInPoints();
    rows_ = 1;
    auto slotAt = [&](int rows) {
        return widthInPoints / static_cast<float>((count + rows - 1) / rows);
    };
    // A second row once the slots grow narrower than is comfortable, more only below a finger.
    if (count > 1 && slotAt(1) < narrowestSlot) rows_ = 2;
    while (rows_ < count && slotAt(rows_) < fingerSlot)
        ++rows_;
    // A screen too short for the rows keeps one: the play needs the room more.
    if (static_cast<float>(rows_) * rowHeight > Screen::heightInPoints() / 4) rows_ = 1;
    int perRow = (count + rows_ - 1) / rows_;
    float row = rows_ == 1 ? stripHeight : rowHeight;
    if (strip) {
        strip->size.y = row * static_cast<float>(rows_);
        strip->offset.y = strip->size.y / 2;
    }
    float halfHeight = camera->HalfHeightAt(depth);
    float halfWidth = halfHeight * camera->aspect();
    float ratio = Screen::pixelRatio;
    float slotWidth = static_cast<float>(Screen::width) / static_cast<float>(perRow);
    float pixelsPerUnit = static_cast<float>(Screen::height) / (2 * halfHeight);
    for (int i = 0; i < count; ++i) {
        int r = i / perRow, column = i % perRow;
        int inRow = std::min(perRow, count - r * perRow);
        // A short last row stands in the middle.
        float left =
            (static_cast<float>(perRow - inRow) / 2 + static_cast<float>(column)) * slotWidth;
        float bottom = row * ratio * static_cast<float>(rows_ - 1 - r);
        slots_.push_back({left, bottom, slotWidth, row * ratio});
        float stripCentre = row / 2 / Screen::heightInPoints() * 2 * halfHeight;
        float y = -halfHeight + stripCentre + bottom / pixelsPerUnit;
        float spacing = 2 * halfWidth / static_cast<float>(perRow);
        float x = -halfWidth + spacing * (static_cast<float>(perRow - inRow) / 2 +
                                          static_cast<float>(column) + 0.5f);
        items[static_cast<std::size_t>(i)]->localPosition = {x, y, 0};
        FitColliderToSlot(*items[static_cast<std::size_t>(i)],
                          {spacing, row * ratio / pixelsPerUnit}, itemScale);
    }
}

}  // namespace orrery
