#include "platform/random.hpp"

namespace orrery {

void Random::InitState(std::uint32_t seed) {
    // Spread the seed over the state with a multiplicative sequence; the state is never zero.
    x_ = seed;
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

void Random::ResetState() {
    x_ = kStart[0];
    y_ = kStart[1];
    z_ = kStart[2];
    w_ = kStart[3];
}

std::uint32_t Random::Next() {
    std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

float Random::value() {
    constexpr std::uint32_t kSteps = (1u << 23) - 1u;
    return static_cast<float>(Next() % (kSteps + 1u)) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>((Next() * span) >> 32));
}

}  // namespace orrery
