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

class GameScript;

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

    Planet() = default;
    Planet(const Planet& other) = default;
    Planet& operator=(const Planet&) = delete;

    void Start() override;   // the body's one-time set-up
    void Update() override;  // the flare timer

    void Place(bool initial);
    void UpdateMass(float m);
    // A star that had collapsed before its system was saved: the collapsed look and the
    // black-hole visual, without a supernova or a count in the statistics.
    void ShowCollapsed();

  private:
    void SetUpDisplayBody();
    void SetUpSimulatedBody();
    void ShowFlare();
    void ApplyClass(const Star& cur, const Star& next, float m);
    void Collapse();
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
};

class Comet : public ComponentOf<Comet, MasslessBody> {
  public:
    void UpdateTail(float strength, float angle);
};

}  // namespace orrery
