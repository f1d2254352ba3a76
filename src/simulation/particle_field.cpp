#include "simulation/particle_field.hpp"

#include <algorithm>
#include <cmath>

namespace orrery {

namespace {
constexpr std::size_t kChunk = 128;
}

void ParticleField::Resize(std::size_t count) {
    count_ = count;
    for (auto* column : {&x_, &y_, &dx_, &dy_, &cx_, &cy_}) {
        if (column->size() < count) column->resize(count);
    }
    std::fill_n(dx_.begin(), count, 0.0f);
    std::fill_n(dy_.begin(), count, 0.0f);
    std::fill_n(cx_.begin(), count, 0.0f);
    std::fill_n(cy_.begin(), count, 0.0f);
}

int ParticleField::FirstWithin(float px, float py, float reach) const {
    const float* __restrict xs = x_.data();
    const float* __restrict ys = y_.data();
    float distance[kChunk];
    for (std::size_t base = 0; base < count_; base += kChunk) {
        std::size_t n = std::min(kChunk, count_ - base);
        for (std::size_t i = 0; i < n; ++i) {
            float ex = px - xs[base + i];
            float ey = py - ys[base + i];
            distance[i] = std::sqrt(ex * ex + ey * ey);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (distance[i] < reach) return static_cast<int>(base + i);
        }
    }
    return -1;
}

void ParticleField::Erase(std::size_t index) {
    for (auto* column : {&x_, &y_}) {
        std::copy(column->begin() + static_cast<std::ptrdiff_t>(index) + 1,
                  column->begin() + static_cast<std::ptrdiff_t>(count_),
                  column->begin() + static_cast<std::ptrdiff_t>(index));
    }
    --count_;
}

namespace {
// The sun's case is its own loop so that neither carries a branch per particle.
template <bool kSun>
void PullAll(std::size_t count, float px, float py, float mass, const float* __restrict xs,
             const float* __restrict ys, float* __restrict dxs, float* __restrict dys,
             float* __restrict cxs, float* __restrict cys) {
    for (std::size_t i = 0; i < count; ++i) {
        float ex = px - xs[i];
        float ey = py - ys[i];
        float s = ex * ex + ey * ey;
        float q = s * std::sqrt(s);
        q = q == 0 ? 1e-4f : q;
        float fx = ex / q;
        float fy = ey / q;
        if constexpr (kSun) {
            cxs[i] = cxs[i] + fx * mass;
            cys[i] = cys[i] + fy * mass;
        }
        dxs[i] = dxs[i] + fx * mass;
        dys[i] = dys[i] + fy * mass;
    }
}
}  // namespace

void ParticleField::Pull(float px, float py, float mass, bool isSun) {
    auto pull = isSun ? PullAll<true> : PullAll<false>;
    pull(count_, px, py, mass, x_.data(), y_.data(), dx_.data(), dy_.data(), cx_.data(),
         cy_.data());
}

}  // namespace orrery
