#include "platform/physics.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/world.hpp"

namespace orrery {

PhysicsBody* Collider::attachedBody() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (auto* body = t->gameObject().GetComponent<PhysicsBody>()) return body;
    }
    return nullptr;
}

namespace {

std::optional<float> HitSphere(const Collider& c, const Ray& ray) {
    const Transform& t = c.transform();
    Vector3 scale = t.lossyScale();
    float radius =
        c.radius * std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
    Vector3 centre = t.TransformPoint(c.center);
    Vector3 toCentre = centre - ray.origin;
    float along = glm::dot(toCentre, ray.direction);
    float missSquared = glm::dot(toCentre, toCentre) - along * along;
    if (missSquared > radius * radius) return std::nullopt;
    float half = std::sqrt(radius * radius - missSquared);
    float distance = along - half >= 0 ? along - half : along + half;
    if (distance < 0) return std::nullopt;
    return distance;
}

std::optional<float> HitBox(const Collider& c, const Ray& ray) {
    const Transform& t = c.transform();
    Vector3 origin = t.InverseTransformPoint(ray.origin) - c.center;
    Vector3 through = t.InverseTransformPoint(ray.origin + ray.direction) - c.center;
    Vector3 direction = through - origin;  // one world unit of the ray, in local units
    float enter = -1e30f, leave = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        float half = c.size[axis] * 0.5f;
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (std::fabs(origin[axis]) > half) return std::nullopt;
            continue;
        }
        float a = (-half - origin[axis]) / direction[axis];
        float b = (half - origin[axis]) / direction[axis];
        enter = std::fmax(enter, std::fmin(a, b));
        leave = std::fmin(leave, std::fmax(a, b));
    }
    if (enter > leave || leave < 0) return std::nullopt;
    return enter >= 0 ? enter : leave;
}

std::optional<float> HitPlane(const Collider& c, const Ray& ray) {
    const Transform& t = c.transform();
    Vector3 normal = t.rotation() * Vector3(0, 0, -1);
    Vector3 point = t.TransformPoint(c.center);
    float facing = glm::dot(normal, ray.direction);
    if (std::fabs(facing) < 1e-12f) return std::nullopt;
    float distance = glm::dot(point - ray.origin, normal) / facing;
    if (distance < 0) return std::nullopt;
    return distance;
}

std::optional<float> Hit(const Collider& c, const Ray& ray) {
    switch (c.shape) {
        case ColliderShape::Sphere:
            return HitSphere(c, ray);
        case ColliderShape::Box:
            return HitBox(c, ray);
        case ColliderShape::Plane:
            return HitPlane(c, ray);
    }
    return std::nullopt;
}

}  // namespace

namespace {

bool Queried(const Collider& collider, QueryTriggers triggers) {
    if (!collider.enabled || !collider.gameObject().activeInHierarchy()) return false;
    switch (triggers) {
        case QueryTriggers::Ignore:
            return !collider.isTrigger;
        case QueryTriggers::Collide:
            return true;
        case QueryTriggers::Only:
            return collider.isTrigger;
    }
    return false;
}

RaycastHit MakeHit(const Ray& ray, Collider* collider, float distance) {
    RaycastHit hit;
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.collider = collider;
    hit.tag = collider->gameObject().tag;
    hit.body = collider->attachedBody();
    return hit;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    Collider* nearest = nullptr;
    float best = maxDistance;
    for (Collider* collider : World::Current().registries().colliders) {
        if (collider->IsDestroyPending() || !Queried(*collider, triggers)) continue;
        std::optional<float> distance = Hit(*collider, ray);
        if (!distance || *distance > best) continue;
        best = *distance;
        nearest = collider;
    }
    if (nearest) hit = MakeHit(ray, nearest, best);
    return nearest != nullptr;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    for (Collider* collider : World::Current().registries().colliders) {
        if (collider->IsDestroyPending() || !Queried(*collider, triggers)) continue;
        std::optional<float> distance = Hit(*collider, ray);
        if (distance && *distance <= maxDistance) hits.push_back(MakeHit(ray, collider, *distance));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

}  // namespace orrery
