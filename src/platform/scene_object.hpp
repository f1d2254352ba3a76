#pragma once
// An object of a scene: name, tag, layer, active flag, a transform and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/transform.hpp"

namespace orrery {

class SceneObject : public Object {
  public:
    SceneObject(World& world, std::string name);
    // An object its maker owns and the world never lists, runs or counts in its order of
    // creation: a private copy worked on apart from the scene, on any one thread at a time.
    struct Unlisted {};
    SceneObject(World& world, std::string name, Unlisted);
    SceneObject(const SceneObject&) = delete;
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{*this};

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active) { active_ = active; }

    // Templates are inert: they never run and serve only as the source of copies.
    bool IsTemplate() const { return template_; }
    bool IsDestroyPending() const { return destroyPending_; }

    World& world() const { return *world_; }
    // The object's place in the order its world made things, earliest lowest.
    std::uint64_t serial() const { return serial_; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(Attach(std::make_unique<T>()));
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                if (!component->destroyPending_) return match;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform.children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Component* Attach(std::unique_ptr<Component> component);

  private:
    friend class World;
    World* world_;
    std::uint64_t serial_;
    bool active_ = true;
    bool template_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides a scene object that may be missing.
void SetShown(const Ref<SceneObject>& object, bool shown);

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace orrery
