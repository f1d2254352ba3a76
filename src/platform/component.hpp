#pragma once
// Behaviour attached to a scene object. Public fields carry the values a scene gives it; the
// world calls the hooks: Awake at creation, Start before its first frame, Update every frame,
// OnPostRender after the frame is drawn, OnDestroy when it goes. The OnMouse hooks fire for
// pointer presses on a collider of its object.
#include <memory>
#include <type_traits>

#include "platform/ref.hpp"

namespace orrery {

class SceneObject;
class Transform;
class World;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component&) = default;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnPostRender() {}
    virtual void OnDestroy() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    virtual std::unique_ptr<Component> Clone() const = 0;

    // Which of the per-frame hooks the component has, so that the frame visits only those.
    enum FrameHook : unsigned { kUpdate = 1, kPostRender = 2 };
    virtual unsigned FrameHooks() const { return kUpdate | kPostRender; }

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    template <class T>
    T* GetComponent() const;

    bool enabled = true;
    // Destroyed during this frame and gone at its end.
    bool IsDestroyPending() const { return destroyPending_; }

  private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool started_ = false;
    bool destroyPending_ = false;
};

// Gives a component its Clone by copying every field, which is what a template copy needs, and
// its FrameHooks from the hooks the class overrides.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    unsigned FrameHooks() const override {
        using Hook = void (Component::*)();
        constexpr bool updates = !std::is_same_v<decltype(&Derived::Update), Hook>;
        constexpr bool postRenders = !std::is_same_v<decltype(&Derived::OnPostRender), Hook>;
        return (updates ? Component::kUpdate : 0u) | (postRenders ? Component::kPostRender : 0u);
    }
};

}  // namespace orrery
