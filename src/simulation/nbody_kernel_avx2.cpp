// Eight lanes with AVX2. This file alone is compiled for AVX2, and runs only where the
// processor reports it.
#include "simulation/nbody_kernel.hpp"

#include "platform/build_target.hpp"

#if defined(ORRERY_X86_64) && defined(__AVX2__)
#include <immintrin.h>

namespace orrery {
namespace {

struct Avx2Lanes {
    using F = __m256;
    using M = __m256;
    static constexpr std::size_t W = 8;
    static constexpr unsigned kAll = 0xFF;
    static F Set(float v) { return _mm256_set1_ps(v); }
    static F Load(const float* p) { return _mm256_loadu_ps(p); }
    static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
    static F Lanes() { return _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    static F Sqrt(F a) { return _mm256_sqrt_ps(a); }
    static F Abs(F a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
    static M Eq(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    static M Lt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static M Le(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static M Gt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static M Or(M a, M b) { return _mm256_or_ps(a, b); }
    static F Select(M m, F a, F b) { return _mm256_blendv_ps(b, a, m); }
    static unsigned Bits(M m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }
    static unsigned LowestLane(unsigned bits) { return static_cast<unsigned>(__builtin_ctz(bits)); }
    static unsigned HighestLane(unsigned bits) {
        return 31u - static_cast<unsigned>(__builtin_clz(bits));
    }
    // Rows of pairs, then of quads within each half, then halves.
    static void Transpose(F (&r)[W]) {
        F t[W], u[W];
        for (std::size_t i = 0; i < W; i += 2) {
            t[i] = _mm256_unpacklo_ps(r[i], r[i + 1]);
            t[i + 1] = _mm256_unpackhi_ps(r[i], r[i + 1]);
        }
        for (std::size_t i = 0; i < W; i += 4) {
            u[i] = _mm256_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(1, 0, 1, 0));
            u[i + 1] = _mm256_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(3, 2, 3, 2));
            u[i + 2] = _mm256_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(1, 0, 1, 0));
            u[i + 3] = _mm256_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(3, 2, 3, 2));
        }
        for (std::size_t i = 0; i < 4; ++i) {
            r[i] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x20);
            r[i + 4] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x31);
        }
    }
};

#include "simulation/nbody_kernel_body.inc"

}  // namespace

extern const KernelOps kAvx2Kernel = OpsOf<Avx2Lanes>();

}  // namespace orrery
#endif
