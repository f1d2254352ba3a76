// Four lanes with SSE2, which every x86-64 processor has.
#include "simulation/nbody_kernel.hpp"

#include "platform/build_target.hpp"

#if defined(ORRERY_X86_64)
#include <immintrin.h>

namespace orrery {
namespace {

struct SseLanes {
    using F = __m128;
    using M = __m128;
    static constexpr std::size_t W = 4;
    static constexpr unsigned kAll = 0xF;
    static F Set(float v) { return _mm_set1_ps(v); }
    static F Load(const float* p) { return _mm_loadu_ps(p); }
    static void Store(float* p, F v) { _mm_storeu_ps(p, v); }
    static F Lanes() { return _mm_setr_ps(0, 1, 2, 3); }
    static F Add(F a, F b) { return _mm_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
    static F Sqrt(F a) { return _mm_sqrt_ps(a); }
    static F Abs(F a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
    static M Eq(F a, F b) { return _mm_cmpeq_ps(a, b); }
    static M Lt(F a, F b) { return _mm_cmplt_ps(a, b); }
    static M Le(F a, F b) { return _mm_cmple_ps(a, b); }
    static M Gt(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static M Or(M a, M b) { return _mm_or_ps(a, b); }
    static F Select(M m, F a, F b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
    static unsigned Bits(M m) { return static_cast<unsigned>(_mm_movemask_ps(m)); }
    static unsigned LowestLane(unsigned bits) { return static_cast<unsigned>(__builtin_ctz(bits)); }
    static unsigned HighestLane(unsigned bits) {
        return 31u - static_cast<unsigned>(__builtin_clz(bits));
    }
    static void Transpose(F (&r)[W]) { _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]); }
};

#include "simulation/nbody_kernel_body.inc"

}  // namespace

extern const KernelOps kSseKernel = OpsOf<SseLanes>();

}  // namespace orrery
#endif
