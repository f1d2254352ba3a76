#pragma once
// The play scene's controller, on the object "Scripts". Its frame routine is the only clock of
// the simulation: it reads the gestures, runs the frame's cycles over the game's state, and
// shows what they removed. Its operations come from the peers, over the state it derives from,
// and are listed here under the file that defines them.
#include <optional>
#include <string_view>

#include "bodies/spawning.hpp"
#include "play/announcements.hpp"
#include "simulation/game_state.hpp"
#include "visuals/camera_tutorial.hpp"
#include "visuals/planet_look.hpp"

namespace orrery {

class GameScript : public ComponentOf<GameScript, GameState> {
  public:
    // play/frame_loop.cpp
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // play/cycle_events.cpp: the frame's cycles, then what they removed, in order, and the
    // comets' tails.
    void RunGame();
    // Two planets merged as the cycle merges them, and shown at once.
    void PlanetCollision(int survivor, int absorbed);
    // A body removed as an escape removes it, and shown at once.
    void KillPlanet(Planet* p);
    void KillAsteroid(std::size_t r);

    // play/gestures.cpp
    void HandleMouseComet();
    void HandleTouches();
    // A comet as a swipe from `from` to `to` (screen pixels) would launch it, released there
    // by this build's pointer.
    void LaunchSwipe(Vector2 from, Vector2 to);

    // play/focus.cpp: in camera mode a tap on a body makes it the focus.
    void HandleFocusTaps();
    // The body under a screen position, or none.
    Planet* BodyAt(Vector2 screenPosition) const;

    // play/mode_controls.cpp
    void SwapMode();
    void DeltaPlus();
    void DeltaMinus();
    void ResetFamilies();
    bool CallControl(std::string_view action) override;

    // bodies/spawning.cpp, bodies/comets.cpp, bodies/orbit_seeding.cpp
    void AddPlanet(Vector3 pos, const Planet& obj) { orrery::AddPlanet(*this, pos, obj); }
    void AddBelt(float x, float y) { orrery::AddBelt(*this, x, y); }
    void AddCluster(float x, float y) { orrery::AddCluster(*this, x, y); }
    void AddPlanet() { AddPlanets(*this); }
    void AddPlanet(Vector3 pos) { orrery::AddPlanet(*this, pos); }
    std::optional<Asteroid> SpawnAsteroid(float x, float y) {
        return orrery::SpawnAsteroid(*this, x, y);
    }
    void AddComet(Vector3 pos, float vx, float vy) { orrery::AddComet(*this, pos, vx, vy); }
    void UpdateSystem(int i) { orrery::UpdateSystem(*this, i); }
    void UpdateSystemRoids(int fromA) { orrery::UpdateSystemRoids(*this, fromA); }
    // bodies/asteroid_swarm.cpp
    SceneObject* AsteroidSwarm() const { return orrery::AsteroidSwarm(*this); }

    // play/news.cpp: what happens, told as lines; shown as captions (`captionText` on the
    // panel `caption`) and written to the log when captions are asked for.
    Announcer announcer;
    Ref<SceneObject> caption;
    Ref<Text> captionText;

    // visuals/camera_tutorial.cpp
    void PinchedCamera() { orrery::PinchedCamera(*this); }
    void DraggedCamera() { orrery::DraggedCamera(*this); }
    void PannedCamera() { orrery::PannedCamera(*this); }

  private:
    // A tap in the making: one finger, or the mouse button, down and not yet strayed.
    struct PendingTap {
        int fingerId = -1;
        Vector2 touchStart{0.0f};
        bool mouseHeld = false;
        Vector2 mouseStart{0.0f};
    };

    PendingTap pendingTap;
    double captionLeft_ = 0;  // seconds the caption stays up

    // play/news.cpp
    void HearPlacements();
    void Hear(const CycleEvent& event, bool collapsed);
    void TellNews();

    // play/cycle_events.cpp
    void Show(const CycleEvent& event);
    void ShowLast();

    // play/frame_loop.cpp
    void RefreshDisplay();
    void FollowReferenceBody();
    void ReactToScreenSize();
    void ShowIdleWarning();

    // play/focus.cpp
    std::optional<Vector2> TakeTouchTap();
    std::optional<Vector2> TakeMouseTap();
};

}  // namespace orrery
