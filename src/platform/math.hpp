#pragma once
// Vector and rotation types of the engine. The world is left-handed with y up; a camera looks
// along its own +z. Angles passed between components are degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace orrery {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Matrix4 = glm::mat4;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.2957763671875f;

inline Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}

// Rotation about z, then x, then y, each in degrees.
Quaternion Euler(float x, float y, float z);
Quaternion AngleAxis(float degrees, Vector3 axis);

float Distance(Vector3 a, Vector3 b);
float Distance(Vector2 a, Vector2 b);
float Magnitude(Vector3 v);
float Magnitude(Vector2 v);
// A zero vector stays zero.
Vector3 Normalized(Vector3 v);
Vector2 Normalized(Vector2 v);

// The engine's text form of a vector, two decimals: "(1.00, -2.50, 0.00)".
std::string ToString(Vector3 v);
std::string ToString(Vector2 v);
// The engine's general text form of a float: up to seven significant digits, "-0.02".
std::string ToString(float value);
// The shortest text that reads back, through a reader that parses a double and rounds it, to
// the very same float: nearly always the shortest single-precision form, else the double's.
// A negative zero is "-0.0", since a reader takes "-0" for the integer 0; "null" for NaN and
// the infinities, which JSON cannot hold.
std::string RoundTripText(float value);

}  // namespace orrery
