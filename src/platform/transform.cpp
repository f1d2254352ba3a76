#include "platform/transform.hpp"

#include <algorithm>

#include "platform/scene_object.hpp"

namespace orrery {

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->gameObject().name == name) return child;
    }
    return nullptr;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    Matrix4 local = glm::mat4_cast(localRotation);
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = Vector4(localPosition, 1);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

bool Transform::IsIdentityChain() const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t->localPosition != Vector3(0.0f) || t->localRotation != Identity() ||
            t->localScale != Vector3(1.0f)) {
            return false;
        }
    }
    return true;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled = local * localScale;
    Vector3 turned = localRotation == Identity() ? scaled : localRotation * scaled;
    Vector3 placed = turned + localPosition;
    return parent_ ? parent_->TransformPoint(placed) : placed;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 offset = inParent - localPosition;
    Vector3 turned = localRotation == Identity() ? offset : glm::inverse(localRotation) * offset;
    return turned / localScale;
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (!keepWorld) return;
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    localScale = parent_ ? worldScale / parent_->lossyScale() : worldScale;
}

void Transform::Translate(Vector3 delta) {
    localPosition += localRotation * delta;
}

void Transform::Rotate(Vector3 eulerDegrees) {
    localRotation = localRotation * Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
}

}  // namespace orrery
