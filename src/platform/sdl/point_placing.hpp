#pragma once
// Where the small bodies' points fall on the screen, as the point shaders and GL's point rule
// put them: four at a time where the processor has vector registers (SSE2, WebAssembly's SIMD),
// lane by lane the same operations as one at a time, so both give the same bits.
#include <cstddef>
#include <cstdint>

#include "platform/math.hpp"
#include "platform/sdl/impostor_packing.hpp"

namespace orrery {

// A point where it falls on the screen: its centre in pixels, one over its half size, the depth
// GL gives its centre, the pixels [x0, x1) by [y0, y1) it covers, and its place in the world
// and shade, from which its lights are worked out only where it wins a pixel.
struct PlacedPoint {
    float x, y, perPixel;
    std::uint32_t depthBits;
    std::uint16_t x0, x1, y0, y1;
    float worldX, worldY, worldZ;
    std::uint16_t shade;
};

// The camera and screen the points are placed for.
struct PointScreen {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    float pixelsPerUnit = 1;
    int width = 1, height = 1;
};

// Places points [0, count) and writes those GL would draw to `out`, in their order; returns
// how many it wrote.
std::size_t PlacePoints(const PackedPoint* points, std::size_t count, const PointScreen& screen,
                        PlacedPoint* out);

// PlacePoints one point at a time, whatever the processor: what the four-lane form must match.
std::size_t PlacePointsOneAtATime(const PackedPoint* points, std::size_t count,
                                  const PointScreen& screen, PlacedPoint* out);

}  // namespace orrery
