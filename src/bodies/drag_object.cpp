#include "bodies/drag_object.hpp"

#include <algorithm>
#include <cmath>

#include "bodies/path_ahead.hpp"
#include "bodies/spawning.hpp"
#include "platform/float_functions.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

namespace {
constexpr float kGrowBackWait = 0.01f;  // seconds between grow-back steps
constexpr float kBeltRadiusPerDistance = 1.5f;
constexpr float kFirstLineAngle = 20;   // degrees from +y towards +x
constexpr float kClusterSpread = 0.5f;  // the farthest a cluster's asteroid starts from its centre

bool MouseDrives() {
    return CurrentPlatform().readsMouse;
}
Vector2 MouseOnScreen() {
    return Vector2(Input::mousePosition);
}
}  // namespace

void DragObject::Start() {
    startScale = transform().localScale.x;
    if (SceneObject* scripts = world().Find("Scripts"))
        gameScript = scripts->GetComponent<GameState>();
    SetStartPos();
    line = GetComponent<Line>();
}

void DragObject::Update() {
    if (!held_) return;
    if (type == "planet") {
        UpdateOrbitAhead();
    } else {
        UpdateLine();
    }
}

void DragObject::SetStartPos() {
    startPos = transform().localPosition;
}

void DragObject::OnTouchDown(const Touch& t) {
    touchId = t.fingerId;
    byMouse_ = false;
    Grab(t.position);
}

void DragObject::OnTouchMove(const Touch& t) {
    Follow(t.position);
}

void DragObject::OnTouchUp(const Touch& t) {
    Release(GameState::IsPointerOverUIObject(t));
    touchId = -1;
}

void DragObject::OnTouchCancel() {
    Release(true);
    touchId = -1;
}

// Grabbed at its own place on the screen, the item then sits where it is carried to.
void DragObject::PickUp() {
    byMouse_ = false;
    if (Camera* camera = world().mainCamera())
        Grab(Vector2(camera->WorldToScreenPoint(transform().position())));
}

void DragObject::CarryTo(Vector2 screen) {
    Follow(screen);
}

void DragObject::LetGo(Vector2 screen) {
    Release(UI::IsPointerOverElement(screen));
}

void DragObject::PutBack() {
    Release(true);
}

void DragObject::OnMouseDown() {
    if (!MouseDrives()) return;
    byMouse_ = true;
    Grab(MouseOnScreen());
}

void DragObject::OnMouseDrag() {
    if (MouseDrives()) Follow(MouseOnScreen());
}

void DragObject::OnMouseUp() {
    if (MouseDrives()) Release(UI::IsPointerOverElement(MouseOnScreen()));
}

// The item keeps its depth and its offset from the pointer for the whole drag.
void DragObject::Grab(Vector2 screen) {
    Camera* camera = world().mainCamera();
    if (!camera) return;
    Vector3 position = transform().position();
    screenPoint = camera->WorldToScreenPoint(position);
    offset = position - camera->ScreenToWorldPoint({screen.x, screen.y, screenPoint.z});
    held_ = true;
    if (type != "planet" && line) {
        line->points.assign(static_cast<std::size_t>(std::max(segments + 1, 0)), Vector3(0.0f));
    }
}

void DragObject::Follow(Vector2 screen) {
    Camera* camera = world().mainCamera();
    if (!camera) return;
    transform().SetPosition(camera->ScreenToWorldPoint({screen.x, screen.y, screenPoint.z}) +
                            offset);
    if (type != "planet") UpdateLine();
}

// The path a release in the next frame would give the body here, cut where it would merge
// (ringed) or escape.
void DragObject::UpdateOrbitAhead() {
    const Planet* record = GetComponent<Planet>();
    if (!line || !gameScript || !record) return;
    if (!showOrbitAhead) {
        if (ahead_.path) ahead_.path->Drop();
        return;
    }
    if (!ahead_.path) ahead_.path = std::make_shared<PathAhead>(world());
    ahead_.path->Next(*line, SeedOfRelease());
}

void DragObject::FinishOrbitAhead() {
    const Planet* record = GetComponent<Planet>();
    if (!held_ || !line || !gameScript || !record || !showOrbitAhead) return;
    if (!ahead_.path) ahead_.path = std::make_shared<PathAhead>(world());
    ahead_.path->Now(*line, SeedOfRelease());
}

PathAhead::Seed DragObject::SeedOfRelease() const {
    const GameState* game = gameScript.get();
    const Planet* record = GetComponent<Planet>();
    const Vector3 at = transform().position();
    const bool startsAtOnce = byMouse_;
    return
        [=](OrbitAheadRunner& runner) { return runner.SeedDrop(*game, at, *record, startsAtOnce); };
}

void DragObject::Release(bool overUserInterface) {
    held_ = false;
    if (ahead_.path) ahead_.path->Drop();
    if (!overUserInterface) AddObject();
    ResetObject();
}

// The belt's circle is the ring that a release here would make, about the view centre; the
// cluster's is the edge of its spread about the drop point.
void DragObject::UpdateLine() {
    if (!line || !gameScript || segments < 0) return;
    Vector3 centre = gameScript->camOffset;
    Vector3 here = transform().position();
    float dx = here.x - centre.x, dy = here.y - centre.y;
    float r = kBeltRadiusPerDistance * std::sqrt(dx * dx + dy * dy);
    if (type == "cluster") {
        Vector2 c = MapDropPoint(*gameScript, here.x, here.y);
        centre = Vector3(c.x, c.y, 0);
        r = kClusterSpread;
    } else if (type != "belt") {
        return;
    }
    line->points.resize(static_cast<std::size_t>(segments) + 1);
    float a = kFirstLineAngle;
    for (Vector3& point : line->points) {
        float radians = a * kDeg2Rad;
        point = {centre.x + r * Sin(radians), centre.y + r * Cos(radians), 0};
        a += 360.0f / static_cast<float>(segments);
    }
}

void DragObject::AddObject() {
    if (!gameScript) return;
    Vector3 p = transform().position();
    if (type == "planet") {
        if (auto* record = GetComponent<Planet>()) AddPlanet(*gameScript, p, *record);
    } else if (type == "belt") {
        AddBelt(*gameScript, p.x, p.y);
    } else if (type == "cluster") {
        AddCluster(*gameScript, p.x, p.y);
    }
}

void DragObject::ResetObject() {
    held_ = false;
    if (line) line->points.clear();
    transform().localPosition = startPos;
    transform().localScale = Vector3(smallScale);
    curStep = 0;
    if (scaleSteps <= 0) {
        // Nothing to grow through: the item is back at once.
        transform().localScale = Vector3(startScale);
        return;
    }
    scaleDelta = (startScale - smallScale) / static_cast<float>(scaleSteps);
    world().StartRoutine(*this, [this] { return ScaleUp(); });
}

std::optional<float> DragObject::ScaleUp() {
    if (curStep >= scaleSteps) return std::nullopt;
    curStep += 1;
    transform().localScale = Vector3(smallScale + scaleDelta * static_cast<float>(curStep));
    return kGrowBackWait;
}

}  // namespace orrery
