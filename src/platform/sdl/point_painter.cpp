#include "platform/sdl/point_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/task_runner.hpp"

namespace orrery {

namespace {

// Marks a pixel that holds a place in its band's list rather than a colour.
constexpr std::uint64_t kUnshaded = 0x80000000u;

// Enough points a chunk that handing one out costs little beside its painting.
constexpr std::size_t kPointsPerChunk = 1024;

// A pixel's place names its point by chunk and by the point's place in the chunk's segment for
// the band, which orders them as the batch does.
constexpr int kOffsetBits = 10;
constexpr std::uint32_t kOffsetMask = (1u << kOffsetBits) - 1;
static_assert(kPointsPerChunk <= std::size_t{1} << kOffsetBits);

// The point shaders' light fall-off, operation for operation.
float LightFall(float dist, float range) {
    if (dist >= range || dist <= 0) return 0;
    float x = dist / range;
    return (1 - x * x) / (1 + 25 * x * x);
}

// The direction to a light in the view's axes, as long as the light's fall-off at the centre.
[[gnu::always_inline]] inline Vector3 Towards(const PointShading& s, const glm::mat3& viewAxes,
                                              int i, Vector3 centre) {
    if (i >= s.lightCount) return Vector3(0);
    Vector3 d = Vector3(s.lightPosition[i]) - centre;
    float dist = glm::length(d);
    float fall = LightFall(dist, s.lightPosition[i].w);
    if (fall <= 0) return Vector3(0);
    return viewAxes * d * (fall / dist);
}

// max(value, 0) and min(max(value, 0), 1) without a branch: which way a pixel's light falls is
// as good as random, and a mispredicted branch costs more than the pixel's whole shading.
float AtLeastZero(float value) {
#ifdef __SSE2__
    return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(value), _mm_setzero_ps()));
#else
    return std::max(value, 0.0f);
#endif
}

float ZeroToOne(float value) {
#ifdef __SSE2__
    return _mm_cvtss_f32(
        _mm_min_ss(_mm_max_ss(_mm_set_ss(value), _mm_setzero_ps()), _mm_set_ss(1.0f)));
#else
    return std::clamp(value, 0.0f, 1.0f);
#endif
}

std::uint32_t Unorm8(float value) {
    return static_cast<std::uint32_t>(ZeroToOne(value) * 255.0f + 0.5f);
}

}  // namespace

void PointPainter::Begin(int width, int height, TaskRunner& tasks) {
    width = std::max(width, 1), height = std::max(height, 1);
    if (width != width_ || height != height_) {
        width_ = width, height_ = height;
        bands_ = (height + kBandRows - 1) / kBandRows;
        pixels_.assign(Index(0, height), kEmpty);
        painted_.clear();
        painted_.reserve(static_cast<std::size_t>(bands_));
        bandSpans_.reserve(static_cast<std::size_t>(bands_));
    }
    tasks.ParallelFor(painted_.size(), 1, [this](std::size_t, std::size_t begin, std::size_t) {
        const PaintedRect& r = painted_[begin];
        for (int y = r.y0; y < r.y1; ++y)
            std::fill(&pixels_[Index(r.x0, y)], &pixels_[Index(r.x1 - 1, y)] + 1, kEmpty);
    });
    painted_.clear();
    bandSpans_.assign(static_cast<std::size_t>(bands_), Span{width_, 0});
    tileWords_ = static_cast<std::size_t>((width_ + kTileColumns * 64 - 1) / (kTileColumns * 64));
    bandTiles_.assign(static_cast<std::size_t>(bands_) * tileWords_, 0);
}

void PointPainter::Paint(const std::vector<PackedPoint>& points, const PointShading& shading,
                         TaskRunner& tasks) {
    if (points.empty() || width_ == 0) return;
    const std::size_t chunks = (points.size() + kPointsPerChunk - 1) / kPointsPerChunk;
    const auto bands = static_cast<std::size_t>(bands_);
    if (segments_.size() < chunks * bands) segments_.resize(chunks * bands);
    if (placed_.size() < points.size()) placed_.resize(points.size() + points.size() / 2);
    // A frame whose points reach more bands than there is room for files them all again.
    for (;;) {
        placedUsed_.store(0, std::memory_order_relaxed);
        std::atomic<bool> filed{true};
        tasks.ParallelFor(points.size(), kPointsPerChunk,
                          [&](std::size_t chunk, std::size_t begin, std::size_t end) {
                              if (!PlaceChunk(points.data(), chunk, begin, end, shading))
                                  filed.store(false, std::memory_order_relaxed);
                          });
        if (filed.load(std::memory_order_relaxed)) break;
        const std::size_t needed = placedUsed_.load(std::memory_order_relaxed);
        placed_.resize(needed + needed / 4);
    }
    tasks.ParallelFor(bands, 1, [&](std::size_t, std::size_t band, std::size_t) {
        PaintBand(static_cast<int>(band), chunks, shading);
    });
    Gather();
}

// Where each point falls, as the point shaders and GL's point rule put it; then the chunk's
// points are filed by band, in their order, in one run of `placed_`.
bool PointPainter::PlaceChunk(const PackedPoint* points, std::size_t chunk, std::size_t begin,
                              std::size_t end, const PointShading& s) {
    thread_local std::vector<PlacedPoint> local;
    thread_local std::vector<std::uint32_t> counts;
    local.resize(end - begin);
    counts.assign(static_cast<std::size_t>(bands_), 0u);
    PointScreen screen;
    screen.view = s.view, screen.projection = s.projection;
    screen.pixelsPerUnit = s.pixelsPerUnit;
    screen.width = width_, screen.height = height_;
    const std::size_t placed = PlacePoints(points + begin, end - begin, screen, local.data());
    for (std::size_t k = 0; k < placed; ++k) {
        const PlacedPoint& o = local[k];
        for (int band = o.y0 / kBandRows; band <= (o.y1 - 1) / kBandRows; ++band)
            ++counts[static_cast<std::size_t>(band)];
    }
    std::size_t total = 0;
    for (std::uint32_t count : counts)
        total += count;
    const std::size_t start = placedUsed_.fetch_add(total, std::memory_order_relaxed);
    if (start + total > placed_.size()) return false;
    // From here on counts[band] is where the band's next point goes.
    for (std::size_t band = 0, next = start; band < counts.size(); ++band) {
        const std::uint32_t count = counts[band];
        segments_[chunk * counts.size() + band] = {static_cast<std::uint32_t>(next), count};
        counts[band] = static_cast<std::uint32_t>(next);
        next += count;
    }
    for (std::size_t k = 0; k < placed; ++k) {
        const PlacedPoint& o = local[k];
        for (int band = o.y0 / kBandRows; band <= (o.y1 - 1) / kBandRows; ++band)
            placed_[counts[static_cast<std::size_t>(band)]++] = o;
    }
    return true;
}

// The band's points in the batch's order, chunk after chunk, read where their chunks filed
// them, then two passes over the band: the first finds the nearest point on each pixel, keeping
// its place in the band's order where the colour will go (the earlier point on a tie in depth,
// as GL keeps the first drawn); the second shades each pixel once, for the point that won it,
// whose lights are found then. What an earlier batch painted holds its colour, below any
// place, so it keeps a tie too.
void PointPainter::PaintBand(int band, std::size_t chunks, const PointShading& s) {
    const int rowsFrom = band * kBandRows, rowsTo = std::min(height_, rowsFrom + kBandRows);
    const auto b = static_cast<std::size_t>(band), bands = static_cast<std::size_t>(bands_);
    Span mine{width_, 0};
    // Marked here and added to the frame's once: the bands' words share cache lines, and a
    // write to one for every point would take the line from the bands painted beside it.
    thread_local std::vector<std::uint64_t> tiles;
    tiles.assign(tileWords_, 0);
    // Where each chunk's points start in the band's order.
    thread_local std::vector<std::uint32_t> firsts;
    firsts.resize(chunks);
    std::uint32_t listed = 0;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        const Segment segment = segments_[chunk * bands + b];
        firsts[chunk] = listed;
        listed += segment.count;
        const PlacedPoint* from = placed_.data() + segment.start;
        const auto place = static_cast<std::uint64_t>(chunk) << kOffsetBits;
        for (std::uint32_t k = 0; k < segment.count; ++k) {
            const PlacedPoint& o = from[k];
            const int x0 = o.x0, x1 = o.x1;
            const int y0 = std::max<int>(o.y0, rowsFrom), y1 = std::min<int>(o.y1, rowsTo);
            mine.x0 = std::min(mine.x0, x0), mine.x1 = std::max(mine.x1, x1);
            for (int t = x0 / kTileColumns; t <= (x1 - 1) / kTileColumns; ++t)
                tiles[static_cast<std::size_t>(t >> 6)] |= std::uint64_t{1} << (t & 63);
            const std::uint64_t key =
                static_cast<std::uint64_t>(o.depthBits) << 32 | kUnshaded | place | k;
            const float perPixel = o.perPixel;
            for (int py = y0; py < y1; ++py) {
                float cy = (static_cast<float>(py) + 0.5f - o.y) * perPixel;
                std::uint64_t* row = &pixels_[Index(0, py)];
                for (int px = x0; px < x1; ++px) {
                    float cx = (static_cast<float>(px) + 0.5f - o.x) * perPixel;
                    bool inside = cx * cx + cy * cy <= 1;
                    row[px] = inside && key < row[px] ? key : row[px];
                }
            }
        }
    }
    for (std::size_t w = 0; w < tileWords_; ++w)
        bandTiles_[b * tileWords_ + w] |= tiles[w];
    if (mine.x0 >= mine.x1) return;
    Span& span = bandSpans_[b];
    span.x0 = std::min(span.x0, mine.x0), span.x1 = std::max(span.x1, mine.x1);
    ShadeBand(band, mine, firsts, listed, s);
}

void PointPainter::ShadeBand(int band, Span columns, const std::vector<std::uint32_t>& firsts,
                             std::uint32_t listed, const PointShading& s) {
    const int rowsFrom = band * kBandRows, rowsTo = std::min(height_, rowsFrom + kBandRows);
    const auto b = static_cast<std::size_t>(band), bands = static_cast<std::size_t>(bands_);
    const glm::mat3 viewAxes(s.view);
    const Vector3 colour(s.color.r, s.color.g, s.color.b);
    const Vector3 glow(s.emission.r, s.emission.g, s.emission.b);
    const Vector3 colour0(s.lightColor[0]), colour1(s.lightColor[1]);
    // Each point's lights and shade, found when it first wins a pixel of the band, kept by the
    // thread rather than in the shared records, whose lines the neighbouring bands read;
    // `stamp` tells this band's apart from what an earlier band left.
    struct Lit {
        Vector3 light0, light1;
        float shade;
        std::uint64_t stamp;
    };
    thread_local std::vector<Lit> lit;
    thread_local std::uint64_t stamp = 0;
    ++stamp;
    if (lit.size() < listed) lit.resize(listed, Lit{Vector3(0), Vector3(0), 0, 0});
    for (int py = rowsFrom; py < rowsTo; ++py) {
        std::uint64_t* row = &pixels_[Index(0, py)];
        for (int px = columns.x0; px < columns.x1; ++px) {
            const std::uint64_t held = row[px];
            if ((held & kUnshaded) == 0 || held == kEmpty) continue;
            const auto place = static_cast<std::uint32_t>(held & 0x7fffffffu);
            const std::size_t chunk = place >> kOffsetBits, offset = place & kOffsetMask;
            const PlacedPoint& o = placed_[segments_[chunk * bands + b].start + offset];
            Lit& l = lit[firsts[chunk] + offset];
            if (l.stamp != stamp) {
                Vector3 world(o.worldX, o.worldY, o.worldZ);
                l.light0 = Towards(s, viewAxes, 0, world);
                l.light1 = Towards(s, viewAxes, 1, world);
                l.shade = 0.75f + 0.5f * (static_cast<float>(o.shade) / 65535.0f);
                l.stamp = stamp;
            }
            const Vector3 light0 = l.light0, light1 = l.light1;
            const float shade = l.shade;
            const float perPixel = o.perPixel;
            float cx = (static_cast<float>(px) + 0.5f - o.x) * perPixel;
            float cy = (static_cast<float>(py) + 0.5f - o.y) * perPixel;
            Vector3 n(cx, cy, -std::sqrt(AtLeastZero(1 - cx * cx - cy * cy)));
            Vector3 light = Vector3(s.ambient) + colour0 * AtLeastZero(glm::dot(n, light0)) +
                            colour1 * AtLeastZero(glm::dot(n, light1));
            Vector3 c = colour * shade * light + glow;
            row[px] = (held & ~std::uint64_t{0xffffffffu}) | Unorm8(c.r) | Unorm8(c.g) << 8 |
                      Unorm8(c.b) << 16;
        }
    }
}

void PointPainter::Gather() {
    painted_.clear();
    const int tileCount = (width_ + kTileColumns - 1) / kTileColumns;
    for (int band = 0; band < bands_; ++band) {
        const Span& span = bandSpans_[static_cast<std::size_t>(band)];
        if (span.x0 >= span.x1) continue;
        const std::uint64_t* tiles = &bandTiles_[static_cast<std::size_t>(band) * tileWords_];
        auto reached = [tiles](int t) { return (tiles[t >> 6] >> (t & 63) & 1) != 0; };
        const int y0 = band * kBandRows, y1 = std::min(height_, y0 + kBandRows);
        for (int t = 0; t < tileCount;) {
            if (!reached(t)) {
                ++t;
                continue;
            }
            const int first = t;
            while (t < tileCount && reached(t))
                ++t;
            painted_.push_back({std::max(span.x0, first * kTileColumns), y0,
                                std::min(span.x1, t * kTileColumns), y1});
        }
    }
}

}  // namespace orrery
