#include "platform/scene_object.hpp"

#include "platform/world.hpp"

namespace orrery {

Transform& Component::transform() const {
    return owner_->transform;
}
World& Component::world() const {
    return owner_->world();
}

SceneObject::SceneObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), serial_(world.TakeSerial()) {}

SceneObject::SceneObject(World& world, std::string objectName, Unlisted)
    : name(std::move(objectName)), world_(&world), serial_(0), template_(true) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->parent()) {
        if (!t->gameObject().active_) return false;
    }
    return true;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* attached = component.get();
    attached->owner_ = this;
    components_.push_back(std::move(component));
    if (!template_) world_->Register(attached);
    return attached;
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace orrery
