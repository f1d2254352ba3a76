#include "platform/sdl/point_placing.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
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

// std::ceil(v) as an int, and INT_MIN where that is out of range or NaN, as x86 converts: a
// bare cast would leave those to the compiler, and WebAssembly's optimiser folds them otherwise.
int CeilToInt(float v) {
    float up = std::ceil(v);
    return std::abs(up) < 2147483648.0f ? static_cast<int>(up) : INT32_MIN;
}

// The pixels [first, last) whose centres lie in [low, high): GL's rule for a point's square,
// which takes a centre on its lower edge and leaves one on its upper edge. A square too large
// for an int is not drawn.
void Covered(float low, float high, int limit, int& first, int& last) {
    first = std::max(0, CeilToInt(low - 0.5f));
    last = std::min(limit, CeilToInt(high - 0.5f));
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

#if defined(__SSE2__)
// Four lanes of x86's SSE2. std::max(a, b) is (a < b) ? b : a, and _mm_max_ps(b, a) is
// (b > a) ? b : a: the same lane for lane, NaN included.
constexpr bool kFourLanes = true;
using Floats = __m128;
using Ints = __m128i;

Floats Splat(float v) {
    return _mm_set1_ps(v);
}
Floats Add(Floats a, Floats b) {
    return _mm_add_ps(a, b);
}
Floats Sub(Floats a, Floats b) {
    return _mm_sub_ps(a, b);
}
Floats Mul(Floats a, Floats b) {
    return _mm_mul_ps(a, b);
}
Floats Div(Floats a, Floats b) {
    return _mm_div_ps(a, b);
}
Floats Max(Floats a, Floats b) {
    return _mm_max_ps(b, a);
}
Floats Abs(Floats v) {
    return _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
}
Floats Above(Floats a, Floats b) {
    return _mm_cmpgt_ps(a, b);
}
Floats NotAbove(Floats a, Floats b) {
    return _mm_cmpngt_ps(a, b);
}
Floats Both(Floats a, Floats b) {
    return _mm_and_ps(a, b);
}
int LaneBits(Floats mask) {
    return _mm_movemask_ps(mask);
}
Ints SplatInt(int v) {
    return _mm_set1_epi32(v);
}
Ints Below(Ints a, Ints b) {
    return _mm_cmplt_epi32(a, b);
}
int IntLaneBits(Ints mask) {
    return _mm_movemask_ps(_mm_castsi128_ps(mask));
}
Ints BothInts(Ints a, Ints b) {
    return _mm_and_si128(a, b);
}
void Store(float* to, Floats v) {
    _mm_store_ps(to, v);
}
void StoreInts(int* to, Ints v) {
    _mm_store_si128(reinterpret_cast<__m128i*>(to), v);
}

Ints MaxInt(Ints a, Ints b) {
    Ints aSmaller = _mm_cmplt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(aSmaller, b), _mm_andnot_si128(aSmaller, a));
}

Ints MinInt(Ints a, Ints b) {
    Ints bSmaller = _mm_cmplt_epi32(b, a);
    return _mm_or_si128(_mm_and_si128(bSmaller, b), _mm_andnot_si128(bSmaller, a));
}

// CeilToInt: truncated, one up where that fell short; out of range and NaN give INT_MIN, or
// one above it, which either bound rejects the same.
Ints CeilInt(Floats v) {
    Ints t = _mm_cvttps_epi32(v);
    Floats fellShort = _mm_cmplt_ps(_mm_cvtepi32_ps(t), v);
    return _mm_sub_epi32(t, _mm_castps_si128(fellShort));
}

// Four points' x, y and z, lane by lane.
void LoadCentres(const PackedPoint* p, Floats& x, Floats& y, Floats& z) {
    x = _mm_loadu_ps(&p[0].x), y = _mm_loadu_ps(&p[1].x), z = _mm_loadu_ps(&p[2].x);
    Floats rest = _mm_loadu_ps(&p[3].x);
    _MM_TRANSPOSE4_PS(x, y, z, rest);
}

Floats FourRadii(const PackedPoint* p, Radii& radii) {
    return _mm_setr_ps(radii.Of(p[0].radius), radii.Of(p[1].radius), radii.Of(p[2].radius),
                       radii.Of(p[3].radius));
}
#elif defined(__wasm_simd128__)
// Four lanes of WebAssembly's SIMD. Its pmax is (a < b) ? b : a, std::max to the NaN.
constexpr bool kFourLanes = true;
using Floats = v128_t;
using Ints = v128_t;

Floats Splat(float v) {
    return wasm_f32x4_splat(v);
}
Floats Add(Floats a, Floats b) {
    return wasm_f32x4_add(a, b);
}
Floats Sub(Floats a, Floats b) {
    return wasm_f32x4_sub(a, b);
}
Floats Mul(Floats a, Floats b) {
    return wasm_f32x4_mul(a, b);
}
Floats Div(Floats a, Floats b) {
    return wasm_f32x4_div(a, b);
}
Floats Max(Floats a, Floats b) {
    return wasm_f32x4_pmax(a, b);
}
Floats Abs(Floats v) {
    return wasm_f32x4_abs(v);
}
Floats Above(Floats a, Floats b) {
    return wasm_f32x4_gt(a, b);
}
Floats NotAbove(Floats a, Floats b) {
    return wasm_v128_not(wasm_f32x4_gt(a, b));
}
Floats Both(Floats a, Floats b) {
    return wasm_v128_and(a, b);
}
int LaneBits(Floats mask) {
    return static_cast<int>(wasm_i32x4_bitmask(mask));
}
Ints SplatInt(int v) {
    return wasm_i32x4_splat(v);
}
Ints Below(Ints a, Ints b) {
    return wasm_i32x4_lt(a, b);
}
int IntLaneBits(Ints mask) {
    return static_cast<int>(wasm_i32x4_bitmask(mask));
}
Ints BothInts(Ints a, Ints b) {
    return wasm_v128_and(a, b);
}
void Store(float* to, Floats v) {
    wasm_v128_store(to, v);
}
void StoreInts(int* to, Ints v) {
    wasm_v128_store(to, v);
}
Ints MaxInt(Ints a, Ints b) {
    return wasm_i32x4_max(a, b);
}
Ints MinInt(Ints a, Ints b) {
    return wasm_i32x4_min(a, b);
}

// CeilToInt: the ceiling truncated where its size is below 2^31, and INT_MIN elsewhere, NaN
// included.
Ints CeilInt(Floats v) {
    Floats up = wasm_f32x4_ceil(v);
    Floats inRange = wasm_f32x4_lt(wasm_f32x4_abs(up), wasm_f32x4_splat(2147483648.0f));
    return wasm_v128_bitselect(wasm_i32x4_trunc_sat_f32x4(up), wasm_i32x4_splat(INT32_MIN),
                               inRange);
}

void LoadCentres(const PackedPoint* p, Floats& x, Floats& y, Floats& z) {
    v128_t r0 = wasm_v128_load(&p[0]), r1 = wasm_v128_load(&p[1]), r2 = wasm_v128_load(&p[2]),
           r3 = wasm_v128_load(&p[3]);
    v128_t low01 = wasm_i32x4_shuffle(r0, r1, 0, 4, 1, 5);
    v128_t low23 = wasm_i32x4_shuffle(r2, r3, 0, 4, 1, 5);
    v128_t high01 = wasm_i32x4_shuffle(r0, r1, 2, 6, 3, 7);
    v128_t high23 = wasm_i32x4_shuffle(r2, r3, 2, 6, 3, 7);
    x = wasm_i32x4_shuffle(low01, low23, 0, 1, 4, 5);
    y = wasm_i32x4_shuffle(low01, low23, 2, 3, 6, 7);
    z = wasm_i32x4_shuffle(high01, high23, 0, 1, 4, 5);
}

Floats FourRadii(const PackedPoint* p, Radii& radii) {
    float r0 = radii.Of(p[0].radius), r1 = radii.Of(p[1].radius), r2 = radii.Of(p[2].radius),
          r3 = radii.Of(p[3].radius);
    return wasm_f32x4_make(r0, r1, r2, r3);
}
#else
constexpr bool kFourLanes = false;
#endif

#if defined(__SSE2__) || defined(__wasm_simd128__)
struct Lanes4 {
    Floats x, y, z, w;
};

[[gnu::always_inline]] inline Lanes4 Times4(const Matrix4& m, Floats x, Floats y, Floats z,
                                            Floats w) {
    auto row = [&](int i) {
        return Add(Add(Mul(Splat(m[0][i]), x), Mul(Splat(m[1][i]), y)),
                   Add(Mul(Splat(m[2][i]), z), Mul(Splat(m[3][i]), w)));
    };
    return {row(0), row(1), row(2), row(3)};
}

// The pixels four points cover along one axis, and which lanes cover any; the same rule as
// Covered.
struct Extents4 {
    alignas(16) int x0[4], x1[4], y0[4], y1[4];
};

int CoverFour(Floats x, Floats y, Floats halfSize, const PointScreen& s, Extents4& e) {
    const Floats half = Splat(0.5f);
    auto covered = [&](Floats at, int limit, int* first, int* last) {
        Ints from = MaxInt(SplatInt(0), CeilInt(Sub(Sub(at, halfSize), half)));
        Ints to = MinInt(SplatInt(limit), CeilInt(Sub(Add(at, halfSize), half)));
        StoreInts(first, from), StoreInts(last, to);
        return Below(from, to);
    };
    Ints alongX = covered(x, s.width, e.x0, e.x1);
    Ints alongY = covered(y, s.height, e.y0, e.y1);
    return IntLaneBits(BothInts(alongX, alongY));
}

// PlaceOne for four points; returns how many it wrote.
std::size_t PlaceFour(const PackedPoint* p, Radii& radii, const PointScreen& s, PlacedPoint* out) {
    Floats px, py, pz;
    LoadCentres(p, px, py, pz);
    const Floats one = Splat(1.0f), half = Splat(0.5f);
    Lanes4 centre = Times4(s.view, px, py, pz, one);
    Lanes4 clip = Times4(s.projection, centre.x, centre.y, centre.z, centre.w);
    auto inside = [&](Floats v) { return NotAbove(Abs(v), clip.w); };
    Floats kept = Both(Above(clip.w, Splat(0.0f)),
                       Both(Both(inside(clip.x), inside(clip.y)), inside(clip.z)));
    if (LaneBits(kept) == 0) return 0;
    auto toScreen = [&](Floats v, int size) {
        return Mul(Add(Mul(Div(v, clip.w), half), half), Splat(static_cast<float>(size)));
    };
    Floats x = toScreen(clip.x, s.width), y = toScreen(clip.y, s.height);
    Floats across = Div(Mul(Mul(Splat(2.0f), FourRadii(p, radii)), Splat(s.pixelsPerUnit)),
                        Max(centre.z, Splat(0.01f)));
    Floats halfSize = Mul(Max(across, one), half);
    Extents4 e;
    const int lanes = LaneBits(kept) & CoverFour(x, y, halfSize, s, e);
    if (lanes == 0) return 0;
    Floats depth = Add(Mul(Div(clip.z, clip.w), half), half);
    alignas(16) float xs[4], ys[4], halves[4], depths[4];
    Store(xs, x), Store(ys, y), Store(halves, halfSize), Store(depths, depth);
    std::size_t written = 0;
    for (int k = 0; k < 4; ++k) {
        if ((lanes >> k & 1) == 0) continue;
        Keep(p[k], xs[k], ys[k], halves[k], depths[k], e.x0[k], e.x1[k], e.y0[k], e.y1[k],
             out[written++]);
    }
    return written;
}
#else
std::size_t PlaceFour(const PackedPoint*, Radii&, const PointScreen&, PlacedPoint*) {
    return 0;
}
#endif

}  // namespace

std::size_t PlacePoints(const PackedPoint* points, std::size_t count, const PointScreen& screen,
                        PlacedPoint* out) {
    Radii radii;
    std::size_t i = 0, written = 0;
    if (kFourLanes) {
        for (; i + 4 <= count; i += 4)
            written += PlaceFour(points + i, radii, screen, out + written);
    }
    for (; i < count; ++i)
        written += PlaceOne(points[i], radii.Of(points[i].radius), screen, out[written]);
    return written;
}

std::size_t PlacePointsOneAtATime(const PackedPoint* points, std::size_t count,
                                  const PointScreen& screen, PlacedPoint* out) {
    Radii radii;
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i)
        written += PlaceOne(points[i], radii.Of(points[i].radius), screen, out[written]);
    return written;
}

}  // namespace orrery
