#pragma once
// The body components. Each holds the physical state of one body; the integration step moves
// them and their Place copies the state into the scene object's position.
#include <array>
#include <optional>
#include <string>

#include "platform/physics.hpp"
#include "platform/rendering.hpp"
#include "platform/scene_object.hpp"

namespace orrery {

class Planet;

// How a planet is shown: its set-up when it starts, its flares each frame, and a star's class or
// collapse after its mass changed. The visuals implement it and a planet's template names it;
// the cycle only changes the mass and the class's size, and the play layer shows the rest.
class PlanetLook {
  public:
    virtual ~PlanetLook() = default;
    virtual void SetUp(Planet& planet) const = 0;
    virtual void Update(Planet& planet) const = 0;
    // The look of the class of `mass`, for a star standing at `at` when its mass changed.
    virtual void ShowMass(Planet& planet, float mass, Vector3 at) const = 0;
    // A star that had collapsed before its system was saved: the collapsed look and the
    // black-hole visual, without a supernova or a count in the statistics.
    virtual void ShowCollapsed(Planet& planet) const = 0;
};

// One row of the stellar class table: the look of a star at the lower mass bound of its class.
struct Star {
    Star(int _mass, float _size, Vector3 _color, float _flareFreq)
        : mass(_mass), size(_size), color(_color), flareFreq(_flareFreq) {}
    int mass;
    float size;
    Vector3 color;
    float flareFreq;
};

using StarTable = std::array<Star, 7>;
const StarTable& StellarClasses();

// The class a mass falls in: its row, the next, how far between them, and the size there.
struct StellarClass {
    const Star& cur;
    const Star& next;
    float t;
    float scale;
};
// None past the last bound, where a star collapses.
std::optional<StellarClass> ClassOf(const StarTable& stars, float m);

class Planet : public ComponentOf<Planet> {
  public:
    std::string title;
    bool fromDock = false;
    bool isStar = false;
    bool dockStar = false;
    float scale = 0.2f;
    float mass = 0;
    float radius = 0;
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0;
    float dx = 0, dy = 0;

    std::optional<Material> planetMaterial;
    Vector3 trailColor{1.0f};
    Ref<SceneObject> halo;
    Ref<SceneObject> supernova;
    Ref<SceneObject> rings;
    Ref<SceneObject> blackHole;
    Ref<SceneObject> flare;
    float flareRate = 5;
    float nextFlare = 0;
    float curFlareTime = 0;
    Ref<MeshRenderer> meshRenderer;
    bool novad = false;
    float initRadius = 0;
    Ref<SceneObject> newHalo;
    Ref<Trail> trailRenderer;

    Vector3 dir{0.0f};
    bool isReady = false;
    const StarTable& stars = StellarClasses();
    // None for a body that is never shown (a planet made outside the scenes).
    const PlanetLook* look = nullptr;

    Planet() = default;
    Planet(const Planet& other) = default;
    Planet& operator=(const Planet&) = delete;

    void Start() override;   // the body's one-time set-up
    void Update() override;  // the flare timer

    void Place(bool initial);
    // Where the object stands, or will once placed: a planet the cycle moved on a worker keeps
    // its object where it was until the frame's serial pass places it.
    Vector3 StandingPosition() const;
    // Moved by the cycle since its object was last placed.
    bool moved = false;
    // A star's size, reach and flare rate follow its class: what later pairs of a cycle test.
    // Past the last bound it collapses. The look follows from PlanetLook::ShowMass.
    void UpdateMass(float m);
};

// Asteroids and comets: massless bodies that planets pull and that pull nothing. Their
// coordinates are in simulation units, `distPerUnit` to a scene unit.
//
// An asteroid is a plain record: asteroids come by the hundred thousand, so the list keeps
// their values side by side (AsteroidList) and one swarm object shows them all.
struct Asteroid {
    float x = 0, y = 0, z = 0;
    float cx = 0, cy = 0;  // the pull of the bodies titled "Sun" alone
    float vx = 0, vy = 0;
    float dx = 0, dy = 0;
};

// The Asteroid record a template carries: every asteroid copied from the template starts with
// its values.
class AsteroidRecord : public ComponentOf<AsteroidRecord> {
  public:
    Asteroid values;
};

class MasslessBody : public Component {
  public:
    float x = 0, y = 0, z = 0;
    float cx = 0, cy = 0;  // the pull of the bodies titled "Sun" alone
    float vx = 0, vy = 0;
    float dx = 0, dy = 0;

    // Shown at the right spot before the next integration step moves it.
    void Start() override { Place(); }
    void Place();
    // Where Place puts the object; the cycle's workers read it instead of the object.
    Vector3 StandingPosition() const;
    // Handed back by the cycle since its object was last placed.
    bool moved = false;
};

class Comet : public ComponentOf<Comet, MasslessBody> {};

}  // namespace orrery
