#pragma once
// What one frame shows, as plain data. The world fills it from its typed registries with one
// visibility rule (the component is enabled and started, its object active, neither being
// destroyed); a backend draws it and never reaches back into the scene. Every item carries its
// object's handle, so a renderer can keep per-object history such as trails and particles.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.hpp"
#include "platform/rendering.hpp"
#include "platform/ui.hpp"

namespace orrery {

// The handle of the object an item belongs to: stable for the object's life, never reused
// for another live object.
using DrawId = std::uint64_t;

struct DrawCamera {
    bool present = false;
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
    Color background{0, 0, 0, 1};
};

struct MeshDraw {
    DrawId id = 0;
    Mesh mesh = Mesh::Sphere;
    Material material;
    Matrix4 world{1.0f};  // places a mesh of radius 1: the mesh radius is part of it
    int layer = 0;
};

// Leaves what a list grows by unset, for a list that is written whole right after it grows: a
// million spheres would otherwise be zeroed on one thread before the workers fill them in.
template <class T>
struct UnsetWhenGrown : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetWhenGrown<U>;
    };
    UnsetWhenGrown() = default;
    template <class U>
    UnsetWhenGrown(const UnsetWhenGrown<U>&) noexcept {}
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Small bodies of one look, drawn as camera-facing spheres in one batch.
struct ImpostorBatch {
    Material material;
    int layer = 0;
    std::vector<Vector4, UnsetWhenGrown<Vector4>> spheres;  // world centre and radius
    // One a sphere: what chooses its looks. It stays with the body from frame to frame, so a
    // body keeps its looks while the bodies before it in the batch come and go.
    std::vector<std::uint32_t> seeds;
};

struct LightDraw {
    DrawId id = 0;
    Vector3 position{0.0f};
    Color color;
    float intensity = 1;
    float range = 10;
    int cullingLayer = -1;
};

struct TrailDraw {
    DrawId id = 0;
    Vector3 position{0.0f};
    Color startColor;
    Color endColor;
    float time = 1;
    float width = 0.1f;
};

struct ParticlesDraw {
    DrawId id = 0;
    Vector3 position{0.0f};
    Quaternion rotation = Identity();
    Vector3 scale{1.0f};
    Particles settings;
};

struct LineDraw {
    DrawId id = 0;
    std::vector<Vector3> points;
    Color color;
    float width = 0.05f;
};

// FocusRing: the outline round the button that keys press, drawn over everything else.
enum class UIKind { Panel, Image, Text, FocusRing };

struct UIDraw {
    DrawId id = 0;
    UIKind kind = UIKind::Panel;
    ScreenRect rect;
    Color color;
    std::string text;     // Text
    float fontSize = 24;  // Text
    TextAlign align = TextAlign::Center;
    std::string sprite;      // Image: the name of an icon drawn by code; empty for a plain panel
    PictureRef picture;      // Image: pixels to show, or none
    bool pressable = false;  // a button the pointer can press
};

struct DrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    float pixelRatio = 1;  // the screen's pixels to a point of the interface
    float time = 0;        // seconds since the world began
    float deltaTime = 0;   // seconds of this frame
    DrawCamera camera;
    std::vector<MeshDraw> meshes;
    // The meshes of the camera's overlay layer, drawn over the rest of the scene.
    std::vector<MeshDraw> overlay;
    std::vector<ImpostorBatch> impostors;
    std::vector<LightDraw> lights;
    std::vector<TrailDraw> trails;
    std::vector<ParticlesDraw> particles;
    std::vector<LineDraw> lines;
    std::vector<UIDraw> interface;  // in draw order: later over earlier

    // Empties every list but keeps the memory, so that a frame allocates only while it grows.
    void Clear();
};

class World;
// Fills the list with what the world shows this frame.
void BuildDrawList(const World& world, DrawList& list);

}  // namespace orrery
