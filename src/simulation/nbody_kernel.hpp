#pragma once
// The hot loops of the integration cycle over flat arrays: the pull of every planet on a range of
// particles with the first particle each planet touches, the pull between planets row by row
// with whether any pair touches, and the move of a range of particles with the last one that
// escaped. Each loop exists once per instruction set (one lane, 4 lanes of SSE, 8 lanes of
// AVX2, 16 of AVX-512, 4 of WebAssembly's SIMD in the web build); every lane performs the
// operations of one body in the order of the cycle, in single precision without contraction, so
// every form gives the same bits. The form is chosen at start up from what the processor has, and
// can be forced.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "simulation/physics_rules.hpp"

namespace orrery {

// Arrays are padded so that a full vector of the widest form may be read and written past the
// last body, and chunks of bodies are whole vectors of every form.
constexpr std::size_t kKernelLanes = 16;

// The length of an array for `count` bodies: room for a full vector past the last one.
constexpr std::size_t PaddedLanes(std::size_t count) {
    return (count + kKernelLanes - 1) / kKernelLanes * kKernelLanes + kKernelLanes;
}

// Index of the first body of [from, count) whose distance from (px, py) is below reach, or -1.
std::int64_t FirstWithin(const float* x, const float* y, std::size_t from, std::size_t count,
                         float px, float py, float reach);

// The planets of one cycle, in list order.
struct PlanetArrays {
    const float* x;
    const float* y;
    const float* mass;
    const float* radius;
    const float* reach;         // radius / 10: a particle closer than this is swallowed
    const std::uint8_t* isSun;  // titled "Sun": its pull also feeds the tail sums
    std::size_t count;
};

struct ParticleArrays {
    float* x;
    float* y;
    const float* z;
    float* vx;
    float* vy;
    float* dx;
    float* dy;
    float* cx;
    float* cy;
    std::size_t count;
};

// Escape is measured from the reference body's scene position, in the particles' own
// coordinates; valid when those are scene coordinates.
struct EscapeTest {
    float x, y, z;
};

struct KernelOps {
    // Sets dx, dy, cx, cy of particles [begin, end) to the pull of all planets, summed in planet
    // order. With firstHit, also writes for each planet m the index of the first particle of the
    // range closer than reach[m], or -1.
    void (*pullParticles)(const PlanetArrays& planets, const ParticleArrays& particles,
                          std::size_t begin, std::size_t end, std::int32_t* firstHit);
    // Rows [begin, end) of the planet pull: dx[k], dy[k] of planet k over every other planet in
    // list order, as the pair loop accumulates them. Returns whether a planet of these rows lies
    // within (radius + radius) / 10 of another. A pair of two rows of the range is taken once
    // for both, so one range of n rows costs about half as much as n ranges of one; begin, and
    // end unless it is the count, are multiples of kKernelLanes.
    bool (*pullPlanets)(const PlanetArrays& planets, float* dx, float* dy, std::size_t begin,
                        std::size_t end);
    // Moves particles [begin, end) by their pull. With escape, returns the highest index of the
    // range farther than 1000 from the reference body, or -1.
    std::int64_t (*moveParticles)(const ParticleArrays& particles, std::size_t begin,
                                  std::size_t end, float deltaT, float g, const EscapeTest* escape);
    std::size_t lanes;
};

enum class Isa { Scalar, Sse, Avx2, Avx512, Simd128 };

std::string_view IsaName(Isa isa);
std::optional<Isa> ParseIsa(std::string_view name);
bool IsaSupported(Isa isa);
// The widest form the processor runs, unless ForceIsa chose another.
Isa ActiveIsa();
// False, changing nothing, when the processor cannot run that form.
bool ForceIsa(Isa isa);
// Back to the widest form, as at the start of a process.
void ResetIsa();
const KernelOps& Kernel();

}  // namespace orrery
