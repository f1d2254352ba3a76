/*
 * Turns the shared C++ limits, modes and attribute slots into preprocessor text for the shaders,
 * and works out the fallback light and each body's hash and turning. The Define overloads for
 * numbers and modes all end in the string one, which appends one line. Nothing here keeps state,
 * so equal arguments give equal results on every frame.
 */
#include "platform/sdl/shading.hpp"

#include "platform/shortest_float.hpp"

namespace orrery::shading {

namespace {

// The shortest text that reads back as the same float, so a shader's constant is the C++ one.
std::string FloatText(float value) {
    std::string text = ShortestFloat(value);
    // GLSL reads a bare "2" as an integer, so it becomes "2.0"; "0.07" and "1e-05" are floats
    // already and pass unchanged.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

void Define(std::string& out, const char* name, const std::string& value) {
    out += "#define ";
    out += name;
    out += ' ';
    out += value;
    out += '\n';
}

void Define(std::string& out, const char* name, int value) {
    Define(out, name, std::to_string(value));
}

void Define(std::string& out, const char* name, SurfaceMode mode) {
    Define(out, name, static_cast<int>(mode));
}

}  // namespace

std::string ShaderDefines() {
    std::string d;
    Define(d, "MAX_LIGHTS", kMaxLights);
    Define(d, "GLOBE_LIGHTS", kGlobeLights);
    Define(d, "AMBIENT", FloatText(kAmbient));
    Define(d, "ATMOSPHERE_RIM", FloatText(kAtmosphereRim));
    Define(d, "MODE_FLAT", SurfaceMode::Flat);
    Define(d, "MODE_TINTED", SurfaceMode::Tinted);
    Define(d, "MODE_OWN_COLOURS", SurfaceMode::OwnColours);
    Define(d, "MODE_STAR", SurfaceMode::Star);
    Define(d, "MODE_RINGS", SurfaceMode::Rings);
    Define(d, "MODE_SHELL", SurfaceMode::Shell);
    Define(d, "MODE_CLOUDS", SurfaceMode::Clouds);
    Define(d, "MODE_CLOUDED", SurfaceMode::Clouded);
    Define(d, "GLOW_SOFT", static_cast<int>(GlowMode::Soft));
    Define(d, "GLOW_BLACK_HOLE", static_cast<int>(GlowMode::BlackHole));
    const std::pair<const char*, Attribute> attributes[] = {
        {"ATTR_POSITION", kPosition}, {"ATTR_NORMAL", kNormal}, {"ATTR_UV", kUv},
        {"ATTR_COLOR", kColor},       {"ATTR_SPHERE", kSphere}, {"ATTR_LOOK", kLook},
        {"ATTR_RADIUS", kRadius},     {"ATTR_SHADE", kShade},   {"ATTR_TEXT", kText},
    };
    for (const auto& [name, location] : attributes)
        Define(d, name, static_cast<int>(location));
    return d;
}

Vector4 FallbackLightPosition(const Matrix4& view) {
    Matrix4 toWorld = glm::inverse(view);
    // The point is fixed in view space and carried to world space, so the light follows the
    // camera. The 1 in its fourth place makes the camera's translation count.
    return Vector4(Vector3(toWorld * Vector4(-40, 35, -30, 1)), 2000);
}

Vector4 FallbackLightColor() {
    return Vector4(1.05f, 1.02f, 0.98f, 1);
}

float Hashed(DrawId id, std::uint32_t salt) {
    // Folding in the upper half lets handles that differ only there hash apart.
    auto h = static_cast<std::uint32_t>(id ^ (id >> 32)) * 0x9e3779b1u ^ salt;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    // Sixteen bits over 65535 give 0 to 1, both ends included.
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float Spin(DrawId id, float time) {
    // Salt 1 picks a pace from 0.004 to 0.016 and salt 2 a starting turn: hashes of 0.5 and 0.25
    // at time 100 give 1.25.
    return time * (0.004f + 0.012f * Hashed(id, 1)) + Hashed(id, 2);
}

}  // namespace orrery::shading
