#include "play/key_placement.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics.hpp"
#include "platform/screen.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"

namespace orrery {

namespace {

// In the dock's order: the first item on 1, the tenth on 0, the eleventh on minus.
constexpr Key kPickKeys[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4,
                             Key::Alpha5, Key::Alpha6, Key::Alpha7, Key::Alpha8,
                             Key::Alpha9, Key::Alpha0, Key::Minus};
constexpr Key kArrows[] = {Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow};

constexpr float kCrossStart = 0.4f;   // of the view's smaller half extent, right of centre
constexpr float kCrossReach = 0.95f;  // of the view's half extents
// Points on the screen, so that the cross frames a held item at every size of screen.
constexpr float kCrossGap = 18;
constexpr float kCrossArm = 20;
constexpr float kMarkWidth = 3;
constexpr float kFirstAim = 100;  // points, across the line from the view centre
constexpr float kAimHead = 14;    // points
constexpr Color kMarkColor{0.9f, 0.95f, 1, 0.9f};
// Over the interface a drop adds nothing, as a finger lifted there would.
constexpr Color kBlockedColor{1, 0.35f, 0.3f, 0.9f};

Vector2 ArrowsHeld() {
    float across = (Input::GetKey(Key::RightArrow) ? 1.0f : 0.0f) -
                   (Input::GetKey(Key::LeftArrow) ? 1.0f : 0.0f);
    float upward =
        (Input::GetKey(Key::UpArrow) ? 1.0f : 0.0f) - (Input::GetKey(Key::DownArrow) ? 1.0f : 0.0f);
    return {across, upward};
}

bool AnyPressed(const Key* keys, std::size_t count) {
    return std::any_of(keys, keys + count, [](Key key) { return Input::GetKeyDown(key); });
}

void SetMark(const Ref<Line>& line, std::vector<Vector3> points, Color color, float width) {
    if (!line) return;
    line->points = std::move(points);
    line->color = color;
    line->width = width;
}

}  // namespace

void KeyPlacement::HandleKeys(GameScript& game) {
    if (PointerTookHeldItem()) held_ = Ref<DockItem>();
    if (GameScript::camMode) {
        PutBack();
        aiming_ = false;
        HideMarks();
        return;
    }
    if (!crossSet_) {
        crossOffset_ = {kCrossStart * ViewScale(game), 0};
        crossSet_ = true;
    }
    bool used = Input::GetKeyDown(Key::Backspace) || Input::GetKeyDown(Key::C) ||
                AnyPressed(kPickKeys, std::size(kPickKeys)) ||
                AnyPressed(kArrows, std::size(kArrows));
    if (used) {
        // The keys now place; Enter drops rather than pressing the button Tab reached.
        world().keyboardFocus().Clear();
        shown_ = true;
    }
    if (Input::GetKeyDown(Key::Backspace)) {
        PutBack();
        aiming_ = false;
    }
    for (std::size_t i = 0; i < std::size(kPickKeys); ++i) {
        if (Input::GetKeyDown(kPickKeys[i])) Pick(game, i);
    }
    if (Input::GetKeyDown(Key::C)) ToggleAim();
    Steer(game);
    if (held_) held_->CarryTo(CrossOnScreen(game));
    Act(game);
    Draw(game);
}

// A finger, or on the web the mouse, that grabs the held item carries it on from there.
bool KeyPlacement::PointerTookHeldItem() const {
    DockItem* item = held_.get();
    if (!item) return false;
    if (item->touchId != -1) return true;
    Camera* camera = world().mainCamera();
    if (!Input::GetMouseButtonDown(0) || !camera) return false;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition), hit)) return false;
    return &hit.collider->gameObject() == &item->gameObject();
}

Vector3 KeyPlacement::CrossPoint(const GameScript& game) const {
    return {game.camOffset.x + crossOffset_.x, game.camOffset.y + crossOffset_.y, 0};
}

Vector2 KeyPlacement::CrossOnScreen(const GameScript& game) const {
    Camera* camera = world().mainCamera();
    if (!camera) return Vector2(0.0f);
    return Vector2(camera->WorldToScreenPoint(CrossPoint(game)));
}

void KeyPlacement::Pick(GameScript& game, std::size_t index) {
    aiming_ = false;
    if (index >= game.dockObjects.size()) return;
    DockItem* item = game.dockObjects[index].get();
    if (!item || item == held_.get() || item->touchId != -1) return;
    PutBack();
    item->PickUp();
    held_ = item;
}

void KeyPlacement::PutBack() {
    DockItem* item = held_.get();
    held_ = Ref<DockItem>();
    if (item) item->PutBack();
}

// The first aim runs across the line from the view centre, as a comet swung into orbit would.
void KeyPlacement::ToggleAim() {
    PutBack();
    aiming_ = !aiming_;
    if (!aiming_ || aimSet_) return;
    aimSet_ = true;
    float length = std::sqrt(crossOffset_.x * crossOffset_.x + crossOffset_.y * crossOffset_.y);
    aim_ = length > 0 ? Vector2(-crossOffset_.y, crossOffset_.x) * (kFirstAim / length)
                      : Vector2(0, kFirstAim);
}

// The cross stays in view, also when the screen shrinks or turns under it.
void KeyPlacement::Steer(const GameScript& game) {
    Vector2 way = ArrowsHeld();
    float seconds = Time::deltaTime;
    if (aiming_) {
        aim_ += way * (aimSpeed * seconds);
        float length = std::sqrt(aim_.x * aim_.x + aim_.y * aim_.y);
        if (length > longestAim) aim_ *= longestAim / length;
    } else {
        crossOffset_ += way * (crossSpeed * ViewScale(game) * seconds);
    }
    crossOffset_.x =
        std::clamp(crossOffset_.x, -kCrossReach * game.camBounds.x, kCrossReach * game.camBounds.x);
    crossOffset_.y =
        std::clamp(crossOffset_.y, -kCrossReach * game.camBounds.y, kCrossReach * game.camBounds.y);
}

// One press acts once: a held Enter is no new press, and what it dropped is no longer held.
void KeyPlacement::Act(GameScript& game) {
    if (!Input::GetKeyDown(Key::Return) || (!held_ && !aiming_)) return;
    Input::TakeKeyDown(Key::Return);
    Vector2 cross = CrossOnScreen(game);
    if (DockItem* item = held_.get()) {
        held_ = Ref<DockItem>();
        item->LetGo(cross);
        return;
    }
    std::optional<Swipe> swipe = AimedSwipe(game);
    aiming_ = false;
    if (swipe) game.LaunchSwipe(swipe->from, swipe->to);
}

std::optional<KeyPlacement::Swipe> KeyPlacement::AimedSwipe(const GameScript& game) const {
    if (!aiming_ || GameScript::camMode) return std::nullopt;
    Vector2 cross = CrossOnScreen(game);
    return Swipe{cross - aim_ * Screen::pixelRatio, cross};
}

void KeyPlacement::Draw(const GameScript& game) {
    if (!shown_) {
        HideMarks();
        return;
    }
    // The plane's units to a point of the screen, where the camera looks straight at it.
    float scale = 2 * game.camBounds.y * Screen::pixelRatio / static_cast<float>(Screen::height);
    float gap = kCrossGap * scale, arm = kCrossArm * scale, width = kMarkWidth * scale;
    Vector3 c = CrossPoint(game);
    Vector2 onScreen = CrossOnScreen(game);
    Color color = UI::IsPointerOverElement(onScreen) ? kBlockedColor : kMarkColor;
    const Vector3 ways[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (std::size_t i = 0; i < crossTicks.size(); ++i)
        SetMark(crossTicks[i], {c + ways[i] * gap, c + ways[i] * (gap + arm)}, color, width);
    Camera* camera = world().mainCamera();
    float length = std::sqrt(aim_.x * aim_.x + aim_.y * aim_.y);
    if (!aiming_ || !camera || length <= 0) {
        SetMark(aimShaft, {}, color, width);
        SetMark(aimHead, {}, color, width);
        return;
    }
    float depth = camera->WorldToScreenPoint(c).z;
    auto inPlane = [&](Vector2 screen) {
        return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
    };
    float ratio = Screen::pixelRatio;
    Vector2 tip = onScreen + aim_ * ratio;
    Vector2 back = aim_ * (kAimHead * ratio / length);
    Vector2 side(-back.y, back.x);
    SetMark(aimShaft, {c, inPlane(tip)}, color, width);
    SetMark(aimHead, {inPlane(tip - back + side), inPlane(tip), inPlane(tip - back - side)}, color,
            width);
}

void KeyPlacement::HideMarks() {
    for (const Ref<Line>& line : crossTicks) {
        if (line) line->points.clear();
    }
    for (const Ref<Line>& line : {aimShaft, aimHead}) {
        if (line) line->points.clear();
    }
}

float KeyPlacement::ViewScale(const GameScript& game) const {
    float scale = std::min(game.camBounds.x, game.camBounds.y);
    return scale > 0 ? scale : 1.0f;
}

}  // namespace orrery
