#include "platform/math.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/decimal_reader.hpp"
#include "platform/float_functions.hpp"
#include "platform/shortest_float.hpp"

namespace orrery {

// glm::angleAxis would take sin and cos from the C library, whose last bits differ by build.
Quaternion AngleAxis(float degrees, Vector3 axis) {
    float half = degrees * kDeg2Rad * 0.5f;
    Vector3 turned = Normalized(axis) * Sin(half);
    return Quaternion(Cos(half), turned.x, turned.y, turned.z);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

namespace {
// A zero vector stays zero.
template <class V>
V Unit(V v) {
    float length = Magnitude(v);
    return length == 0.0f ? V(0) : v / length;
}
}  // namespace

float Magnitude(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float Magnitude(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Distance(Vector3 a, Vector3 b) {
    return Magnitude(a - b);
}

float Distance(Vector2 a, Vector2 b) {
    return Magnitude(a - b);
}

Vector3 Normalized(Vector3 v) {
    return Unit(v);
}

Vector2 Normalized(Vector2 v) {
    return Unit(v);
}

static std::string Format(const char* pattern, float a, float b, float c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string ToString(Vector3 v) {
    return Format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
}
std::string ToString(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", value);
    return text;
}

std::string RoundTripText(float value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0 && std::signbit(value)) return "-0.0";
    std::string shortest = ShortestFloat(value);
    if (static_cast<float>(ReadDouble(shortest.c_str())) == value) return shortest;
    return ShortestDouble(static_cast<double>(value));
}

std::string ToString(Vector2 v) {
    return Format("(%.2f, %.2f)", v.x, v.y);
}

}  // namespace orrery
