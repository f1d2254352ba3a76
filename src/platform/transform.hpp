#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace orrery {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 localPosition{0.0f};
    Quaternion localRotation = Identity();
    Vector3 localScale{1.0f};

    SceneObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // First direct child with that name, or none.
    Transform* Find(std::string_view name) const;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    // Local to world, scale first, then rotation, then position, up the parents.
    Matrix4 LocalToWorldMatrix() const;

    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

    // Whether this transform and every parent leave points exactly where they are.
    bool IsIdentityChain() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // With keepWorld the object stays where it is in the world; otherwise its local values
    // are kept and it moves with the new parent.
    void SetParent(Transform* parent, bool keepWorld = true);

    // Both in the object's own axes.
    void Translate(Vector3 delta);
    void Rotate(Vector3 eulerDegrees);

  private:
    friend class World;
    void Detach();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace orrery
