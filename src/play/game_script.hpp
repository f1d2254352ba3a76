#pragma once
// The play scene's controller, on the object "Scripts". It owns the live bodies, their counts
// and the simulation constants, and its frame routine is the only clock of the simulation.
// Its operations are defined beside the subsystem each belongs to, and listed here under the
// file that defines them.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"
#include "platform/controls.hpp"
#include "platform/input.hpp"
#include "platform/ui.hpp"
#include "simulation/asteroid_list.hpp"
#include "simulation/bodies.hpp"
#include "simulation/dock.hpp"
#include "simulation/idle_countdown.hpp"
#include "simulation/particle_field.hpp"

namespace orrery {

class GameScript : public ComponentOf<GameScript, ControlTarget> {
  public:
    Ref<SceneObject> system;
    Ref<SceneObject> sun;
    Ref<SceneObject> planet;
    Ref<SceneObject> asteroid;
    Ref<SceneObject> comet;
    Ref<SceneObject> orbitalPlane;
    std::vector<Ref<DockItem>> dockObjects;
    // Lays the dock out again when the screen changes size, before the items record their
    // places.
    Ref<DockArrangement> dockLayout;
    static inline float distPerUnit = 1;

    // Lists never hold a destroyed body: a body leaves its list when it is removed.
    std::vector<Planet*> planets;
    AsteroidList asteroids;
    std::vector<Comet*> comets;
    bool cometStarted = false;
    std::vector<Vector3> cometLocs;
    std::vector<std::vector<Vector3>> touchComets;
    int numPlanets = 0;
    int numRoids = 0;
    int numComets = 0;
    float magicNumber2 = 1.16e-4f;
    float magicNumber = 0;
    int cyclesPerDraw = 1;
    float deltaT = -0.02f;
    Ref<Text> objCount;
    Ref<Text> fpsCount;
    Ref<Text> deltaText;
    int avgFrameRate = 0;
    Vector3 camOffset{0.0f};
    Vector2 camBounds{0.0f};
    Ref<SceneObject> camHolder;
    static inline bool camMode = false;
    int camSteps = 20;
    int curCamStep = 0;
    Vector3 camDelta{0.0f};
    Vector3 initCamPos{0.0f};
    Vector3 resolution{0.0f};
    bool touchSupported = false;
    Ref<SceneObject> resetWarn;
    Ref<Text> resetText;
    Ref<SoundSource> theme;
    Ref<SoundSource> boom;
    Ref<SoundSource> plink;
    Ref<SoundSource> pop;
    Ref<SceneObject> explosion;
    int objectsAdded = 0;
    int cometsAdded = 0;
    int starsAdded = 0;
    int updateInterval = 10;
    float curIntTime = 0;
    Ref<SceneObject> drag;
    Ref<SceneObject> swipe;
    bool swiped = false;
    bool dragged = false;
    Ref<SceneObject> planetMode;
    Ref<SceneObject> cameraMode;
    Ref<SceneObject> dragCamera;
    Ref<SceneObject> pinch;
    Ref<SceneObject> pan;
    bool pinchedCam = false;
    bool draggedCam = false;
    bool pannedCam = false;
    static inline bool placeTutorialDone = false;
    static inline bool camTutorialDone = false;
    Ref<Text> camPlaceButtonText;
    Ref<IdleCountdown> loadScript;
    static inline float CAMDIFF = 1.5f;
    // Asteroids in one dropped star cluster.
    static constexpr int kClusterSize = 30;
    Ref<SceneObject> focus;
    bool oneClick = false;
    float lastClickTime = 0;
    Touch curTouch;

    // play/frame_loop.cpp
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void SetCamBounds();

    // simulation/integration.cpp
    void RunGame();

    // play/gestures.cpp
    void HandleMouseComet();
    void HandleTouches();
    static bool IsPointerOverUIObject(const Touch& touch);

    // play/focus.cpp: in camera mode a tap on a body makes it the focus.
    void HandleFocusTaps();
    // The body under a screen position, or none.
    Planet* BodyAt(Vector2 screenPosition) const;

    // bodies/spawning.cpp
    void AddPlanet(Vector3 pos, const Planet& obj);
    void AddBelt(float x, float y);
    void AddCluster(float x, float y);
    void AddPlanet();
    void AddPlanet(Vector3 pos);
    // A copy of the `asteroid` template's record at (x, y), shown under `system`, for the
    // caller to append to `asteroids`; none without the template or `system`.
    std::optional<Asteroid> SpawnAsteroid(float x, float y);
    void ObjectAdded();
    void UpdateDatabase();

    // bodies/asteroid_swarm.cpp: the object that shows the asteroids, while there are any.
    SceneObject* AsteroidSwarm() const;

    // bodies/orbit_seeding.cpp
    void UpdateSystem(int i);
    void UpdateSystemRoids(int fromA);

    // bodies/comets.cpp
    void AddComet(Vector3 pos, float vx, float vy);

    // bodies/collisions.cpp
    void PlanetCollision(int p1, int p2);
    // Asteroids are named by their index in `asteroids`.
    void AsteroidCollision(std::size_t roid);
    void CometCollision(Comet* comet);
    bool CheckEscape(const Transform& t) const;
    // The escape test split in two, for a list of bodies whose moves leave the reference body
    // where it is.
    Vector3 ReferencePosition() const;
    static bool Escaped(Vector3 reference, const Transform& t);
    static bool Escaped(Vector3 reference, Vector3 position);
    void KillPlanet(Planet* p);
    void KillAsteroid(std::size_t r);
    void KillComet(Comet* c);

    // bodies/mode_controls.cpp
    void SwapMode();
    void DeltaPlus();
    void DeltaMinus();
    void ReleaseFocus();
    void ResetFamilies();
    bool CallControl(std::string_view action) override;

    // visuals/camera_tutorial.cpp
    void PinchedCamera();
    void DraggedCamera();
    void PannedCamera();

  private:
    // A tap in the making: one finger, or the mouse button, down and not yet strayed.
    struct PendingTap {
        int fingerId = -1;
        Vector2 touchStart{0.0f};
        bool mouseHeld = false;
        Vector2 mouseStart{0.0f};
    };

    // The first particle each planet touches, per chunk of particles and overall, and which
    // chunks any planet touches.
    struct ParticleHits {
        std::vector<std::int32_t> perChunk;
        std::vector<std::uint8_t> touched;
        std::vector<std::int32_t> first;
    };
    // A swallowed comet, or else the lane of a swallowed asteroid.
    struct Swallow {
        Comet* comet;
        std::size_t roidLane;
    };

    PendingTap pendingTap;
    ParticleField cometField;
    // The one object that shows every asteroid, made with the first and gone with the last.
    Ref<ImpostorSwarm> roidSwarm;
    bool roidsInScene = false;
    PlanetField planetField;
    ParticleHits roidHits, cometHits;
    std::vector<std::uint8_t> chunkTouch;
    std::vector<std::int64_t> chunkEscape;
    std::vector<Swallow> swallowed;

    // play/frame_loop.cpp
    void RefreshDisplay();
    void FollowReferenceBody();
    void ReactToScreenSize();
    void ShowIdleWarning();

    // simulation/integration.cpp
    void RunCycle(TaskRunner& tasks);
    bool Pull(bool findHits, TaskRunner& tasks);
    void CombineHits(ParticleHits& hits, std::size_t chunks) const;
    void SwallowParticles();
    void CollisionPass();
    void MovePlanet(std::size_t m);
    void MovePlanets(TaskRunner& tasks);
    bool AsteroidsInSceneCoordinates() const;
    Vector3 AsteroidScenePosition(std::size_t lane) const;
    void MoveParticles(TaskRunner& tasks);
    std::int64_t MoveComets(Vector3 reference, std::size_t begin, std::size_t end);

    // play/focus.cpp
    std::optional<Vector2> TakeTouchTap();
    std::optional<Vector2> TakeMouseTap();

    // bodies/spawning.cpp
    Vector2 MapDropPoint(float x, float y) const;

    // bodies/asteroid_swarm.cpp
    void ShowAsteroidSwarm();
    void PlaceAsteroids(ImpostorSwarm& swarm) const;
};

}  // namespace orrery
