/*
 * Switches the predicted paths on and off and keeps two of them up to date. One class-wide flag,
 * DragObject::showOrbitAhead, is read from the stored choice at start, flipped by a key or a named
 * control, and consulted by both path components. Each Update decides whether there is a path to
 * show, clears its line if not, and otherwise hands a seeding function to a PathAhead made on
 * first need. FinishPath seeds the same way but goes through Now instead of Next.
 */
#include "play/orbit_ahead_switch.hpp"

#include <algorithm>

#include "bodies/drag_object.hpp"
#include "frontend/orbit_ahead_file.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "play/key_placement.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

// The stored choice is read before the label is written, so that the caption matches it from the
// start.
void OrbitAheadSwitch::Start() {
    DragObject::showOrbitAhead = ReadOrbitAheadShown();
    ShowLabel();
}

void OrbitAheadSwitch::Update() {
    if (Input::GetKeyDown(key)) Toggle();
}

bool OrbitAheadSwitch::CallControl(std::string_view action) {
    if (action != "ToggleOrbitAhead") return false;
    Toggle();
    return true;
}

void OrbitAheadSwitch::Toggle() {
    DragObject::showOrbitAhead = !DragObject::showOrbitAhead;
    WriteOrbitAheadShown(DragObject::showOrbitAhead);
    ShowLabel();
    if (DragObject::showOrbitAhead) return;
    // Turning off clears the planets' lines here; the followed and the swiped path find the flag
    // off in their own Update and clear themselves through Shows.
    for (DragObject* item : world().FindAll<DragObject>()) {
        if (item->type == "planet" && item->line) item->line->points.clear();
    }
}

void OrbitAheadSwitch::ShowLabel() {
    if (label) label->text = DragObject::showOrbitAhead ? "Orbit: On" : "Orbit: Off";
}

namespace {

// Whether the path still shows; if not, forgets it.
bool Shows(OwnPathAhead& ahead, Line& line, bool wanted) {
    if (wanted) return true;
    // There is no path until RunAhead first makes one, and this branch repeats each frame while
    // nothing is wanted.
    if (ahead.path) ahead.path->Drop();
    line.points.clear();
    return false;
}

void RunAhead(OwnPathAhead& ahead, Line& line, World& world, const PathAhead::Seed& seed) {
    if (!ahead.path) ahead.path = std::make_shared<PathAhead>(world);
    ahead.path->Next(line, seed);
}

}  // namespace

// The planet or star Cam Mode follows, while the path ahead is shown; the reference body has
// none.
const Planet* FollowedPathAhead::Followed() const {
    auto* game = GetComponent<GameState>();
    const Planet* followed = game && game->focus ? game->focus->GetComponent<Planet>() : nullptr;
    if (!followed || !GameState::camMode || !DragObject::showOrbitAhead) return nullptr;
    // Having a Planet is not enough; it must stand in the list behind the reference body. With
    // three planets, places 1 and 2 pass, while place 0 or a planet no longer listed gives null.
    auto at = std::find(game->planets.begin(), game->planets.end(), followed);
    return at == game->planets.end() || at == game->planets.begin() ? nullptr : followed;
}

void FollowedPathAhead::Update() {
    if (!line) return;
    const Planet* followed = Followed();
    if (!Shows(ahead_, *line, followed != nullptr)) return;
    const GameState* game = GetComponent<GameState>();
    // The seed holds plain pointers, so it must not be called once the game or the followed body
    // is gone.
    RunAhead(ahead_, *line, world(), [game, followed](OrbitAheadRunner& runner) {
        return runner.SeedFollowed(*game, *followed);
    });
}

// With nothing to follow this returns without touching the line; clearing it is left to Update.
void FollowedPathAhead::FinishPath() {
    const Planet* followed = line ? Followed() : nullptr;
    if (!followed) return;
    const GameState* game = GetComponent<GameState>();
    if (!ahead_.path) ahead_.path = std::make_shared<PathAhead>(world());
    ahead_.path->Now(*line, [game, followed](OrbitAheadRunner& runner) {
        return runner.SeedFollowed(*game, *followed);
    });
}

void FollowedPathAhead::OnDestroy() {
    if (ahead_.path) ahead_.path->Drop();
}

namespace {

// Swipe length in pixels over the divisor gives the speed: 200 pixels across make vx 5 with the
// mouse and 4 by touch.
constexpr float kMouseSwipeDivisor = 40;
constexpr float kTouchSwipeDivisor = 50;
constexpr std::size_t kStrokeLength = 5;

// Where a release at `screen` would launch a comet from `first`, as the gestures launch it.
struct Launch {
    Vector3 at;
    float vx, vy;
};

// The end of the swipe gives the place, through a ray that must hit something with a body, and its
// distance from `first` gives the velocity. No camera or no such hit means no launch.
std::optional<Launch> LaunchAt(const World& world, Vector3 screen, Vector3 first, float divisor) {
    Camera* camera = world.mainCamera();
    RaycastHit hit;
    if (!camera || !Physics::Raycast(camera->ScreenPointToRay(screen), hit) || !hit.body)
        return std::nullopt;
    return Launch{hit.point, (screen.x - first.x) / divisor, (screen.y - first.y) / divisor};
}

// The comet the keys aim, launched as a swipe of this build's pointer would launch it.
std::optional<Launch> AimedByKeys(const GameScript& game) {
    const auto* keys = game.GetComponent<KeyPlacement>();
    std::optional<KeyPlacement::Swipe> swipe = keys ? keys->AimedSwipe(game) : std::nullopt;
    if (!swipe) return std::nullopt;
    // The swipe is already in pixels: an aim of 100 points at a pixel ratio of 2 starts 200 pixels
    // from the cross.
    Vector3 from(swipe->from, 0), to(swipe->to, 0);
    if (!CurrentPlatform().readsTouches())
        return LaunchAt(game.world(), to, from, kMouseSwipeDivisor);
    if (UI::IsPointerOverElement(swipe->to)) return std::nullopt;
    return LaunchAt(game.world(), to, from, kTouchSwipeDivisor);
}

// The first swipe under way: the keys' aim, a finger's stroke, or on the web build the mouse's.
std::optional<Launch> SwipeUnderWay(const GameScript& game) {
    if (GameState::camMode) return std::nullopt;
    if (std::optional<Launch> aimed = AimedByKeys(game)) return aimed;
    if (!CurrentPlatform().readsTouches()) {
        if (!game.cometStarted || game.cometLocs.empty() || !Input::GetMouseButton(0))
            return std::nullopt;
        // A release samples the pointer before it launches.
        std::vector<Vector3> locs = game.cometLocs;
        // Works on a copy, so that looking ahead leaves the stroke itself as it was. With five
        // samples stored, the pointer makes six, the oldest goes, and the speed is measured from
        // the second.
        locs.push_back(Input::mousePosition);
        if (locs.size() > kStrokeLength) locs.erase(locs.begin());
        return LaunchAt(game.world(), Input::mousePosition, locs.front(), kMouseSwipeDivisor);
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        // The finger's id is the index into touchComets, so one outside its range has no stroke to
        // read.
        if (touch.fingerId < 0 || touch.fingerId >= static_cast<int>(game.touchComets.size()))
            continue;
        const std::vector<Vector3>& stroke =
            game.touchComets[static_cast<std::size_t>(touch.fingerId)];
        if (stroke.empty() || GameState::IsPointerOverUIObject(touch)) continue;
        // Fingers without a stroke or over the interface are passed over, but the first that
        // qualifies decides: if its ray hits nothing suitable, later fingers are not tried.
        return LaunchAt(game.world(), Vector3(touch.position, 0), stroke.front(),
                        kTouchSwipeDivisor);
    }
    return std::nullopt;
}

}  // namespace

void SwipePathAhead::Update() {
    if (!line) return;
    auto* game = GetComponent<GameScript>();
    std::optional<Launch> launch;
    if (game && DragObject::showOrbitAhead) launch = SwipeUnderWay(*game);
    if (!Shows(ahead_, *line, launch.has_value())) return;
    // The launch is captured by value, so the seed keeps its own copy after this frame's local is
    // gone. It is known to be set, since Shows returned false otherwise.
    RunAhead(ahead_, *line, world(), [game, launch](OrbitAheadRunner& runner) {
        return runner.SeedComet(*game, launch->at, launch->vx, launch->vy);
    });
}

void SwipePathAhead::FinishPath() {
    auto* game = GetComponent<GameScript>();
    std::optional<Launch> launch;
    if (line && game && DragObject::showOrbitAhead) launch = SwipeUnderWay(*game);
    if (!launch) return;
    if (!ahead_.path) ahead_.path = std::make_shared<PathAhead>(world());
    ahead_.path->Now(*line, [game, launch](OrbitAheadRunner& runner) {
        return runner.SeedComet(*game, launch->at, launch->vx, launch->vy);
    });
}

// The path is held by a shared pointer, so letting go of this one need not end it; Drop is called
// outright.
void SwipePathAhead::OnDestroy() {
    if (ahead_.path) ahead_.path->Drop();
}

}  // namespace orrery
