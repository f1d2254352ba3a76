#pragma once
#include <cstddef>
#include <string_view>

namespace orrery::bench {

// Particle arrays are padded to a multiple of 16.
struct ProbeArrays {
    const float *px, *py, *mass, *reach;
    std::size_t planets;
    const float *x, *y;
    float *dx, *dy;
    unsigned* near;
    std::size_t particles;
};

// Whether the processor runs the probe of that width: "avx512", "avx2" or "sse".
bool ProbeRuns(std::string_view width);
// Runs the probe once, of that width or else the widest, and names the width it used.
const char* RunProbe(const ProbeArrays& arrays, std::string_view width = {});

}  // namespace orrery::bench
