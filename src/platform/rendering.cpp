#include "platform/rendering.hpp"

#include <cmath>

#include "platform/scene_object.hpp"
#include "platform/screen.hpp"

namespace orrery {

float Camera::aspect() const {
    return static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
}

namespace {
float HalfHeightPerDepth(const Camera& camera) {
    return std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
}
}  // namespace

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& view = transform();
    Vector3 offset = world - view.position();
    Quaternion turn = glm::inverse(view.rotation());
    Vector3 local = turn * offset;
    float halfHeight = HalfHeightPerDepth(*this) * local.z;
    float ndcX = local.x / (halfHeight * aspect());
    float ndcY = local.y / halfHeight;
    return {(ndcX + 1) * 0.5f * static_cast<float>(Screen::width),
            (ndcY + 1) * 0.5f * static_cast<float>(Screen::height), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float ndcX = screen.x / static_cast<float>(Screen::width) * 2 - 1;
    float ndcY = screen.y / static_cast<float>(Screen::height) * 2 - 1;
    float halfHeight = HalfHeightPerDepth(*this) * screen.z;
    Vector3 local(ndcX * halfHeight * aspect(), ndcY * halfHeight, screen.z);
    const Transform& view = transform();
    return view.position() + view.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 origin = transform().position();
    Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {origin, Normalized(far - origin)};
}

}  // namespace orrery
