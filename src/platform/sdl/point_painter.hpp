#pragma once
// Paints the small bodies' points on the processor, for drivers that rasterise in software.
// There a GL point costs its driver more on the calling thread than all of its pixels cost
// here: a belt of a hundred thousand points would take the whole frame. Each point lands on the
// pixels the GL point would cover (pixel centres inside its square and its disc), with the
// shading the point shaders give it and the depth GL gives its centre; the nearest point wins
// a pixel, the smaller colour on a tie. The screen is cut into bands of rows, each painted by
// one thread from the points that reach it, in the order they came, so any number of threads
// paints the same picture, and no two threads write near each other. The renderer uploads what
// was painted and draws it where the points would have been drawn, depth and all.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/math.hpp"
#include "platform/sdl/impostor_packing.hpp"
#include "platform/sdl/point_placing.hpp"

namespace orrery {

class TaskRunner;

// What every point of one batch shares: the camera, the batch's look and the two lights its
// points take (xyz position and range; rgb colour times intensity).
struct PointShading {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    float pixelsPerUnit = 1;
    Color color;
    Color emission{0, 0, 0, 1};
    float ambient = 0;
    int lightCount = 0;
    Vector4 lightPosition[2];
    Vector4 lightColor[2];
};

// A rectangle of pixels [x0, x1) by [y0, y1), rows counted from the bottom.
struct PaintedRect {
    int x0, y0, x1, y1;
};

class PointPainter {
  public:
    // Rows of pixels that one thread paints at a time, and that share one painted rectangle.
    static constexpr int kBandRows = 8;
    // Columns of pixels in a tile: a band's rectangles leave out the tiles nothing reached, as
    // the hole in the middle of a belt, which then is neither uploaded nor drawn.
    static constexpr int kTileColumns = 32;
    // A pixel nothing was painted on.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    // Readies a frame of that size: clears what the last one painted (everything, at a new
    // size).
    void Begin(int width, int height, TaskRunner& tasks);
    void Paint(const std::vector<PackedPoint>& points, const PointShading& shading,
               TaskRunner& tasks);

    int width() const { return width_; }
    int height() const { return height_; }
    // Per pixel, bottom row first: the depth's float bits above red, green and blue in the
    // low three bytes; kEmpty where nothing was painted.
    const std::uint64_t* pixels() const { return pixels_.data(); }
    std::uint64_t PixelAt(int x, int y) const { return pixels_[Index(x, y)]; }
    // Where this frame painted: within each band of rows, one rectangle per run of columns of
    // tiles that hold anything; every pixel outside them is empty.
    const std::vector<PaintedRect>& painted() const { return painted_; }

  private:
    // A chunk's points that reach one band: `count` records from `start` in `placed_`.
    struct Segment {
        std::uint32_t start, count;
    };
    struct Span {
        int x0, x1;  // x1 exclusive; x0 >= x1 when empty
    };
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    // Places the chunk's points and files them band by band where `placed_` has room;
    // false when it had none.
    bool PlaceChunk(const PackedPoint* points, std::size_t chunk, std::size_t begin,
                    std::size_t end, const PointShading& s);
    void PaintBand(int band, std::size_t chunks, const PointShading& s);
    void ShadeBand(int band, Span columns, const std::vector<std::uint32_t>& firsts,
                   std::uint32_t listed, const PointShading& s);
    void Gather();

    int width_ = 0, height_ = 0, bands_ = 0;
    std::vector<std::uint64_t> pixels_;
    // Every chunk's placed points, band after band within the chunk; the chunks take their
    // room in whatever order they finish, and each band reads them back in the chunks' order.
    std::vector<PlacedPoint> placed_;
    std::atomic<std::size_t> placedUsed_{0};
    // Chunk-major, as the chunks write them: band b's segment of chunk c at c * bands + b.
    std::vector<Segment> segments_;
    std::vector<Span> bandSpans_;
    // Per band, `tileWords_` words of one bit a tile that some point reached this frame.
    std::vector<std::uint64_t> bandTiles_;
    std::size_t tileWords_ = 1;
    std::vector<PaintedRect> painted_;
};

}  // namespace orrery
