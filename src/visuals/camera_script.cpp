#include "visuals/camera_script.hpp"

#include <cmath>

#include "platform/input.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "simulation/platform_rules.hpp"
#include "visuals/camera_tutorial.hpp"

namespace orrery {

namespace {
constexpr float kNearest = -1;  // camera z nearest the holder
constexpr float kFarthest = -30;

// A pinch that would pass a limit stops at it.
float ClampedZoom(float z, float step) {
    if (step > 0 && z + step >= kNearest) return kNearest - z;
    if (step < 0 && z + step <= kFarthest) return kFarthest - z;
    return step;
}

// A key or wheel step that would pass a limit is refused whole, not clamped.
bool PassesZoomLimit(float z, float step) {
    return step > 0 ? z + step > kNearest : z + step < kFarthest;
}
constexpr float kPixelsPerPinch = 10;
constexpr float kPinchThreshold = 0.1f;
constexpr float kMouseOrbitPerUnit = 4;  // degrees per unit of mouse movement
constexpr float kFingerOrbitPerPixel = 0.25f;
constexpr float kOrbitThreshold = 0.1f;
constexpr float kArrowSpeed = 5;  // units per second
constexpr float kKeyZoomStep = 0.2f;
constexpr float kWheelZoomFactor = 15;

}  // namespace

void CameraScript::Awake() {
    if (SceneObject* scripts = world().Find("Scripts"))
        gameScript = scripts->GetComponent<GameState>();
}

void CameraScript::Update() {
    TrackPointers();
    if (!GameState::camMode) return;
    if (Input::touchCount() >= 2) {
        TwoFingerGesture();
    } else if (mouseIsDown && CurrentPlatform().readsMouse) {
        MouseOrbit();
    } else if (touchIsDown && Input::touchCount() > 0) {
        OneFingerOrbit();
    } else {
        // Also a first touch that was cancelled: there is no finger left to orbit with.
        startDistance = 0;
    }
    ArrowKeys();
    if (!WAndSKeys()) return;
    ScrollWheel();
}

void CameraScript::TrackPointers() {
    if (Input::touchCount() > 0) {
        TouchPhase phase = Input::GetTouch(0).phase;
        if (phase == TouchPhase::Began) touchIsDown = true;
        if (phase == TouchPhase::Ended) touchIsDown = false;
    }
    if (Input::GetMouseButtonDown(0)) mouseIsDown = true;
    if (Input::GetMouseButtonUp(0)) mouseIsDown = false;
}

void CameraScript::TwoFingerGesture() {
    const Touch& first = Input::GetTouch(0);
    const Touch& second = Input::GetTouch(1);
    float d = Distance(first.position, second.position);
    if (startDistance == 0) {
        startDistance = d;
        return;
    }
    float a = (d - startDistance) / kPixelsPerPinch;
    if (std::fabs(a) > kPinchThreshold) Pinched();
    Vector2 u0 = Normalized(first.deltaPosition), u1 = Normalized(second.deltaPosition);
    // Fingers moving the same way pan. The dot product of two unit vectors cannot exceed 1
    // but may round above it, which must not turn a pan into a zoom.
    if (u0.x * u1.x + u0.y * u1.y > 0) {
        if (holder) {
            Vector2 moved = first.deltaPosition;
            holder->transform.Translate(Vector3(-moved.x, -moved.y, 0) * Time::deltaTime);
        }
        Panned();
        return;
    }
    float z = transform().localPosition.z;
    float step = ClampedZoom(z, a * std::fabs(z) / 30);
    if (step != 0) Zoom(step);
    startDistance = d;
}

void CameraScript::MouseOrbit() {
    float mx = Input::mouseMotion.x, my = Input::mouseMotion.y;
    if (holder && mx != 0) holder->transform.Rotate({0, kMouseOrbitPerUnit * mx, 0});
    if (holder && my != 0) holder->transform.Rotate({-kMouseOrbitPerUnit * my, 0, 0});
    if (std::fabs(mx) + std::fabs(my) > kOrbitThreshold) Dragged();
}

void CameraScript::OneFingerOrbit() {
    Vector2 moved = Input::GetTouch(0).deltaPosition;
    float rx = -kFingerOrbitPerPixel * moved.y;
    float ry = kFingerOrbitPerPixel * moved.x;
    if (holder) holder->transform.Rotate({rx, ry, 0});
    if (std::fabs(rx) + std::fabs(ry) > kOrbitThreshold) Dragged();
}

void CameraScript::ArrowKeys() {
    float h = kArrowSpeed * Time::deltaTime;
    float across = Input::GetKey(Key::LeftArrow) ? -h : Input::GetKey(Key::RightArrow) ? h : 0;
    float upward = Input::GetKey(Key::UpArrow) ? h : Input::GetKey(Key::DownArrow) ? -h : 0;
    if (across != 0 || upward != 0) Panned();
    if (holder) holder->transform.Translate({across, upward, 0});
}

bool CameraScript::WAndSKeys() {
    bool w = Input::GetKey(Key::W);
    if (!w && !Input::GetKey(Key::S)) return true;
    float step = w ? kKeyZoomStep : -kKeyZoomStep;
    if (PassesZoomLimit(transform().localPosition.z, step)) return false;
    Zoom(step);
    Pinched();
    return true;
}

void CameraScript::ScrollWheel() {
    float w = Input::mouseScroll;
    if (w == 0) return;
    float step = kWheelZoomFactor * w;
    if (PassesZoomLimit(transform().localPosition.z, step)) return;
    Zoom(step);
    Pinched();
}

void CameraScript::Zoom(float step) {
    transform().Translate({0, 0, step});
}

void CameraScript::Pinched() {
    if (gameScript) PinchedCamera(*gameScript);
}

void CameraScript::Dragged() {
    if (gameScript) DraggedCamera(*gameScript);
}

void CameraScript::Panned() {
    if (gameScript) PannedCamera(*gameScript);
}

void CameraScript::Reset() {
    if (!holder || !gameScript) return;
    holder->transform.SetPosition(gameScript->camOffset);
    holder->transform.SetRotation(Identity());
    Vector3 position = transform().position();
    transform().SetPosition({position.x, position.y, -kCameraDistance});
    gameScript->SetCamBounds();
}

}  // namespace orrery
