#include "platform/rendering.hpp"

#include <cmath>

#include "platform/float_functions.hpp"
#include "platform/scene_object.hpp"
#include "platform/screen.hpp"

namespace orrery {

float Camera::HalfHeightAt(float distance) const {
    return distance * Tan(fieldOfView / 2 * kDeg2Rad);
}

float Camera::PixelsPerUnitAt(float distance) const {
    return static_cast<float>(Screen::height) / (2 * HalfHeightAt(distance));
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

// glm::perspectiveLH_NO's matrix, with the tangent taken from the engine: picking reads the
// diagonal back, so its bits reach the game.
Matrix4 Camera::ProjectionMatrix() const {
    float tanHalf = Tan(fieldOfView * kDeg2Rad / 2);
    Matrix4 projection(0.0f);
    projection[0][0] = 1 / (aspect() * tanHalf);
    projection[1][1] = 1 / tanHalf;
    projection[2][2] = (farClip + nearClip) / (farClip - nearClip);
    projection[2][3] = 1;
    projection[3][2] = -(2 * farClip * nearClip) / (farClip - nearClip);
    return projection;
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
