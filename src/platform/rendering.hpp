#pragma once
// What the picture is made of. These components are plain data; a backend draws them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace orrery {

// Impostor: a small sphere drawn as a camera-facing disc, batched with every other impostor of
// the same look, for bodies that come by the thousand.
enum class Mesh { None, Sphere, Quad, Disc, Ring, Impostor };

// How a mesh is shaded. Surface: a sphere lit and painted with its material's surface, any
// other mesh in its flat colour. The other looks are drawn by what they are, whatever the mesh.
enum class Look : std::uint8_t { Surface, Star, Rings, Shell, Glow, BlackHole };

struct Material {
    Color color;
    std::string texture;  // name of a procedural surface; empty for none
    Color emission{0, 0, 0, 1};
    Look look = Look::Surface;

    bool operator==(const Material&) const = default;
};

class MeshRenderer : public ComponentOf<MeshRenderer> {
  public:
    Mesh mesh = Mesh::Sphere;
    // Radius of the sphere, disc or ring (its outer edge) in the object's own units.
    float meshRadius = 0.5f;
    // A sphere or impostor is never drawn smaller than this many points in radius, so that a
    // small body far away stays in sight; 0 draws it at its size.
    float minRadiusPoints = 0;
    Material material;  // every object owns its material: changing it changes this one only
};

// Members from `member` on, up to the next run, have the seeds `seed`, `seed` + 1, and so on.
struct SeedRun {
    std::size_t member;
    std::uint32_t seed;
};

// Many small bodies of one look on one object, for bodies that come by the hundred thousand:
// each member is an impostor of meshRadius in units scaled by memberScale, at its position in
// the object's own space, drawn in the batch of every impostor of the same look. A member costs
// its position and nothing else: it has no object, no handle and no components.
class ImpostorSwarm : public ComponentOf<ImpostorSwarm> {
  public:
    float meshRadius = 0.5f;
    float minRadiusPoints = 0;  // as a mesh renderer's
    Vector3 memberScale{1.0f};
    Material material;
    std::vector<Vector3> positions;
    // A member's seed chooses its looks, such as its shade of the colour: a member whose seed
    // stays with it keeps its looks while others come and go and the list closes up. Runs in
    // member order; a member before the first run is seeded by its place in the list.
    std::vector<SeedRun> seeds;
    // Asked to write the positions and seeds just before the members are drawn, so that an
    // owner that keeps them in its own form writes them only for a frame that is drawn.
    std::function<void(ImpostorSwarm& swarm)> place;
};

class PointLight : public ComponentOf<PointLight> {
  public:
    Color color;
    float intensity = 1;
    float range = 10;
    int cullingLayer = -1;  // the one layer it lights; -1 lights every layer
};

class Trail : public ComponentOf<Trail> {
  public:
    Color startColor;
    Color endColor;
    float time = 1;  // seconds a point of the trail lasts
    float width = 0.1f;
    // A body's trail is a fraction of its disc: its width then counts per unit of the object's
    // scale, so that a trail never hides the small body at its head.
    bool widthFollowsScale = false;
    float minWidthPoints = 0;  // however far away, the band's head keeps this width on screen
};

// Dots: each particle a soft dot. Band: the particles make one band from the emitter back
// along their way, narrowing and fading with age, as a comet's tail.
enum class ParticleShape : std::uint8_t { Dots, Band };

class Particles : public ComponentOf<Particles> {
  public:
    ParticleShape shape = ParticleShape::Dots;
    Color startColor;
    float startLifetime = 1;  // at or below zero nothing lasts
    float emissionRate = 10;
    float startSize = 0.1f;
    float startSpeed = 1;
    Vector3 direction{0, 1, 0};  // the local axis particles leave along; zero sends them every way
    float spread = 15;           // degrees particles stray from that axis
    // Where particles start, from the object's position in its own (scaled, turned) units.
    Vector3 emitterOffset{0.0f};
};

class Line : public ComponentOf<Line> {
  public:
    std::vector<Vector3> points;
    Color color;
    float width = 0.05f;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Looks along its object's +z. Screen points are pixels from the bottom left, with the depth
// along the view axis as z.
class Camera : public ComponentOf<Camera> {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float orthographicSize = 5;
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0, 0, 0, 1};
    // Meshes on this layer are drawn over the rest of the scene, as a heads-up display is;
    // -1 for none.
    int overlayLayer = -1;

    float aspect() const;
    // Half the height of the view at that distance along the view axis.
    float HalfHeightAt(float distance) const;
    // Screen pixels a world unit spans at that distance along the view axis.
    float PixelsPerUnitAt(float distance) const;
    // World to the camera's own axes (left-handed, looking along +z), and the camera's axes to
    // clip space (depth -1 at the near clip, 1 at the far clip, w the distance along the view).
    // Drawing and picking both go through these two.
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const;
};

}  // namespace orrery
