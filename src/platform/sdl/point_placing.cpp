#include "platform/sdl/point_placing.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orrery {

namespace {

// m * v as glm sums it, written out so that it is inlined in the per-point loop.
[[gnu::always_inline]] inline Vector4 Times(const Matrix4& m, float x, float y, float z, float w) {
    auto row = [&](int i) { return (m[0][i] * x + m[1][i] * y) + (m[2][i] * z + m[3][i] * w); };
    return {row(0), row(1), row(2), row(3)};
}

std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The pixels [first, last) whose centres lie in [low, high): GL's rule for a point's square,
// which takes a centre on its lower edge and leaves one on its upper edge.
void Covered(float low, float high, int limit, int& first, int& last) {
    first = std::max(0, static_cast<int>(std::ceil(low - 0.5f)));
    last = std::min(limit, static_cast<int>(std::ceil(high - 0.5f)));
}

// The batch's bodies mostly share one size: its half float is read once per run of it.
class Radii {
  public:
    float Of(std::uint16_t half) {
        if (half != last_) last_ = half, radius_ = FromHalf(half);
        return radius_;
    }

  private:
    std::uint16_t last_ = 0;
    float radius_ = 0;
};

void Keep(const PackedPoint& p, float x, float y, float half, float depth, int x0, int x1, int y0,
          int y1, PlacedPoint& o) {
    o.x = x, o.y = y, o.perPixel = 1 / half;
    o.depthBits = FloatBits(depth);
    o.x0 = static_cast<std::uint16_t>(x0), o.x1 = static_cast<std::uint16_t>(x1);
    o.y0 = static_cast<std::uint16_t>(y0), o.y1 = static_cast<std::uint16_t>(y1);
    o.worldX = p.x, o.worldY = p.y, o.worldZ = p.z;
    o.shade = p.shade;
}

bool PlaceOne(const PackedPoint& p, float radius, const PointScreen& s, PlacedPoint& o) {
    Vector4 centre = Times(s.view, p.x, p.y, p.z, 1.0f);
    Vector4 clip = Times(s.projection, centre.x, centre.y, centre.z, centre.w);
    // GL keeps a point only when its centre lies in the view.
    if (!(clip.w > 0) || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w ||
        std::abs(clip.z) > clip.w)
        return false;
    float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(s.width);
    float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(s.height);
    float size = std::max(2.0f * radius * s.pixelsPerUnit / std::max(centre.z, 0.01f), 1.0f);
    float half = size * 0.5f;
    int x0, x1, y0, y1;
    Covered(x - half, x + half, s.width, x0, x1);
    Covered(y - half, y + half, s.height, y0, y1);
    if (x0 >= x1 || y0 >= y1) return false;
    Keep(p, x, y, half, clip.z / clip.w * 0.5f + 0.5f, x0, x1, y0, y1, o);
    return true;
}

#ifdef __SSE2__
// std::max(a, b) is (a < b) ? b : a, and _mm_max_ps(b, a) is (b > a) ? b : a: the same lane
// for lane, NaN included.
__m128 Max(__m128 a, __m128 b) {
    return _mm_max_ps(b, a);
}

__m128i MaxInt(__m128i a, __m128i b) {
    __m128i aSmaller = _mm_cmplt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(aSmaller, b), _mm_andnot_si128(aSmaller, a));
}

__m128i MinInt(__m128i a, __m128i b) {
    __m128i bSmaller = _mm_cmplt_epi32(b, a);
    return _mm_or_si128(_mm_and_si128(bSmaller, b), _mm_andnot_si128(bSmaller, a));
}

// static_cast<int>(std::ceil(v)) as x86 gives it: truncated, one up where that fell short;
// out of range and NaN give the same INT_MIN, or one above it where either bound rejects it.
__m128i CeilInt(__m128 v) {
    __m128i t = _mm_cvttps_epi32(v);
    __m128 fellShort = _mm_cmplt_ps(_mm_cvtepi32_ps(t), v);
    return _mm_sub_epi32(t, _mm_castps_si128(fellShort));
}

struct Lanes4 {
    __m128 x, y, z, w;
};

[[gnu::always_inline]] inline Lanes4 Times4(const Matrix4& m, __m128 x, __m128 y, __m128 z,
                                            __m128 w) {
    auto row = [&](int i) {
        return _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(m[0][i]), x), _mm_mul_ps(_mm_set1_ps(m[1][i]), y)),
            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(m[2][i]), z), _mm_mul_ps(_mm_set1_ps(m[3][i]), w)));
    };
    return {row(0), row(1), row(2), row(3)};
}

// PlaceOne for four points; returns how many it wrote.
std::size_t PlaceFour(const PackedPoint* p, Radii& radii, const PointScreen& s, PlacedPoint* out) {
    __m128 px = _mm_loadu_ps(&p[0].x), py = _mm_loadu_ps(&p[1].x), pz = _mm_loadu_ps(&p[2].x),
           rest = _mm_loadu_ps(&p[3].x);
    _MM_TRANSPOSE4_PS(px, py, pz, rest);
    const __m128 one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    Lanes4 centre = Times4(s.view, px, py, pz, one);
    Lanes4 clip = Times4(s.projection, centre.x, centre.y, centre.z, centre.w);
    const __m128 sign = _mm_set1_ps(-0.0f);
    auto inside = [&](__m128 v) { return _mm_cmpngt_ps(_mm_andnot_ps(sign, v), clip.w); };
    __m128 kept =
        _mm_and_ps(_mm_cmpgt_ps(clip.w, _mm_setzero_ps()),
                   _mm_and_ps(_mm_and_ps(inside(clip.x), inside(clip.y)), inside(clip.z)));
    if (_mm_movemask_ps(kept) == 0) return 0;
    auto toScreen = [&](__m128 v, int size) {
        return _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_div_ps(v, clip.w), half), half),
                          _mm_set1_ps(static_cast<float>(size)));
    };
    __m128 x = toScreen(clip.x, s.width), y = toScreen(clip.y, s.height);
    __m128 radius = _mm_setr_ps(radii.Of(p[0].radius), radii.Of(p[1].radius), radii.Of(p[2].radius),
                                radii.Of(p[3].radius));
    __m128 across =
        _mm_div_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(2.0f), radius), _mm_set1_ps(s.pixelsPerUnit)),
                   Max(centre.z, _mm_set1_ps(0.01f)));
    __m128 halfSize = _mm_mul_ps(Max(across, one), half);
    auto covered = [&](__m128 at, int limit, __m128i& first, __m128i& last) {
        first = MaxInt(_mm_setzero_si128(), CeilInt(_mm_sub_ps(_mm_sub_ps(at, halfSize), half)));
        last = MinInt(_mm_set1_epi32(limit), CeilInt(_mm_sub_ps(_mm_add_ps(at, halfSize), half)));
    };
    __m128i x0, x1, y0, y1;
    covered(x, s.width, x0, x1);
    covered(y, s.height, y0, y1);
    __m128i some = _mm_and_si128(_mm_cmplt_epi32(x0, x1), _mm_cmplt_epi32(y0, y1));
    const int lanes = _mm_movemask_ps(_mm_and_ps(kept, _mm_castsi128_ps(some)));
    if (lanes == 0) return 0;
    __m128 depth = _mm_add_ps(_mm_mul_ps(_mm_div_ps(clip.z, clip.w), half), half);
    alignas(16) float xs[4], ys[4], halves[4], depths[4];
    alignas(16) int x0s[4], x1s[4], y0s[4], y1s[4];
    _mm_store_ps(xs, x), _mm_store_ps(ys, y), _mm_store_ps(halves, halfSize);
    _mm_store_ps(depths, depth);
    _mm_store_si128(reinterpret_cast<__m128i*>(x0s), x0);
    _mm_store_si128(reinterpret_cast<__m128i*>(x1s), x1);
    _mm_store_si128(reinterpret_cast<__m128i*>(y0s), y0);
    _mm_store_si128(reinterpret_cast<__m128i*>(y1s), y1);
    std::size_t written = 0;
    for (int k = 0; k < 4; ++k) {
        if ((lanes >> k & 1) == 0) continue;
        Keep(p[k], xs[k], ys[k], halves[k], depths[k], x0s[k], x1s[k], y0s[k], y1s[k],
             out[written++]);
    }
    return written;
}
#endif

}  // namespace

std::size_t PlacePoints(const PackedPoint* points, std::size_t count, const PointScreen& screen,
                        PlacedPoint* out) {
    Radii radii;
    std::size_t i = 0, written = 0;
#ifdef __SSE2__
    for (; i + 4 <= count; i += 4)
        written += PlaceFour(points + i, radii, screen, out + written);
#endif
    for (; i < count; ++i)
        written += PlaceOne(points[i], radii.Of(points[i].radius), screen, out[written]);
    return written;
}

}  // namespace orrery
