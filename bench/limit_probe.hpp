#pragma once
#include <cstddef>

namespace orrery::bench {

// Particle arrays are padded to a multiple of 8.
struct ProbeArrays {
    const float *px, *py, *mass, *reach;
    std::size_t planets;
    const float *x, *y;
    float *dx, *dy;
    unsigned* near;
    std::size_t particles;
};

// Runs the probe once and names the vector width it used.
const char* RunProbe(const ProbeArrays& arrays);

}  // namespace orrery::bench
