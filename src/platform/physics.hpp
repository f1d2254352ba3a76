#pragma once
// Colliders for pointer ray casts. A collider belongs to a physics body when its object or an
// ancestor carries one.
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/rendering.hpp"

namespace orrery {

enum class ColliderShape { Sphere, Box, Plane };

class PhysicsBody : public ComponentOf<PhysicsBody> {
  public:
    bool isKinematic = true;
};

class Collider : public ComponentOf<Collider> {
  public:
    ColliderShape shape = ColliderShape::Sphere;
    Vector3 center{0.0f};  // in the object's own space
    float radius = 0.5f;   // sphere, before the object's scale
    Vector3 size{1.0f};    // box, before the object's scale
    // A plane passes through the centre with the object's own -z as its normal, facing a
    // camera that looks along +z; it is unbounded.
    // A trigger only marks an object for picking: pointer ray casts pass through it unless
    // they ask for triggers.
    bool isTrigger = false;
    PhysicsBody* attachedBody() const;
};

struct RaycastHit {
    Vector3 point{0.0f};
    float distance = 0;
    Collider* collider = nullptr;
    std::string tag;
    PhysicsBody* body = nullptr;
};

enum class QueryTriggers { Ignore, Collide, Only };

struct Physics {
    static inline constexpr float kInfinity = 1e30f;
    // The first collider of an active object along the ray.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace orrery
