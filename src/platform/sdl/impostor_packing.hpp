#pragma once
// Readies one batch of small bodies for the GL driver each frame. What lies outside the view is
// left out. A body a few pixels across becomes a point lit once at its centre; one bigger on
// screen becomes a sphere traced per pixel with a rocky surface. Both lists run from near to
// far, so that the depth test rejects hidden pixels before any shading is spent on them: a dense
// belt covers each pixel many times over. Every body keeps one shade of its batch's colour and
// one turn of its surface, chosen by its seed, so they neither flicker as it moves nor change
// as the camera turns, as bodies leave the view or as others before it leave the batch.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.hpp"

namespace orrery {

// One small body as a point: its world centre, its radius as a half float and its shade
// (0..65535 for 0.75..1.25 of the batch's colour). 16 bytes, half what a sphere and a colour
// take.
struct PackedPoint {
    float x, y, z;
    std::uint16_t radius;
    std::uint16_t shade;
};
static_assert(sizeof(PackedPoint) == 16);

// One body big on screen: world centre and radius, then its shade, the turn of its surface and
// two unused numbers.
struct PackedSphere {
    Vector4 sphere;
    Vector4 look;
};

struct ImpostorView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    float screenHeight = 720;
    // From this diameter in pixels on, a body is traced per pixel.
    float tracedPixels = 14;
    // Points near to far, for the GL driver's depth test; in the batch's order for the
    // painter, which finds the nearest on each pixel itself.
    bool pointsNearToFar = true;
};

class TaskRunner;

class ImpostorPacker {
  public:
    // One seed a sphere. The bodies are sorted out on the runner's threads, in fixed chunks:
    // the lists are the same on any number of threads.
    void Pack(std::span<const Vector4> spheres, std::span<const std::uint32_t> seeds,
              const ImpostorView& view, float time, TaskRunner& tasks);
    // The same on the calling thread alone.
    void Pack(std::span<const Vector4> spheres, std::span<const std::uint32_t> seeds,
              const ImpostorView& view, float time);
    const std::vector<PackedPoint>& points() const { return points_; }
    const std::vector<PackedSphere>& spheres() const { return spheres_; }

  private:
    struct Visible {
        std::uint32_t index;
        float depth;
    };
    struct Chunk {
        std::vector<Visible> visible;
        std::vector<PackedSphere> spheres;
    };
    void SortOut(const Vector4* spheres, const std::uint32_t* seeds, std::size_t begin,
                 std::size_t end, const ImpostorView& view, float time, Chunk& out) const;
    void OrderPoints(std::span<const Vector4> spheres, std::span<const std::uint32_t> seeds);
    void PointsInOrder(std::span<const Vector4> spheres, std::span<const std::uint32_t> seeds,
                       std::size_t chunks, TaskRunner& tasks);

    std::vector<Chunk> chunks_;
    std::vector<Visible> visible_;
    // Where each chunk's points start in `points_`, and past the last, where they end.
    std::vector<std::size_t> chunkStarts_;
    std::vector<std::uint32_t> buckets_;
    std::vector<PackedPoint> points_;
    std::vector<PackedSphere> spheres_;
};

// The nearest half float (round to nearest even), flushed to zero below the smallest normal
// and clamped to the largest finite one.
std::uint16_t ToHalf(float value);
// A half float's value: what ToHalf gives back is exactly the float it stands for.
float FromHalf(std::uint16_t half);
// The shade of the body with this seed, in 0..1.
float ShadeOf(std::uint32_t seed);

}  // namespace orrery
