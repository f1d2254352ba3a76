#include "platform/world.hpp"

#include <algorithm>

#include "platform/backend.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/rendering.hpp"
#include "platform/task_runner.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"

namespace orrery {

namespace {
World* current = nullptr;
}

World::World(Backend& backend) : World(backend, Tasks()) {}

World::World(Backend& backend, TaskRunner& tasks)
    : tasks_(&tasks), backend_(&backend), previous_(current) {
    current = this;
    Time::Reset();
    Input::Reset();
}

World::~World() {
    for (auto& object : objects_)
        MarkDestroyed(object.get());
    FlushDestroyed();
    current = previous_;
}

World& World::Current() {
    return *current;
}

World* World::TryCurrent() {
    return current;
}

bool World::IsLive(const Component& component) {
    const SceneObject& object = component.gameObject();
    return component.enabled && component.started_ && !component.destroyPending_ &&
           !object.destroyPending_ && object.activeInHierarchy();
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* object = objects_.back().get();
    if (parent) {
        object->transform.SetParent(parent, false);
        object->template_ = parent->gameObject().template_;
    }
    return object;
}

SceneObject* World::CreateTemplate(std::string name, Transform* parent) {
    SceneObject* object = CreateObject(std::move(name), parent);
    object->template_ = true;
    return object;
}

void World::Enlist(Component* component) {
    components_.push_back(component);
    unsigned hooks = component->FrameHooks();
    if (hooks & Component::kUpdate) updaters_.push_back(component);
    if (hooks & Component::kPostRender) postRenderers_.push_back(component);
}

void World::Register(Component* component) {
    Enlist(component);
    registries_.Add(component);
    pendingStarts_.emplace_back(component);
    if (building_) {
        pendingAwakes_.emplace_back(component);
    } else {
        component->Awake();
    }
}

SceneObject* World::CopyTree(const SceneObject& original, Transform* parent,
                             std::vector<Component*>& made) {
    objects_.push_back(std::make_unique<SceneObject>(*this, original.name));
    SceneObject* copy = objects_.back().get();
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->active_ = original.active_;
    if (parent) copy->transform.SetParent(parent, false);
    copy->transform.localPosition = original.transform.localPosition;
    copy->transform.localRotation = original.transform.localRotation;
    copy->transform.localScale = original.transform.localScale;
    for (const auto& component : original.components_) {
        if (component->destroyPending_) continue;
        std::unique_ptr<Component> clone = component->Clone();
        clone->owner_ = copy;
        clone->started_ = false;
        made.push_back(clone.get());
        copy->components_.push_back(std::move(clone));
    }
    for (Transform* child : original.transform.children()) {
        CopyTree(child->gameObject(), &copy->transform, made);
    }
    return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    std::vector<Component*> made;
    SceneObject* copy = CopyTree(original, parent, made);
    // Every component of the copy exists before the first of them wakes.
    for (Component* component : made) {
        Enlist(component);
        registries_.Add(component);
        pendingStarts_.emplace_back(component);
    }
    for (Component* component : made) {
        if (building_) {
            pendingAwakes_.emplace_back(component);
        } else {
            component->Awake();
        }
    }
    return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    SceneObject* copy = Instantiate(original, parent);
    copy->transform.SetPosition(position);
    copy->transform.SetRotation(rotation);
    return copy;
}

void World::MarkDestroyed(SceneObject* object) {
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.push_back(object);
    for (Transform* child : object->transform.children())
        MarkDestroyed(&child->gameObject());
}

void World::Destroy(SceneObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        delayed_.push_back({object, clock_ + delay});
        return;
    }
    MarkDestroyed(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    componentDestroyQueue_.push_back(component);
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->name == name && !object->template_ && !object->destroyPending_ &&
            object->activeInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<SceneObject*> World::Objects() const {
    std::vector<SceneObject*> live;
    for (const auto& object : objects_) {
        if (!object->template_ && !object->destroyPending_) live.push_back(object.get());
    }
    return live;
}

void World::DontDestroyOnLoad(SceneObject* object) {
    SceneObject* root = object;
    while (root->transform.parent())
        root = &root->transform.parent()->gameObject();
    root->persistent_ = true;
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("no scene named \"" + std::string(name) + "\"");
        return;
    }
    requestedScene_ = std::string(name);
}

void World::UnloadScene() {
    for (auto& object : objects_) {
        SceneObject* root = object.get();
        while (root->transform.parent())
            root = &root->transform.parent()->gameObject();
        if (!root->persistent_) MarkDestroyed(object.get());
    }
    FlushDestroyed();
}

void World::LoadSceneNow(std::string_view name) {
    auto found = scenes_.find(name);
    if (found == scenes_.end()) {
        Log::Error("no scene named \"" + std::string(name) + "\"");
        return;
    }
    UnloadScene();
    activeScene_ = found->first;
    building_ = true;
    found->second(*this);
    building_ = false;
    std::vector<Ref<Component>> awakes;
    awakes.swap(pendingAwakes_);
    for (auto& component : awakes) {
        if (component) component->Awake();
    }
}

void World::StartRoutine(Component& owner, Routine routine) {
    std::optional<float> wait = routine();
    if (wait) routines_.push_back({&owner, std::move(routine), clock_ + *wait});
}

void World::RunPendingStarts() {
    // Starts may create more components; those start in this pass too.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* component = pendingStarts_[i].get();
        if (!component || component->started_ || component->destroyPending_) continue;
        if (!component->enabled || !component->gameObject().activeInHierarchy()) continue;
        component->started_ = true;
        component->Start();
    }
    std::erase_if(pendingStarts_, [](const Ref<Component>& ref) {
        Component* component = ref.get();
        return !component || component->started_;
    });
}

void World::ReadInput() {
    Input::BeginFrame();
    backend_->PollInput();
    DispatchButtons();
    DispatchMouse();
    keyboardFocus_.HandleKeys(*this);
}

// Buttons act on the pointer going down. A press that a backend reports both as a touch and
// as a mouse press presses a button once.
void World::DispatchButtons() {
    std::vector<Vector2> presses;
    if (Input::GetMouseButtonDown(0)) presses.emplace_back(Input::mousePosition);
    for (const Touch& touch : Input::touches) {
        if (touch.phase == TouchPhase::Began) presses.push_back(touch.position);
    }
    // The focus ring is for keys; a pointer that presses takes it away.
    if (!presses.empty()) keyboardFocus_.Clear();
    std::vector<Ref<Button>> pressed;
    for (Vector2 at : presses) {
        Button* button = UI::ButtonAt(at);
        if (!button || std::find(pressed.begin(), pressed.end(), button) != pressed.end()) continue;
        pressed.emplace_back(button);
        if (button->onClick) button->onClick();
    }
}

// Pointer hooks on colliders: a press goes to the collider under the mouse, drags and the
// release go to the object that took the press.
void World::DispatchMouse() {
    auto notify = [](SceneObject* target, void (Component::*hook)()) {
        if (!target) return;
        for (const auto& component : target->components()) {
            if (component->enabled && !component->destroyPending_) ((*component).*hook)();
        }
    };
    if (Input::GetMouseButtonDown(0)) {
        mouseTarget_ = Ref<SceneObject>();
        if (Camera* camera = mainCamera()) {
            RaycastHit hit;
            if (Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition), hit)) {
                mouseTarget_ = &hit.collider->gameObject();
                notify(mouseTarget_.get(), &Component::OnMouseDown);
            }
        }
    } else if (Input::GetMouseButton(0)) {
        notify(mouseTarget_.get(), &Component::OnMouseDrag);
    }
    if (Input::GetMouseButtonUp(0)) {
        notify(mouseTarget_.get(), &Component::OnMouseUp);
        mouseTarget_ = Ref<SceneObject>();
    }
}

void World::UpdateComponents() {
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        Component* component = updaters_[i];
        if (!component->started_ || !component->enabled || component->destroyPending_) continue;
        if (!component->gameObject().activeInHierarchy()) continue;
        component->Update();
    }
}

void World::AdvanceRoutines() {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& routine = routines_[i];
        if (!routine.owner || routine.resumeAt > clock_) continue;
        Routine step = routine.step;  // the step may start routines and move this vector
        std::optional<float> wait = step();
        if (wait) {
            routines_[i].resumeAt = clock_ + *wait;
        } else {
            routines_[i].owner = Ref<Component>();
        }
    }
    std::erase_if(routines_, [](const RoutineState& r) { return !r.owner; });
}

void World::AdvanceTimers() {
    for (DelayedDestroy& entry : delayed_) {
        if (entry.at <= clock_ && entry.object) {
            MarkDestroyed(entry.object.get());
            entry.object = Ref<SceneObject>();
        }
    }
    std::erase_if(delayed_, [](const DelayedDestroy& entry) { return !entry.object; });
}

void World::FlushDestroyed() {
    // OnDestroy hooks may destroy more; run them until nothing new is queued.
    std::size_t objectsDone = 0, componentsDone = 0;
    while (objectsDone < destroyQueue_.size() || componentsDone < componentDestroyQueue_.size()) {
        for (; objectsDone < destroyQueue_.size(); ++objectsDone) {
            SceneObject* object = destroyQueue_[objectsDone];
            for (const auto& component : object->components_) {
                component->destroyPending_ = true;
                if (!object->template_) component->OnDestroy();
            }
        }
        for (; componentsDone < componentDestroyQueue_.size(); ++componentsDone) {
            componentDestroyQueue_[componentsDone]->OnDestroy();
        }
    }
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    for (auto* list : {&components_, &updaters_, &postRenderers_})
        std::erase_if(*list, [](Component* c) { return c->destroyPending_; });
    registries_.RemoveIf([](const Component* c) { return c->destroyPending_; });
    for (Component* component : componentDestroyQueue_) {
        auto& owned = component->owner_->components_;
        std::erase_if(owned, [component](const auto& c) { return c.get() == component; });
    }
    componentDestroyQueue_.clear();
    UnlinkDestroyed();
    destroyQueue_.clear();
    std::erase_if(objects_, [](const auto& object) { return object->destroyPending_; });
}

// Each surviving parent drops its destroyed children in one sweep, so a frame that destroys
// many siblings, or a whole scene, costs time linear in the objects and not in their square.
void World::UnlinkDestroyed() {
    std::vector<Transform*>& survivors = survivingParents_;
    survivors.clear();
    for (SceneObject* object : destroyQueue_) {
        Transform* parent = object->transform.parent_;
        if (parent && !parent->gameObject().destroyPending_) survivors.push_back(parent);
    }
    std::sort(survivors.begin(), survivors.end());
    survivors.erase(std::unique(survivors.begin(), survivors.end()), survivors.end());
    for (Transform* parent : survivors) {
        std::erase_if(parent->children_,
                      [](Transform* child) { return child->gameObject().destroyPending_; });
    }
    for (SceneObject* object : destroyQueue_) {
        object->transform.parent_ = nullptr;
        object->transform.children_.clear();
    }
}

namespace {
bool IsMainCamera(const Camera& camera) {
    const SceneObject& object = camera.gameObject();
    return camera.enabled && !object.IsDestroyPending() && object.tag == "MainCamera" &&
           object.activeInHierarchy();
}
}  // namespace

Camera* World::mainCamera() const {
    if (Camera* cached = mainCamera_.get(); cached && IsMainCamera(*cached)) return cached;
    mainCamera_ = Ref<Camera>();
    for (Camera* camera : registries_.cameras) {
        if (IsMainCamera(*camera)) {
            mainCamera_ = camera;
            return camera;
        }
    }
    return nullptr;
}

void World::Frame() {
    float duration = backend_->NextFrameDuration();
    clock_ += duration;
    Time::deltaTime = Time::unscaledDeltaTime = duration;
    Time::time = static_cast<float>(clock_);
    ++Time::frameCount;

    ReadInput();
    RunPendingStarts();
    UpdateComponents();
    AdvanceRoutines();
    AdvanceTimers();
    if (backend_->DrawsFrames()) {
        BuildDrawList(*this, drawList_);
        backend_->Render(drawList_, *tasks_);
    }
    for (std::size_t i = 0; i < postRenderers_.size(); ++i) {
        Component* component = postRenderers_[i];
        if (component->started_ && component->enabled && !component->destroyPending_) {
            component->OnPostRender();
        }
    }
    FlushDestroyed();
    if (!requestedScene_.empty()) {
        std::string scene;
        scene.swap(requestedScene_);
        LoadSceneNow(scene);
    }
}

void World::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

}  // namespace orrery
