#include "platform/rendering.hpp"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>

#include "platform/scene_object.hpp"
#include "platform/screen.hpp"

namespace orrery {

float Camera::HalfHeightAt(float distance) const {
    return distance * std::tan(fieldOfView / 2 * kDeg2Rad);
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& view = transform();
    Matrix4 turn = glm::mat4_cast(glm::inverse(view.rotation()));
    Vector3 shift = Vector3(turn * Vector4(-view.position(), 0));
    turn[3] = Vector4(shift, 1);
    return turn;
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClip, farClip);
}

// Screen points are pixels from the bottom left with the distance along the view axis as z;
// the projection's first two diagonal entries turn view-space x and y per unit of depth into
// normalised device coordinates.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector4 local = ViewMatrix() * Vector4(world, 1);
    Vector4 clip = ProjectionMatrix() * local;
    float ndcX = clip.x / clip.w;
    float ndcY = clip.y / clip.w;
    return {(ndcX + 1) * 0.5f * static_cast<float>(Screen::width),
            (ndcY + 1) * 0.5f * static_cast<float>(Screen::height), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float ndcX = screen.x / static_cast<float>(Screen::width) * 2 - 1;
    float ndcY = screen.y / static_cast<float>(Screen::height) * 2 - 1;
    Matrix4 projection = ProjectionMatrix();
    Vector3 local(ndcX * screen.z / projection[0][0], ndcY * screen.z / projection[1][1], screen.z);
    // The view matrix's inverse: back from the camera's axes into the world.
    const Transform& view = transform();
    return view.position() + view.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 origin = transform().position();
    Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {origin, Normalized(far - origin)};
}

}  // namespace orrery
