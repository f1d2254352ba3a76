// One lane at a time: the form for processors without vector units the kernel knows, and for
// the web build.
#include "simulation/nbody_kernel.hpp"

namespace orrery {
namespace {

struct ScalarLanes {
    using F = float;
    using M = bool;
    static constexpr std::size_t W = 1;
    static constexpr unsigned kAll = 1;
    static F Set(float v) { return v; }
    static F Load(const float* p) { return *p; }
    static void Store(float* p, F v) { *p = v; }
    static F Lanes() { return 0.0f; }
    static F Add(F a, F b) { return a + b; }
    static F Sub(F a, F b) { return a - b; }
    static F Mul(F a, F b) { return a * b; }
    static F Div(F a, F b) { return a / b; }
    static F Sqrt(F a) { return __builtin_sqrtf(a); }
    static F Abs(F a) { return __builtin_fabsf(a); }
    static M Eq(F a, F b) { return a == b; }
    static M Lt(F a, F b) { return a < b; }
    static M Le(F a, F b) { return a <= b; }
    static M Gt(F a, F b) { return a > b; }
    static M Or(M a, M b) { return a || b; }
    static F Select(M m, F a, F b) { return m ? a : b; }
    static unsigned Bits(M m) { return m ? 1u : 0u; }
    static unsigned LowestLane(unsigned) { return 0; }
    static unsigned HighestLane(unsigned) { return 0; }
    static void Transpose(F (&)[W]) {}
};

#include "simulation/nbody_kernel_body.inc"

}  // namespace

extern const KernelOps kScalarKernel = OpsOf<ScalarLanes>();

}  // namespace orrery
