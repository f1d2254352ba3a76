#pragma once
// The world's components by kind, in creation order, so that drawing, picking and the
// interface walk only what they need instead of testing every component's type.
#include <algorithm>
#include <vector>

namespace orrery {

class Component;
class MeshRenderer;
class ImpostorSwarm;
class PointLight;
class Trail;
class Particles;
class Line;
class Camera;
class UIElement;
class Collider;

struct Registries {
    std::vector<MeshRenderer*> meshes;
    std::vector<ImpostorSwarm*> swarms;
    std::vector<PointLight*> lights;
    std::vector<Trail*> trails;
    std::vector<Particles*> particles;
    std::vector<Line*> lines;
    std::vector<Camera*> cameras;
    std::vector<UIElement*> interface;
    std::vector<Collider*> colliders;

    // Files a component under its kind; a component of no listed kind is not kept.
    void Add(Component* component);
    template <class Gone>
    void RemoveIf(Gone gone) {
        auto drop = [&](auto& list) { std::erase_if(list, gone); };
        drop(meshes), drop(swarms), drop(lights), drop(trails), drop(particles);
        drop(lines), drop(cameras), drop(interface), drop(colliders);
    }
};

}  // namespace orrery
