// Sixteen lanes with AVX-512 (F and VL). This file alone is compiled for AVX-512, and runs only
// where the processor reports both; its masks are the processor's own mask registers.
#include "simulation/nbody_kernel.hpp"

#include "platform/build_target.hpp"

#if defined(ORRERY_X86_64) && defined(__AVX512F__)
// GCC's AVX-512 headers start some results from a deliberately undefined vector, which its own
// flow analysis then reports as possibly uninitialized.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace orrery {
namespace {

struct Avx512Lanes {
    using F = __m512;
    using M = __mmask16;
    static constexpr std::size_t W = 16;
    static constexpr unsigned kAll = 0xFFFF;
    static F Set(float v) { return _mm512_set1_ps(v); }
    static F Load(const float* p) { return _mm512_loadu_ps(p); }
    static void Store(float* p, F v) { _mm512_storeu_ps(p, v); }
    static F Lanes() {
        return _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }
    static F Add(F a, F b) { return _mm512_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm512_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm512_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm512_div_ps(a, b); }
    static F Sqrt(F a) { return _mm512_sqrt_ps(a); }
    static F Abs(F a) { return _mm512_abs_ps(a); }
    static M Eq(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
    static M Lt(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
    static M Le(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
    static M Gt(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
    static M Or(M a, M b) { return static_cast<M>(a | b); }
    // A blend takes its second operand where the mask is set.
    static F Select(M m, F a, F b) { return _mm512_mask_blend_ps(m, b, a); }
    static unsigned Bits(M m) { return m; }
    static unsigned LowestLane(unsigned bits) { return static_cast<unsigned>(__builtin_ctz(bits)); }
    static unsigned HighestLane(unsigned bits) {
        return 31u - static_cast<unsigned>(__builtin_clz(bits));
    }
    // Within each 128-bit quarter as four lanes do, then the quarters of each group of four
    // rows' results, which hold one column's rows four at a time.
    static void Transpose(F (&r)[W]) {
        F t[W], u[W];
        for (std::size_t i = 0; i < W; i += 2) {
            t[i] = _mm512_unpacklo_ps(r[i], r[i + 1]);
            t[i + 1] = _mm512_unpackhi_ps(r[i], r[i + 1]);
        }
        for (std::size_t i = 0; i < W; i += 4) {
            u[i] = _mm512_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(1, 0, 1, 0));
            u[i + 1] = _mm512_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(3, 2, 3, 2));
            u[i + 2] = _mm512_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(1, 0, 1, 0));
            u[i + 3] = _mm512_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(3, 2, 3, 2));
        }
        for (std::size_t c = 0; c < 4; ++c) {
            const F v0 = _mm512_shuffle_f32x4(u[c], u[4 + c], 0x44);
            const F v1 = _mm512_shuffle_f32x4(u[c], u[4 + c], 0xEE);
            const F v2 = _mm512_shuffle_f32x4(u[8 + c], u[12 + c], 0x44);
            const F v3 = _mm512_shuffle_f32x4(u[8 + c], u[12 + c], 0xEE);
            r[c] = _mm512_shuffle_f32x4(v0, v2, 0x88);
            r[4 + c] = _mm512_shuffle_f32x4(v0, v2, 0xDD);
            r[8 + c] = _mm512_shuffle_f32x4(v1, v3, 0x88);
            r[12 + c] = _mm512_shuffle_f32x4(v1, v3, 0xDD);
        }
    }
};

#include "simulation/nbody_kernel_body.inc"

}  // namespace

extern const KernelOps kAvx512Kernel = OpsOf<Avx512Lanes>();

}  // namespace orrery
#endif
