#pragma once
// The one shared, seedable generator (xorshift128). Float ranges include both ends; integer
// ranges exclude the upper end.
#include <cstdint>

namespace orrery {

class Random {
  public:
    static void InitState(std::uint32_t seed);
    static float value();  // [0, 1]
    static float Range(float min, float max);
    static int Range(int min, int maxExclusive);

  private:
    static std::uint32_t Next();
    static inline std::uint32_t x_ = 123456789, y_ = 362436069, z_ = 521288629, w_ = 88675123;
};

}  // namespace orrery
