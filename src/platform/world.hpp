#pragma once
// The live objects of the active scene and the ones kept across scene loads, and the frame
// that runs them. A frame reads input, runs pending Starts, updates every component in
// creation order, advances routines and timers, renders, runs OnPostRender, then removes what
// was destroyed during the frame and performs a requested scene load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_list.hpp"
#include "platform/keyboard_focus.hpp"
#include "platform/registries.hpp"
#include "platform/scene_object.hpp"

namespace orrery {

class Backend;
class Camera;

using SceneBuilder = std::function<void(World&)>;
// One step of a routine: returns the seconds to wait before the next step, or nothing when
// the routine has finished. Every wait lasts at least until the next frame.
using Routine = std::function<std::optional<float>()>;

class TaskRunner;

class World {
  public:
    // The world's work is spread over `tasks`; without one it takes the shared runner.
    explicit World(Backend& backend);
    World(Backend& backend, TaskRunner& tasks);
    World(const World&) = delete;
    ~World();

    // The runner that the world's components spread their work over.
    TaskRunner& tasks() const { return *tasks_; }

    // The world the services and static helpers act on: the one made last.
    static World& Current();
    // The same, or none before the first world is made and after the last is gone.
    static World* TryCurrent();

    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject* CreateTemplate(std::string name, Transform* parent = nullptr);
    // Deep copy with children and components; position and rotation are world values.
    SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

    // Takes effect at the end of the frame, or at the end of the frame in which the delay
    // runs out. Children go with their parent.
    void Destroy(SceneObject* object, float delay = 0);
    void Destroy(Component* component);

    // An active object of that name, or none.
    SceneObject* Find(std::string_view name) const;
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        for (Component* component : components_) {
            if (auto* match = dynamic_cast<T*>(component)) {
                if (!component->destroyPending_) found.push_back(match);
            }
        }
        return found;
    }
    // Every live object that is not a template, in creation order.
    std::vector<SceneObject*> Objects() const;
    void DontDestroyOnLoad(SceneObject* object);

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Deferred to the end of the frame; an unknown name is logged and ignored.
    void LoadScene(std::string_view name);
    // At once, between frames: how a program enters its first scene.
    void LoadSceneNow(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }

    void StartRoutine(Component& owner, Routine routine);

    void RunPendingStarts();
    void Frame();
    void RunFrames(int count);

    Backend& backend() const { return *backend_; }
    // The live components by kind, in creation order.
    const Registries& registries() const { return registries_; }
    // The one rule for what is shown, picked and pressed: the component is enabled and has
    // started, its object is active in the hierarchy, and neither is being destroyed.
    static bool IsLive(const Component& component);
    // The button that Enter or Space presses, moved by Tab; read with the frame's input.
    KeyboardFocus& keyboardFocus() { return keyboardFocus_; }
    const KeyboardFocus& keyboardFocus() const { return keyboardFocus_; }
    // What the last frame drew (or would have drawn, had its backend drawn).
    const DrawList& drawList() const { return drawList_; }
    // The active camera of the object tagged "MainCamera", or none.
    Camera* mainCamera() const;
    std::size_t objectCount() const { return objects_.size(); }
    // The next place in the order of creation: every object takes one when it is made, and so
    // may anything made in the world's order without an object of its own.
    std::uint64_t TakeSerial() { return serials_++; }

  private:
    TaskRunner* tasks_;
    friend class SceneObject;
    struct RoutineState {
        Ref<Component> owner;
        Routine step;
        double resumeAt;
    };
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double at;
    };

    void Register(Component* component);
    void Enlist(Component* component);
    SceneObject* CopyTree(const SceneObject& original, Transform* parent,
                          std::vector<Component*>& made);
    void MarkDestroyed(SceneObject* object);
    void ReadInput();
    void DispatchMouse();
    void DispatchButtons();
    void UpdateComponents();
    void AdvanceRoutines();
    void AdvanceTimers();
    void FlushDestroyed();
    void UnlinkDestroyed();
    void UnloadScene();

    Backend* backend_;
    Registries registries_;
    DrawList drawList_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    // The components with per-frame work, in creation order like components_.
    std::vector<Component*> updaters_;
    std::vector<Component*> postRenderers_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> pendingAwakes_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Transform*> survivingParents_;
    std::vector<RoutineState> routines_;
    std::vector<DelayedDestroy> delayed_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string requestedScene_;
    bool building_ = false;
    double clock_ = 0;
    std::uint64_t serials_ = 0;
    Ref<SceneObject> mouseTarget_;
    KeyboardFocus keyboardFocus_;
    mutable Ref<Camera> mainCamera_;  // the last one found, checked again on every use
    World* previous_;
};

}  // namespace orrery
