// The limit probe: the bare exact pull and collision distance of every planet on every particle
// over contiguous arrays, at a vector width the processor runs (the widest unless asked), on one
// thread. Nothing
// else of the cycle is in it, so no cycle can be faster per pair.
#include "limit_probe.hpp"

#include <string_view>

#include "platform/build_target.hpp"

#ifdef ORRERY_X86_64
// GCC's AVX-512 headers start some results from a deliberately undefined vector, which its own
// flow analysis then reports as possibly uninitialized.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace orrery::bench {

__attribute__((target("avx2"))) static void ProbeAvx2(const ProbeArrays& a) {
    const __m256 zero = _mm256_setzero_ps(), floor = _mm256_set1_ps(1e-4f);
    for (std::size_t i = 0; i < a.particles; i += 8) {
        __m256 x = _mm256_loadu_ps(a.x + i), y = _mm256_loadu_ps(a.y + i);
        __m256 dx = zero, dy = zero;
        unsigned near = 0;
        for (std::size_t m = 0; m < a.planets; ++m) {
            __m256 ex = _mm256_sub_ps(_mm256_set1_ps(a.px[m]), x);
            __m256 ey = _mm256_sub_ps(_mm256_set1_ps(a.py[m]), y);
            __m256 s = _mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey));
            __m256 d = _mm256_sqrt_ps(s);
            __m256 q = _mm256_mul_ps(s, d);
            q = _mm256_blendv_ps(q, floor, _mm256_cmp_ps(q, zero, _CMP_EQ_OQ));
            __m256 mass = _mm256_set1_ps(a.mass[m]);
            dx = _mm256_add_ps(dx, _mm256_mul_ps(_mm256_div_ps(ex, q), mass));
            dy = _mm256_add_ps(dy, _mm256_mul_ps(_mm256_div_ps(ey, q), mass));
            near |= static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_cmp_ps(d, _mm256_set1_ps(a.reach[m]), _CMP_LT_OQ)));
        }
        _mm256_storeu_ps(a.dx + i, dx);
        _mm256_storeu_ps(a.dy + i, dy);
        a.near[i / 8] = near;
    }
}

// The same over 16 lanes, its masks in mask registers.
__attribute__((target("avx512f,avx512vl"))) static void ProbeAvx512(const ProbeArrays& a) {
    const __m512 zero = _mm512_setzero_ps(), floor = _mm512_set1_ps(1e-4f);
    for (std::size_t i = 0; i < a.particles; i += 16) {
        __m512 x = _mm512_loadu_ps(a.x + i), y = _mm512_loadu_ps(a.y + i);
        __m512 dx = zero, dy = zero;
        unsigned near = 0;
        for (std::size_t m = 0; m < a.planets; ++m) {
            __m512 ex = _mm512_sub_ps(_mm512_set1_ps(a.px[m]), x);
            __m512 ey = _mm512_sub_ps(_mm512_set1_ps(a.py[m]), y);
            __m512 s = _mm512_add_ps(_mm512_mul_ps(ex, ex), _mm512_mul_ps(ey, ey));
            __m512 d = _mm512_sqrt_ps(s);
            __m512 q = _mm512_mul_ps(s, d);
            q = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(q, zero, _CMP_EQ_OQ), q, floor);
            __m512 mass = _mm512_set1_ps(a.mass[m]);
            dx = _mm512_add_ps(dx, _mm512_mul_ps(_mm512_div_ps(ex, q), mass));
            dy = _mm512_add_ps(dy, _mm512_mul_ps(_mm512_div_ps(ey, q), mass));
            near |= _mm512_cmp_ps_mask(d, _mm512_set1_ps(a.reach[m]), _CMP_LT_OQ);
        }
        _mm512_storeu_ps(a.dx + i, dx);
        _mm512_storeu_ps(a.dy + i, dy);
        a.near[i / 16] = near;
    }
}

static void ProbeSse(const ProbeArrays& a) {
    const __m128 zero = _mm_setzero_ps(), floor = _mm_set1_ps(1e-4f);
    for (std::size_t i = 0; i < a.particles; i += 4) {
        __m128 x = _mm_loadu_ps(a.x + i), y = _mm_loadu_ps(a.y + i);
        __m128 dx = zero, dy = zero;
        unsigned near = 0;
        for (std::size_t m = 0; m < a.planets; ++m) {
            __m128 ex = _mm_sub_ps(_mm_set1_ps(a.px[m]), x);
            __m128 ey = _mm_sub_ps(_mm_set1_ps(a.py[m]), y);
            __m128 s = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
            __m128 d = _mm_sqrt_ps(s);
            __m128 q = _mm_mul_ps(s, d);
            __m128 z = _mm_cmpeq_ps(q, zero);
            q = _mm_or_ps(_mm_and_ps(z, floor), _mm_andnot_ps(z, q));
            __m128 mass = _mm_set1_ps(a.mass[m]);
            dx = _mm_add_ps(dx, _mm_mul_ps(_mm_div_ps(ex, q), mass));
            dy = _mm_add_ps(dy, _mm_mul_ps(_mm_div_ps(ey, q), mass));
            near |=
                static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(d, _mm_set1_ps(a.reach[m]))));
        }
        _mm_storeu_ps(a.dx + i, dx);
        _mm_storeu_ps(a.dy + i, dy);
        a.near[i / 4] = near;
    }
}

bool ProbeRuns(std::string_view width) {
    if (width == "avx512")
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    if (width == "avx2") return __builtin_cpu_supports("avx2");
    return width == "sse";
}

const char* RunProbe(const ProbeArrays& arrays, std::string_view width) {
    if (width.empty()) width = ProbeRuns("avx512") ? "avx512" : ProbeRuns("avx2") ? "avx2" : "sse";
    if (width == "avx512" && ProbeRuns(width)) {
        ProbeAvx512(arrays);
        return "avx512";
    }
    if (width == "avx2" && ProbeRuns(width)) {
        ProbeAvx2(arrays);
        return "avx2";
    }
    ProbeSse(arrays);
    return "sse";
}

}  // namespace orrery::bench
#endif
