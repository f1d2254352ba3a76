#pragma once
// The limits and constants that the renderer's C++ and its shaders share, written once: the
// shaders see them as defines put in front of their text (ShaderDefines), so a limit or a
// mode never has two spellings. Also the rules of lighting and turning written once in C++.
#include <cstdint>
#include <string>

#include "platform/draw_list.hpp"
#include "platform/math.hpp"

namespace orrery::shading {

// Lights a mesh or a small body takes, and the lights every globe walks in one draw.
inline constexpr int kMaxLights = 8;
inline constexpr int kGlobeLights = 16;
// Each globe fragment walks every light it is given; a dozen is plenty for a system.
inline constexpr int kGlobeLightsUsed = 12;
// The light every lit surface has, lit or not; and how bright a planet's atmosphere rims it.
inline constexpr float kAmbient = 0.07f;
inline constexpr float kAtmosphereRim = 0.3f;

// How a mesh or a globe is shaded (the shaders' MODE_ names).
enum class SurfaceMode : int {
    Flat = 0,
    Tinted = 1,      // a surface of brightness that the colour paints
    OwnColours = 2,  // a surface with colours of its own
    Star = 3,
    Rings = 4,
    Shell = 5,
    Clouds = 6,   // a cloud layer drawn over its planet
    Clouded = 7,  // a globe in its own colours under its cloud layer, in one pass
};

// Whether the lights reach a mesh drawn in this mode.
constexpr bool IsLit(SurfaceMode mode) {
    return mode == SurfaceMode::Tinted || mode == SurfaceMode::OwnColours ||
           mode == SurfaceMode::Rings || mode == SurfaceMode::Clouds;
}

// What a glow billboard or point draws (the shaders' GLOW_ names).
enum class GlowMode : int { Soft = 1, BlackHole = 2 };

// Vertex attribute locations, by what the attribute holds (the shaders' ATTR_ names).
enum Attribute : unsigned {
    kPosition = 0,  // a vertex's place: a mesh's point, a quad's corner, a band's or a panel's
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kSphere = 4,  // an instance's centre and radius, or a point's centre, or a rectangle
    kLook = 5,    // a globe's or a traced small body's look
    kRadius = 6,  // a small body's radius, a half float
    kShade = 7,   // a small body's shade
    kText = 8,    // whether an interface vertex samples the font
};

// The defines every shader is compiled with, one a line.
std::string ShaderDefines();

// The soft key light from above the viewer's left shoulder that lights a layer no light
// reaches, so that nothing shows black: its place and range, and its colour.
Vector4 FallbackLightPosition(const Matrix4& view);
Vector4 FallbackLightColor();

// A hash of the handle, for looks that differ per body but never change.
float Hashed(DrawId id, std::uint32_t salt);
// How far round a body's surface has turned by `time`: each turns at a pace of its own.
float Spin(DrawId id, float time);

}  // namespace orrery::shading
