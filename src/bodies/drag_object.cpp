#include "bodies/drag_object.hpp"

#include <algorithm>
#include <cmath>

#include "bodies/orbit_preview.hpp"
#include "bodies/spawning.hpp"
#include "platform/float_functions.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

namespace {
constexpr float kGrowBackWait = 0.01f;  // seconds between grow-back steps
constexpr float kBeltRadiusPerDistance = 1.5f;
constexpr float kFirstLineAngle = 20;  // degrees from +y towards +x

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
    if (type == "belt" || type == "planet") line = GetComponent<Line>();
}

void DragObject::SetStartPos() {
    startPos = transform().localPosition;
}

void DragObject::OnTouchDown(const Touch& t) {
    touchId = t.fingerId;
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
    if (MouseDrives()) Grab(MouseOnScreen());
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
    if (type == "belt" && line) {
        line->points.assign(static_cast<std::size_t>(std::max(segments + 1, 0)), Vector3(0.0f));
    }
}

void DragObject::Follow(Vector2 screen) {
    Camera* camera = world().mainCamera();
    if (!camera) return;
    transform().SetPosition(camera->ScreenToWorldPoint({screen.x, screen.y, screenPoint.z}) +
                            offset);
    if (type == "belt") UpdateLine();
    if (type == "planet") UpdateOrbitAhead();
}

// The path a release here would take, cut where the body would merge (ringed) or escape.
void DragObject::UpdateOrbitAhead() {
    const Planet* record = GetComponent<Planet>();
    if (!line || !gameScript || !record || !showOrbitAhead) return;
    OrbitAhead ahead =
        PreviewOrbit(*gameScript, transform().position(), *record, kOrbitAheadCycles);
    line->points = std::move(ahead.points);
    if (!ahead.merges || line->points.empty()) return;
    const Vector3 end = line->points.back();
    for (int k = 0; k <= kMergeRingSegments; ++k) {
        float radians = 360.0f * kDeg2Rad * static_cast<float>(k) / kMergeRingSegments;
        line->points.push_back(
            end + Vector3(kMergeRingRadius * Sin(radians), kMergeRingRadius * Cos(radians), 0));
    }
}

void DragObject::Release(bool overUserInterface) {
    if (!overUserInterface) AddObject();
    ResetObject();
}

// The circle is the ring that a release here would make.
void DragObject::UpdateLine() {
    if (!line || !gameScript || segments < 0) return;
    Vector3 centre = gameScript->camOffset;
    Vector3 here = transform().position();
    float dx = here.x - centre.x, dy = here.y - centre.y;
    float r = kBeltRadiusPerDistance * std::sqrt(dx * dx + dy * dy);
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
