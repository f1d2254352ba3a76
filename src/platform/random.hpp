#pragma once
// The one shared, seedable generator (xorshift128). Float ranges include both ends; integer
// ranges exclude the upper end.
#include <cstdint>

namespace orrery {

class Random {
  public:
    static void InitState(std::uint32_t seed);
    // The state a fresh process starts with.
    static void ResetState();
    static float value();  // [0, 1]
    static float Range(float min, float max);
    static int Range(int min, int maxExclusive);

  private:
    static std::uint32_t Next();
    static constexpr std::uint32_t kStart[4] = {123456789, 362436069, 521288629, 88675123};
    static inline std::uint32_t x_ = kStart[0], y_ = kStart[1], z_ = kStart[2], w_ = kStart[3];
};

}  // namespace orrery
