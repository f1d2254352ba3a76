#pragma once
// A dock item: dragged out of the dock and released over the play area, it asks the
// controller for a body of its kind, then jumps back to its place and grows back.
#include <memory>
#include <optional>
#include <string>

#include "bodies/path_ahead.hpp"
#include "platform/input.hpp"
#include "platform/rendering.hpp"
#include "platform/scene_object.hpp"
#include "simulation/dock.hpp"

namespace orrery {

class GameState;

class DragObject : public ComponentOf<DragObject, DockItem> {
  public:
    std::string type = "planet";
    Vector3 startPos{0.0f};
    float startScale = 1;
    float smallScale = 0.01f;
    float scaleDelta = 0;
    int scaleSteps = 10;
    int curStep = 0;
    Ref<GameState> gameScript;
    Ref<Line> line;
    int segments = 50;
    Vector3 screenPoint{0.0f};
    Vector3 offset{0.0f};

    void Start() override;
    // While held: the path ahead, the belt's ring or the cluster's spread, for a release in
    // the next frame.
    void Update() override;
    void SetStartPos() override;

    void OnTouchDown(const Touch& t) override;
    void OnTouchMove(const Touch& t) override;
    void OnTouchUp(const Touch& t) override;
    void OnTouchCancel() override;
    void PickUp() override;
    void CarryTo(Vector2 screen) override;
    void LetGo(Vector2 screen) override;
    void PutBack() override;
    // The mouse drives the items on the web build only; elsewhere touches do.
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    void UpdateLine();
    void UpdateOrbitAhead();
    // Works out the path ahead for a release in the next frame now, and shows it.
    void FinishOrbitAhead();
    bool held() const { return held_; }
    // Whether a dragged body shows the path a release would give it.
    static inline bool showOrbitAhead = true;
    static constexpr int kOrbitAheadCycles = PathAhead::kCycles;
    void AddObject();
    void ResetObject();
    // One step of the grow-back: the seconds until the next, or none when it is done.
    std::optional<float> ScaleUp();

  private:
    void Grab(Vector2 screen);
    void Follow(Vector2 screen);
    void Release(bool overUserInterface);
    PathAhead::Seed SeedOfRelease() const;

    bool held_ = false;
    // Held by the mouse's own handlers, which let go before the frame's starts.
    bool byMouse_ = false;
    OwnPathAhead ahead_;
};

}  // namespace orrery
