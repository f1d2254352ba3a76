// Camera mode: a tap on a planet, star or black hole makes it the focus body that the camera holder
// follows. A tap is a press that comes up again near where it went down; anything longer is
// the camera's orbit, pan or zoom.
#include <algorithm>
#include <cmath>

#include "platform/screen.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"

namespace orrery {

namespace {

constexpr float kTapSlop = 10;  // pixels a tap may stray
constexpr float kTapReachPoints = 22;

bool Strayed(Vector2 from, Vector2 to) {
    return Distance(Vector3(from, 0), Vector3(to, 0)) > kTapSlop;
}

}  // namespace

std::optional<Vector2> GameScript::TakeTouchTap() {
    // A second finger makes the gesture a pinch or a pan.
    if (Input::touchCount() != 1) {
        if (Input::touchCount() > 1) pendingTap.fingerId = -1;
        return std::nullopt;
    }
    const Touch& touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        pendingTap.fingerId = IsPointerOverUIObject(touch) ? -1 : touch.fingerId;
        pendingTap.touchStart = touch.position;
        return std::nullopt;
    }
    if (touch.fingerId != pendingTap.fingerId) return std::nullopt;
    if (Strayed(pendingTap.touchStart, touch.position) || touch.phase == TouchPhase::Canceled) {
        pendingTap.fingerId = -1;
        return std::nullopt;
    }
    if (touch.phase != TouchPhase::Ended) return std::nullopt;
    pendingTap.fingerId = -1;
    if (IsPointerOverUIObject(touch)) return std::nullopt;
    return touch.position;
}

std::optional<Vector2> GameScript::TakeMouseTap() {
    Vector2 mouse(Input::mousePosition);
    if (Input::GetMouseButtonDown(0)) {
        pendingTap.mouseHeld = !UI::IsPointerOverElement(mouse);
        pendingTap.mouseStart = mouse;
    }
    if (!pendingTap.mouseHeld) return std::nullopt;
    if (Strayed(pendingTap.mouseStart, mouse)) {
        pendingTap.mouseHeld = false;
        return std::nullopt;
    }
    if (!Input::GetMouseButtonUp(0)) return std::nullopt;
    pendingTap.mouseHeld = false;
    if (UI::IsPointerOverElement(mouse)) return std::nullopt;
    return mouse;
}

void GameScript::HandleFocusTaps() {
    std::optional<Vector2> tap = TakeTouchTap();
    std::optional<Vector2> click = TakeMouseTap();
    if (!tap) tap = click;
    if (!tap) return;
    if (Planet* body = BodyAt(*tap)) focus = &body->gameObject();
}

// A finger covers more than a small body's disc: every disc takes taps at least this many
// points from its centre, and where the reaches overlap the nearest centre wins.
Planet* GameScript::BodyAt(Vector2 screenPosition) const {
    Camera* camera = world().mainCamera();
    if (!camera) return nullptr;
    const float reach = kTapReachPoints * Screen::pixelRatio;
    Planet* nearest = nullptr;
    float best = 0;
    for (Planet* body : planets) {
        if (!body) continue;
        Vector3 centre = camera->WorldToScreenPoint(body->transform().position());
        if (!(centre.z > 0)) continue;  // behind the camera
        float disc = body->radius / 10 * camera->PixelsPerUnitAt(centre.z);
        float miss = Distance(Vector2(centre), screenPosition);
        if (miss > std::max(disc, reach)) continue;
        if (!nearest || miss < best) {
            nearest = body;
            best = miss;
        }
    }
    return nearest;
}

}  // namespace orrery
