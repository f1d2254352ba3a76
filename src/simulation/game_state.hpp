#pragma once
// The state of a game in play: the live bodies, their counts, the simulation constants, and the
// scene objects that the operations of play show or copy. The integration cycle runs over it
// and reports what it removed as an ordered list of events; the peers' operations work on it;
// the play scene's controller (GameScript) derives from it and composes them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/controls.hpp"
#include "platform/input.hpp"
#include "platform/ui.hpp"
#include "simulation/asteroid_list.hpp"
#include "simulation/bodies.hpp"
#include "simulation/cycle_events.hpp"
#include "simulation/dock.hpp"
#include "simulation/idle_countdown.hpp"
#include "simulation/particle_field.hpp"

namespace orrery {

class TaskRunner;

class GameState : public ControlTarget {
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
    // The one object that shows every asteroid, made with the first and gone with the last.
    Ref<ImpostorSwarm> roidSwarm;
    // What was put into the system since the play layer last took it, so that it can be told.
    struct Placement {
        enum class Kind : std::uint8_t { kBody, kBelt, kCluster, kComet };
        Kind kind;
        std::string title;
    };
    std::vector<Placement> placements;

    // simulation/integration.cpp: the frame's cycles. What they removed is left in
    // `cycleEvents`, in the order it happened, for the play layer to show.
    void RunCycles(TaskRunner& tasks);
    const std::vector<CycleEvent>& cycleEvents() const { return events_; }
    // The escape test, for a list of bodies whose moves leave the reference body where it is.
    Vector3 ReferencePosition() const;
    static bool Escaped(Vector3 reference, const Transform& t);
    static bool Escaped(Vector3 reference, Vector3 position);

    // simulation/game_state.cpp
    void SetCamBounds();
    // The camera holder back over the drop point, following no body.
    void ReleaseFocus();
    static bool IsPointerOverUIObject(const Touch& touch);

  protected:
    std::vector<CycleEvent> events_;

    // simulation/removals.cpp: what the cycle applies at once, as later pairs of the same
    // pass test it, each recorded as an event.
    void MergePlanets(std::size_t survivor, std::size_t absorbed);
    void SwallowAsteroid(std::size_t roid);
    void SwallowComet(Comet* comet);
    void RemovePlanet(Planet* p, CycleEvent::Kind why);
    // The count of asteroids is the caller's.
    void RemoveAsteroid(std::size_t r, CycleEvent::Kind why);
    void RemoveComet(Comet* c, CycleEvent::Kind why);

  private:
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

    ParticleField cometField;
    bool roidsInScene = false;
    PlanetField planetField;
    ParticleHits roidHits, cometHits;
    std::vector<std::uint8_t> chunkTouch;
    std::vector<std::int64_t> chunkEscape;
    // How the last pull cut its job: the moves cut theirs alike, so that each thread moves the
    // particles whose pull it summed, while their lines are still in its cache.
    struct PullCut {
        std::size_t rowChunks = 0, particlesPerChunk = 8192;
    } pullCut;
    std::vector<Swallow> swallowed;

    // simulation/integration.cpp
    void RunCycle(TaskRunner& tasks);
    void PlaceMovedBodies(TaskRunner& tasks);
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
};

}  // namespace orrery
