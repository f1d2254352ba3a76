// Four lanes with WebAssembly's 128-bit SIMD, for the web build. Its lane operations round as
// SSE's do, so the page and the node lab compute the desktop's bits. Only the web build compiles
// this file for SIMD; a module that holds it needs an engine with SIMD (every current browser, and
// node from 16.4).
#include "simulation/nbody_kernel.hpp"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

namespace orrery {
namespace {

struct Simd128Lanes {
    using F = v128_t;
    using M = v128_t;
    static constexpr std::size_t W = 4;
    static constexpr unsigned kAll = 0xF;
    static F Set(float v) { return wasm_f32x4_splat(v); }
    static F Load(const float* p) { return wasm_v128_load(p); }
    static void Store(float* p, F v) { wasm_v128_store(p, v); }
    static F Lanes() { return wasm_f32x4_make(0, 1, 2, 3); }
    static F Add(F a, F b) { return wasm_f32x4_add(a, b); }
    static F Sub(F a, F b) { return wasm_f32x4_sub(a, b); }
    static F Mul(F a, F b) { return wasm_f32x4_mul(a, b); }
    static F Div(F a, F b) { return wasm_f32x4_div(a, b); }
    static F Sqrt(F a) { return wasm_f32x4_sqrt(a); }
    static F Abs(F a) { return wasm_f32x4_abs(a); }
    static M Eq(F a, F b) { return wasm_f32x4_eq(a, b); }
    static M Lt(F a, F b) { return wasm_f32x4_lt(a, b); }
    static M Le(F a, F b) { return wasm_f32x4_le(a, b); }
    static M Gt(F a, F b) { return wasm_f32x4_gt(a, b); }
    static M Or(M a, M b) { return wasm_v128_or(a, b); }
    static F Select(M m, F a, F b) { return wasm_v128_bitselect(a, b, m); }
    static unsigned Bits(M m) { return wasm_i32x4_bitmask(m); }
    static unsigned LowestLane(unsigned bits) { return static_cast<unsigned>(__builtin_ctz(bits)); }
    static unsigned HighestLane(unsigned bits) {
        return 31u - static_cast<unsigned>(__builtin_clz(bits));
    }
    static void Transpose(F (&r)[W]) {
        const F t0 = wasm_i32x4_shuffle(r[0], r[1], 0, 4, 1, 5);
        const F t1 = wasm_i32x4_shuffle(r[0], r[1], 2, 6, 3, 7);
        const F t2 = wasm_i32x4_shuffle(r[2], r[3], 0, 4, 1, 5);
        const F t3 = wasm_i32x4_shuffle(r[2], r[3], 2, 6, 3, 7);
        r[0] = wasm_i32x4_shuffle(t0, t2, 0, 1, 4, 5);
        r[1] = wasm_i32x4_shuffle(t0, t2, 2, 3, 6, 7);
        r[2] = wasm_i32x4_shuffle(t1, t3, 0, 1, 4, 5);
        r[3] = wasm_i32x4_shuffle(t1, t3, 2, 3, 6, 7);
    }
};

#include "simulation/nbody_kernel_body.inc"

}  // namespace

extern const KernelOps kSimd128Kernel = OpsOf<Simd128Lanes>();

}  // namespace orrery
#endif
