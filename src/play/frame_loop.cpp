/*
 * Runs the play scene frame by frame. Awake and Start note the screen size, add the sun's body to
 * the planets and hide the panels; Update then takes input, runs the simulation, and brings the
 * labels, camera, layout and news up to date, in that order. A camera move is spread over frames
 * through initCamPos, camDelta and curCamStep, which FollowReferenceBody sets and uses up.
 */
#include <cmath>
#include <limits>

#include "platform/application.hpp"
#include "platform/float_functions.hpp"
#include "platform/log.hpp"
#include "platform/screen.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "play/key_placement.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

namespace {
void SetText(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}
bool WarnsOfIdleReturn() {
    return CurrentPlatform().warnsOfIdleReturn && !Application::isEditor;
}
}  // namespace

void GameScript::Awake() {
    resolution = Vector3(static_cast<float>(Screen::width), static_cast<float>(Screen::height), 0);
    asteroids.TakeSerialsFrom(world());
}

void GameScript::Start() {
    touchSupported = Input::touchSupported;
    // A step count equal to camSteps means that no camera move is under way.
    curCamStep = camSteps;
    camMode = false;
    if (WarnsOfIdleReturn()) {
        // The object may be absent; loadScript is then not set here, and ShowIdleWarning tests it
        // before use.
        if (SceneObject* persistent = world().Find("Persistent")) {
            loadScript = persistent->GetComponent<IdleCountdown>();
        }
    }
    SetCamBounds();
    if (Camera* camera = world().mainCamera()) {
        Log::Info(ToString(camera->orthographicSize * static_cast<float>(Screen::width) /
                           static_cast<float>(Screen::height)));
    }
    magicNumber = std::sqrt(magicNumber2);
    if (sun) {
        if (Planet* reference = sun->GetComponent<Planet>()) planets.push_back(reference);
    }
    numPlanets = static_cast<int>(planets.size());
    SetShown(swipe, false);
    SetShown(cameraMode, false);
    SetShown(dragCamera, false);
    SetShown(pan, false);
    bool tutorialsClosed = !CurrentPlatform().repeatsTutorials;
    if (placeTutorialDone && tutorialsClosed) SetShown(drag, false);
    if (camTutorialDone && tutorialsClosed) SetShown(pinch, false);
}

void GameScript::OnDestroy() {
    planets.clear();
    asteroids.clear();
    comets.clear();
    // The asteroids' swarm shows the list, so it goes with it.
    if (ImpostorSwarm* swarm = roidSwarm.get()) world().Destroy(&swarm->gameObject());
}

void GameScript::Update() {
    if (Input::GetKeyDown(Key::Escape)) ResetFamilies();
    // The trail holds at most five positions, the newest from this frame, so its front lies up to
    // four frames back. HandleMouseComet measures the swipe from that front, which is why the
    // trail is extended before it runs.
    if (cometStarted) {
        cometLocs.push_back(Input::mousePosition);
        if (cometLocs.size() > 5) cometLocs.erase(cometLocs.begin());
    }
    if (!camMode) {
        // Dropped on every frame outside camera mode, so a press begun while placing cannot end as
        // a focus tap after the mode changes.
        pendingTap = PendingTap();
        if (CurrentPlatform().readsTouches()) {
            HandleTouches();
        } else {
            HandleMouseComet();
        }
    } else {
        HandleFocusTaps();
    }
    if (auto* keys = GetComponent<KeyPlacement>()) keys->HandleKeys(*this);
    // Runs after the input, and before the labels and the camera, which read the counts and
    // positions it leaves.
    RunGame();
    RefreshDisplay();
    FollowReferenceBody();
    ReactToScreenSize();
    if (WarnsOfIdleReturn()) ShowIdleWarning();
    curIntTime = curIntTime + Time::deltaTime;
    TellNews();
}

namespace {
// The rate a frame of this duration gives, truncated; a frame too short for an int to count
// shows the largest int rather than a conversion the language leaves undefined.
int FramesPerSecond(float frameDuration) {
    float rate = 1.0f / frameDuration;
    // This is 2 to the 31st, which a float holds exactly; the largest int itself would be rounded
    // up to it.
    constexpr float kBeyondInt = 2147483648.0f;
    // Written as a negation so that a NaN is caught too. A duration of 0 gives infinity and ends
    // here, while 0.016 gives about 62.5 and is shown as 62.
    if (!(rate < kBeyondInt)) return std::numeric_limits<int>::max();
    if (!(rate > -kBeyondInt)) return std::numeric_limits<int>::min();
    return static_cast<int>(rate);
}
}  // namespace

void GameScript::RefreshDisplay() {
    avgFrameRate = FramesPerSecond(Time::unscaledDeltaTime);
    SetText(fpsCount, std::to_string(avgFrameRate) + " FPS");
    SetText(deltaText, "Delta: " + ToString(deltaT));
    SetText(objCount, std::to_string(numPlanets + numRoids + numComets) + " Objects");
}

void GameScript::FollowReferenceBody() {
    if (planets.empty() || !camHolder) return;
    Transform& holder = camHolder->transform;
    Vector3 p = planets[0]->transform().position();
    if (!camMode) {
        // The holder stays put until the body leaves the box of camBounds around camOffset. The
        // box is then centred on the body, so the next move waits until it has strayed that far
        // again.
        float offX = p.x - camOffset.x;
        float offY = p.y - camOffset.y;
        if (offX > camBounds.x || offX < -camBounds.x || offY > camBounds.y ||
            offY < -camBounds.y) {
            Vector3 target(p.x, p.y, 0);
            camDelta = (target - holder.position()) / static_cast<float>(camSteps);
            // Starting from where the holder stands now keeps it from jumping when a new move
            // begins before the last one has ended.
            initCamPos = holder.position();
            curCamStep = 0;
            camOffset = target;
        }
    } else if (focus) {
        holder.SetPosition(focus->transform.position());
    }
    // The plane goes along in both modes, since a comet swipe can only begin on it.
    if (orbitalPlane) orbitalPlane->transform.SetPosition(p);
    if (curCamStep < camSteps) {
        holder.SetPosition(initCamPos + camDelta * static_cast<float>(curCamStep));
        curCamStep += 1;
    }
}

void GameScript::ReactToScreenSize() {
    auto width = static_cast<float>(Screen::width);
    auto height = static_cast<float>(Screen::height);
    // Exact comparison works because both sides come from the same conversion of whole pixels.
    if (resolution.x == width && resolution.y == height) return;
    SetCamBounds();
    resolution = Vector3(width, height, 0);
    if (dockLayout) dockLayout->LayOut();
    for (const Ref<DockItem>& item : dockObjects) {
        if (item) item->SetStartPos();
    }
}

void GameScript::ShowIdleWarning() {
    if (!loadScript) return;
    float r = loadScript->SecondsLeft();
    int n = static_cast<int>(std::ceil(r));
    // Rounding up shows 9.2 seconds left as 10 and 0.3 as 1. At zero or below n is under 1, and
    // the warning is hidden.
    if (r < 10 && n >= 1) {
        SetText(resetText, "The simulation will reset in " + std::to_string(n) + " second" +
                               (n == 1 ? "" : "s") + ",\ntap anywhere to cancel");
        SetShown(resetWarn, true);
    } else {
        SetShown(resetWarn, false);
    }
}

}  // namespace orrery
