// Pointer gestures of placing mode: comet swipes and routing touches to the dock.
#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

namespace {

// Pixels of swipe for one unit of launch velocity: 80 pixels with the mouse give 2, and a finger
// needs 100 for the same.
constexpr float kMouseSwipeDivisor = 40;
constexpr float kTouchSwipeDivisor = 50;
constexpr std::size_t kStrokeLength = 5;

// Without a main camera there is no ray and the answer is a miss; read the hit only after a true
// result.
bool CastThrough(const GameScript& game, Vector3 screen, RaycastHit& hit) {
    Camera* camera = game.world().mainCamera();
    return camera && Physics::Raycast(camera->ScreenPointToRay(screen), hit);
}

bool HitsOrbitalPlane(const GameScript& game, const RaycastHit& hit) {
    // A hit without a body is turned away first, or it would equal the null of a plane that has no
    // body component.
    if (!game.orbitalPlane || !hit.body) return false;
    return hit.body == game.orbitalPlane->GetComponent<PhysicsBody>();
}

Vector3 ScreenPoint(const Touch& touch) {
    return Vector3(touch.position, 0);
}

// Removing one point is enough because TouchRested adds one at a time.
void KeepLast(std::vector<Vector3>& points) {
    if (points.size() > kStrokeLength) points.erase(points.begin());
}

// The stroke of a finger, or none: an empty entry and an id beyond the table have none.
std::vector<Vector3>* StrokeOf(GameScript& game, int fingerId) {
    if (fingerId < 0 || fingerId >= static_cast<int>(game.touchComets.size())) return nullptr;
    // The pointer handed out leads into touchComets, so it must not be kept across StartStroke,
    // which may resize the table and move its entries.
    std::vector<Vector3>& stroke = game.touchComets[static_cast<std::size_t>(fingerId)];
    return stroke.empty() ? nullptr : &stroke;
}

void StartStroke(GameScript& game, int fingerId, Vector3 at) {
    // Finger ids are bounded by the input layer; the bound keeps the table small regardless.
    if (fingerId < 0 || fingerId >= Input::kMaxFingers) return;
    auto index = static_cast<std::size_t>(fingerId);
    // Entries added for lower ids are empty, which StrokeOf reads as no stroke.
    if (game.touchComets.size() <= index) game.touchComets.resize(index + 1);
    game.touchComets[index] = {at};
    Log::Info(":: Started a comet");
}

// The comet starts where the ray through the release point hits a body, which need not be the
// orbital plane. Its velocity comes from distance alone, not time: from (100, 100) to (200, 50)
// with a divisor of 50 gives 2 and -1.
void LaunchFrom(GameScript& game, Vector3 release, Vector3 first, float divisor) {
    RaycastHit hit;
    if (!CastThrough(game, release, hit) || !hit.body) return;
    game.AddComet(hit.point, (release.x - first.x) / divisor, (release.y - first.y) / divisor);
}

void TouchBegan(GameScript& game, const Touch& touch) {
    RaycastHit hit;
    if (!CastThrough(game, ScreenPoint(touch), hit)) return;
    bool overUI = GameScript::IsPointerOverUIObject(touch);
    // A finger on the bare plane starts a stroke, one on a dock planet is passed to that item, and
    // any other touch is ignored.
    if (!overUI && HitsOrbitalPlane(game, hit)) {
        StartStroke(game, touch.fingerId, ScreenPoint(touch));
    } else if (overUI && hit.collider && hit.tag == "DockPlanet") {
        if (auto* item = hit.collider->gameObject().GetComponent<DockItem>()) {
            item->OnTouchDown(touch);
        }
    }
}

void TouchMoved(GameScript& game, const Touch& touch) {
    for (const Ref<DockItem>& item : game.dockObjects) {
        if (item && item->touchId == touch.fingerId) item->OnTouchMove(touch);
    }
}

void TouchEnded(GameScript& game, const Touch& touch) {
    Log::Info(":: Touch ended");
    // Items come first: a finger that holds one ends its drag and returns, so the same release
    // cannot launch a comet as well.
    for (const Ref<DockItem>& item : game.dockObjects) {
        if (item && item->touchId == touch.fingerId) {
            item->OnTouchUp(touch);
            return;
        }
    }
    std::vector<Vector3>* stroke = StrokeOf(game, touch.fingerId);
    if (!stroke) return;
    // Copied, because the stroke is emptied before the launch. Emptying it ahead of the UI test
    // means that a release over the UI leaves no stroke behind.
    Vector3 first = stroke->front();
    stroke->clear();
    if (GameScript::IsPointerOverUIObject(touch)) return;
    Log::Info(":: Start Ray");
    LaunchFrom(game, ScreenPoint(touch), first, kTouchSwipeDivisor);
}

// A touch the system took away (a notification, a palm) is no release: the item it held goes
// back as after a drop over the dock, and its stroke launches nothing, now or later.
void TouchCancelled(GameScript& game, const Touch& touch) {
    for (const Ref<DockItem>& item : game.dockObjects) {
        if (item && item->touchId == touch.fingerId) {
            item->OnTouchCancel();
            return;
        }
    }
    if (std::vector<Vector3>* stroke = StrokeOf(game, touch.fingerId)) stroke->clear();
}

// Points are added only while the finger rests, so a swipe without a pause is measured from where
// it went down. The fifth rest pushes that first point out, and from then on the start follows the
// finger.
void TouchRested(GameScript& game, const Touch& touch) {
    std::vector<Vector3>* stroke = StrokeOf(game, touch.fingerId);
    if (!stroke) return;
    stroke->push_back(ScreenPoint(touch));
    KeepLast(*stroke);
}

}  // namespace

void GameScript::HandleMouseComet() {
    Vector3 mouse = Input::mousePosition;
    if (Input::GetMouseButtonDown(0) && !UI::IsPointerOverElement(mouse)) {
        RaycastHit hit;
        if (CastThrough(*this, mouse, hit) && HitsOrbitalPlane(*this, hit)) {
            // The press point goes in here; Update adds the later ones from the next frame on,
            // while cometStarted is set.
            cometLocs.push_back(mouse);
            cometStarted = true;
        }
    }
    if (Input::GetMouseButtonUp(0) && cometStarted && !cometLocs.empty()) {
        cometStarted = false;
        LaunchFrom(*this, mouse, cometLocs.front(), kMouseSwipeDivisor);
        // Emptied only after the launch has read the front, so that the next swipe starts from its
        // own press.
        cometLocs.clear();
    }
}

void GameScript::LaunchSwipe(Vector2 from, Vector2 to) {
    // Each branch follows its pointer's own release: HandleMouseComet launches even over the UI,
    // while TouchEnded does not.
    if (CurrentPlatform().readsMouse) {
        LaunchFrom(*this, Vector3(to, 0), Vector3(from, 0), kMouseSwipeDivisor);
    } else if (!UI::IsPointerOverElement(to)) {
        LaunchFrom(*this, Vector3(to, 0), Vector3(from, 0), kTouchSwipeDivisor);
    }
}

void GameScript::HandleTouches() {
    // Handlers never add or remove touches, but the count is read again for every touch.
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        // Each finger is handled by its own id, so one can drag a dock item while another draws a
        // stroke.
        switch (touch.phase) {
            case TouchPhase::Began:
                TouchBegan(*this, touch);
                break;
            case TouchPhase::Moved:
                TouchMoved(*this, touch);
                break;
            case TouchPhase::Ended:
                TouchEnded(*this, touch);
                break;
            case TouchPhase::Stationary:
                TouchRested(*this, touch);
                break;
            case TouchPhase::Canceled:
                TouchCancelled(*this, touch);
                break;
        }
    }
}

}  // namespace orrery
