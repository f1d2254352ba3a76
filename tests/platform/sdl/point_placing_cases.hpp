#pragma once
// Points for comparing the four-lane placing with the one-at-a-time one: a crowd in and around
// the view, and points on each edge the placing decides at (the view's bounds, the near limit,
// pixel centres, sizes past the int range, NaN and infinities). Shared by the native tests and
// the WebAssembly build's check.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/sdl/impostor_packing.hpp"
#include "platform/sdl/point_placing.hpp"

namespace orrery::placing_cases {

// Numbers in [0, 1) from a seed, the same on every build: a linear congruential generator's top
// 24 bits.
struct UnitRandom {
    std::uint32_t state;
    float operator()() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// A camera 15 units back with a 60 degree view, or none at all, where a point's clip place is
// its own place, so that a case can sit exactly on a bound.
inline PointScreen Screen(bool perspective, int width, int height) {
    PointScreen s;
    s.width = width, s.height = height;
    if (!perspective) {
        s.pixelsPerUnit = static_cast<float>(height) / 2;
        return s;
    }
    float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f), nearClip = 0.3f, farClip = 1000;
    s.projection = Matrix4(0.0f);
    s.projection[0][0] = static_cast<float>(height) / static_cast<float>(width) / tanHalf;
    s.projection[1][1] = 1 / tanHalf;
    s.projection[2][2] = (farClip + nearClip) / (farClip - nearClip);
    s.projection[2][3] = 1;
    s.projection[3][2] = -(2 * farClip * nearClip) / (farClip - nearClip);
    s.view[3] = Vector4(0, 0, 15, 1);
    s.pixelsPerUnit = s.projection[1][1] * static_cast<float>(height) / 2;
    return s;
}

// Points of many sizes around and beyond the camera's view, behind it too.
inline std::vector<PackedPoint> Crowd(int count) {
    std::vector<PackedPoint> points;
    UnitRandom next{11};
    for (int i = 0; i < count; ++i) {
        float radius = 0.001f + 0.3f * next() * next() * next();
        points.push_back({30 * next() - 15, 20 * next() - 10, 40 * next() - 25, ToHalf(radius),
                          static_cast<std::uint16_t>(i)});
    }
    return points;
}

// Points on the edges, for the screen without a camera (clip place = own place, w = 1).
inline std::vector<PackedPoint> Edges(int width) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float above = std::nextafter(1.0f, 2.0f), below = std::nextafter(1.0f, 0.0f);
    const float pixel = 2.0f / static_cast<float>(width);  // one pixel in clip units
    const std::uint16_t kHalfInf = 0x7c00, kHalfNan = 0x7e00, kHalfMax = 0x7bff;
    std::vector<PackedPoint> points;
    for (float at : {-above, -1.0f, -below, -0.0f, 0.0f, below, 1.0f, above, nan, inf, -inf}) {
        for (float depth : {-1.0f, -0.0f, 0.005f, 0.5f, 1.0f, above, nan}) {
            for (std::uint16_t radius : {std::uint16_t{0}, ToHalf(1e-4f), ToHalf(0.5f * pixel),
                                         ToHalf(1.5f * pixel), kHalfMax, kHalfInf, kHalfNan}) {
                auto shade = static_cast<std::uint16_t>(points.size());
                points.push_back({at, 0.25f, depth, radius, shade});
                points.push_back({0.25f, at, depth, radius, shade});
                points.push_back({at, at, depth, radius, shade});
            }
        }
    }
    // Centres on pixel edges and centres, so that a square's bounds fall on pixel centres.
    for (int k = 0; k <= 2 * width; ++k) {
        float x = static_cast<float>(k) * 0.5f * pixel - 1;
        for (float size : {0.5f, 1.0f, 2.0f, 3.0f})
            points.push_back({x, x, 0.5f, ToHalf(0.5f * size * pixel), 7});
    }
    return points;
}

// The first difference between the two placings of points[begin, end), or "" where both
// wrote the same bytes; `placed` gets how many they placed.
inline std::string Difference(const std::vector<PackedPoint>& points, std::size_t begin,
                              std::size_t end, const PointScreen& screen, std::size_t& placed) {
    std::vector<PlacedPoint> four(end - begin), one(end - begin);
    std::memset(four.data(), 0, four.size() * sizeof(PlacedPoint));
    std::memset(one.data(), 0, one.size() * sizeof(PlacedPoint));
    std::size_t fourCount = PlacePoints(points.data() + begin, end - begin, screen, four.data());
    placed = PlacePointsOneAtATime(points.data() + begin, end - begin, screen, one.data());
    if (fourCount != placed) {
        return "points " + std::to_string(begin) + " to " + std::to_string(end) + ": " +
               std::to_string(fourCount) + " placed four at a time, " + std::to_string(placed) +
               " one at a time";
    }
    for (std::size_t i = 0; i < placed; ++i) {
        if (std::memcmp(&four[i], &one[i], sizeof(PlacedPoint)) != 0)
            return "placed point " + std::to_string(i) + " of points from " +
                   std::to_string(begin) + " (shade " + std::to_string(one[i].shade) + ") differs";
    }
    return "";
}

// Every list the comparison runs: each case starting at every lane, and a tail of one to three.
struct Run {
    std::string name;
    std::vector<PackedPoint> points;
    PointScreen screen;
};

inline std::vector<Run> Runs() {
    return {{"a crowd under a camera, 64x48", Crowd(4001), Screen(true, 64, 48)},
            {"a crowd under a camera, 1280x720", Crowd(4003), Screen(true, 1280, 720)},
            {"the edges, 64x48", Edges(64), Screen(false, 64, 48)},
            {"the edges, 7x5", Edges(7), Screen(false, 7, 5)}};
}

}  // namespace orrery::placing_cases
