#include "platform/sdl/impostor_packing.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/packing.hpp>

#include "platform/task_runner.hpp"

namespace orrery {

namespace {

// Enough bodies a chunk that handing one out costs little beside sorting it out.
constexpr std::size_t kBodiesPerChunk = 8192;

// Enough depth steps that bodies in one step overlap little; few enough to stay in cache.
constexpr std::uint32_t kDepthBuckets = 4096;

std::uint32_t Mixed(std::uint32_t h) {
    h *= 0x9e3779b1u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

std::uint16_t ShadeBits(std::uint32_t seed) {
    return static_cast<std::uint16_t>(Mixed(seed + 1) & 0xffffu);
}

}  // namespace

std::uint16_t ToHalf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    std::uint32_t magnitude = bits & 0x7fffffffu;
    if (magnitude >= 0x7f800000u) return static_cast<std::uint16_t>(sign | 0x7bffu);
    if (magnitude < 0x38800000u) return sign;  // below 2^-14
    // Rebias the exponent, then round the 13 dropped mantissa bits to nearest even.
    std::uint32_t rebased = magnitude - 0x38000000u;
    std::uint32_t half = rebased >> 13;
    std::uint32_t dropped = rebased & 0x1fffu;
    if (dropped > 0x1000u || (dropped == 0x1000u && (half & 1u))) ++half;
    if (half >= 0x7c00u) half = 0x7bffu;
    return static_cast<std::uint16_t>(sign | half);
}

float FromHalf(std::uint16_t half) {
    return glm::unpackHalf1x16(half);
}

float ShadeOf(std::uint32_t seed) {
    return static_cast<float>(ShadeBits(seed)) / 65535.0f;
}

void ImpostorPacker::Pack(std::span<const Vector4> spheres, std::span<const std::uint32_t> seeds,
                          const ImpostorView& view, float time) {
    static TaskRunner inlineTasks(1);
    Pack(spheres, seeds, view, time, inlineTasks);
}

void ImpostorPacker::Pack(std::span<const Vector4> spheres, std::span<const std::uint32_t> seeds,
                          const ImpostorView& v, float time, TaskRunner& tasks) {
    const std::size_t chunks = (spheres.size() + kBodiesPerChunk - 1) / kBodiesPerChunk;
    if (chunks_.size() < chunks) chunks_.resize(chunks);
    tasks.ParallelFor(spheres.size(), kBodiesPerChunk,
                      [&](std::size_t chunk, std::size_t begin, std::size_t end) {
                          SortOut(spheres.data(), seeds.data(), begin, end, v, time,
                                  chunks_[chunk]);
                      });
    spheres_.clear();
    for (std::size_t c = 0; c < chunks; ++c)
        spheres_.insert(spheres_.end(), chunks_[c].spheres.begin(), chunks_[c].spheres.end());
    std::sort(spheres_.begin(), spheres_.end(),
              [](const PackedSphere& a, const PackedSphere& b) { return a.look.z < b.look.z; });
    if (v.pointsNearToFar) {
        visible_.clear();
        for (std::size_t c = 0; c < chunks; ++c)
            visible_.insert(visible_.end(), chunks_[c].visible.begin(), chunks_[c].visible.end());
        OrderPoints(spheres, seeds);
    } else {
        PointsInOrder(spheres, seeds, chunks, tasks);
    }
}

void ImpostorPacker::SortOut(const Vector4* spheres, const std::uint32_t* seeds, std::size_t begin,
                             std::size_t end, const ImpostorView& v, float time, Chunk& out) const {
    out.visible.clear();
    out.spheres.clear();
    const Matrix4 clipOf = v.projection * v.view;
    const float pixelsPerUnit = v.projection[1][1] * v.screenHeight / 2;
    // A sphere's outline under perspective reaches a little past its radius at its centre's
    // depth.
    const float reachX = std::abs(v.projection[0][0]) * 1.1f;
    const float reachY = std::abs(v.projection[1][1]) * 1.1f;
    for (std::size_t i = begin; i < end; ++i) {
        const Vector4& s = spheres[i];
        Vector4 clip = clipOf * Vector4(s.x, s.y, s.z, 1.0f);
        if (clip.w <= 0 || clip.z < -clip.w || clip.z > clip.w) continue;
        if (std::abs(clip.x) > clip.w + s.w * reachX || std::abs(clip.y) > clip.w + s.w * reachY)
            continue;
        float pixels = 2 * s.w * pixelsPerUnit / clip.w;
        if (pixels < v.tracedPixels) {
            out.visible.push_back({static_cast<std::uint32_t>(i), clip.w});
            continue;
        }
        std::uint32_t h = Mixed(seeds[i] + 0x51ed27u);
        float spin = time * (0.004f + 0.012f * static_cast<float>(h & 0xffu) / 255.0f) +
                     static_cast<float>(h >> 24) / 255.0f;
        out.spheres.push_back({s, Vector4(ShadeOf(seeds[i]), spin, clip.w, 0)});
    }
}

// Each chunk's points go straight from its own list to their place in the batch's.
void ImpostorPacker::PointsInOrder(std::span<const Vector4> spheres,
                                   std::span<const std::uint32_t> seeds, std::size_t chunks,
                                   TaskRunner& tasks) {
    chunkStarts_.resize(chunks + 1);
    chunkStarts_[0] = 0;
    for (std::size_t c = 0; c < chunks; ++c)
        chunkStarts_[c + 1] = chunkStarts_[c] + chunks_[c].visible.size();
    points_.resize(chunkStarts_[chunks]);
    tasks.ParallelFor(chunks, 1, [&](std::size_t, std::size_t c, std::size_t) {
        PackedPoint* out = points_.data() + chunkStarts_[c];
        // A batch's bodies mostly share one radius: its half is worked out once per run of it.
        std::uint32_t lastBits = ~0u;
        std::uint16_t halfRadius = 0;
        for (const Visible& b : chunks_[c].visible) {
            const Vector4& s = spheres[b.index];
            std::uint32_t bits;
            std::memcpy(&bits, &s.w, sizeof bits);
            if (bits != lastBits) lastBits = bits, halfRadius = ToHalf(s.w);
            *out++ = {s.x, s.y, s.z, halfRadius, ShadeBits(seeds[b.index])};
        }
    });
}

// A counting sort on the depth, in steps from the nearest body to the farthest.
void ImpostorPacker::OrderPoints(std::span<const Vector4> spheres,
                                 std::span<const std::uint32_t> seeds) {
    points_.resize(visible_.size());
    if (visible_.empty()) return;
    float nearest = visible_[0].depth, farthest = nearest;
    for (const Visible& b : visible_) {
        nearest = std::min(nearest, b.depth);
        farthest = std::max(farthest, b.depth);
    }
    float perStep = farthest > nearest ? (kDepthBuckets - 1) / (farthest - nearest) : 0.0f;
    auto bucketOf = [&](float depth) {
        return std::min(static_cast<std::uint32_t>((depth - nearest) * perStep), kDepthBuckets - 1);
    };
    buckets_.assign(kDepthBuckets + 1, 0);
    for (const Visible& b : visible_)
        ++buckets_[bucketOf(b.depth) + 1];
    for (std::uint32_t k = 1; k <= kDepthBuckets; ++k)
        buckets_[k] += buckets_[k - 1];
    float lastRadius = -1;
    std::uint16_t halfRadius = 0;
    for (const Visible& b : visible_) {
        const Vector4& s = spheres[b.index];
        if (s.w != lastRadius) lastRadius = s.w, halfRadius = ToHalf(s.w);
        points_[buckets_[bucketOf(b.depth)]++] = {s.x, s.y, s.z, halfRadius,
                                                  ShadeBits(seeds[b.index])};
    }
}

}  // namespace orrery
