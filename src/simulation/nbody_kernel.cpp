#include "simulation/nbody_kernel.hpp"

#include <cmath>

#include "platform/build_target.hpp"

namespace orrery {

std::int64_t FirstWithin(const float* x, const float* y, std::size_t from, std::size_t count,
                         float px, float py, float reach) {
    for (std::size_t i = from; i < count; ++i) {
        float ex = px - x[i];
        float ey = py - y[i];
        if (std::sqrt(ex * ex + ey * ey) < reach) return static_cast<std::int64_t>(i);
    }
    return -1;
}

extern const KernelOps kScalarKernel;
#ifdef ORRERY_X86_64
#define ORRERY_X86_KERNELS 1
extern const KernelOps kSseKernel;
extern const KernelOps kAvx2Kernel;
extern const KernelOps kAvx512Kernel;
#endif
#ifdef ORRERY_WASM_SIMD128
extern const KernelOps kSimd128Kernel;
#endif

namespace {

#ifdef ORRERY_X86_KERNELS
bool HasAvx512() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}
#endif

Isa Widest() {
#ifdef ORRERY_X86_KERNELS
    if (HasAvx512()) return Isa::Avx512;
    if (__builtin_cpu_supports("avx2")) return Isa::Avx2;
    return Isa::Sse;
#elif defined(ORRERY_WASM_SIMD128)
    return Isa::Simd128;
#else
    return Isa::Scalar;
#endif
}

Isa& Chosen() {
    static Isa isa = Widest();
    return isa;
}

}  // namespace

std::string_view IsaName(Isa isa) {
    switch (isa) {
        case Isa::Scalar:
            return "scalar";
        case Isa::Sse:
            return "sse";
        case Isa::Avx2:
            return "avx2";
        case Isa::Avx512:
            return "avx512";
        case Isa::Simd128:
            return "simd128";
    }
    return "scalar";
}

std::optional<Isa> ParseIsa(std::string_view name) {
    for (Isa isa : {Isa::Scalar, Isa::Sse, Isa::Avx2, Isa::Avx512, Isa::Simd128}) {
        if (IsaName(isa) == name) return isa;
    }
    return std::nullopt;
}

bool IsaSupported(Isa isa) {
    switch (isa) {
        case Isa::Scalar:
            return true;
#ifdef ORRERY_X86_KERNELS
        case Isa::Sse:
            return true;
        case Isa::Avx2:
            return __builtin_cpu_supports("avx2");
        case Isa::Avx512:
            return HasAvx512();
#endif
#ifdef ORRERY_WASM_SIMD128
        case Isa::Simd128:
            return true;
#endif
        default:
            return false;
    }
}

Isa ActiveIsa() {
    return Chosen();
}

void ResetIsa() {
    Chosen() = Widest();
}

bool ForceIsa(Isa isa) {
    if (!IsaSupported(isa)) return false;
    Chosen() = isa;
    return true;
}

const KernelOps& Kernel() {
    switch (Chosen()) {
#ifdef ORRERY_X86_KERNELS
        case Isa::Sse:
            return kSseKernel;
        case Isa::Avx2:
            return kAvx2Kernel;
        case Isa::Avx512:
            return kAvx512Kernel;
#endif
#ifdef ORRERY_WASM_SIMD128
        case Isa::Simd128:
            return kSimd128Kernel;
#endif
        default:
            return kScalarKernel;
    }
}

}  // namespace orrery
