#include "frontend/particle_blocks.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/system_file.hpp"

namespace orrery {
namespace {

ParticleState Numbered(std::size_t i) {
    float f = static_cast<float>(i);
    return {f, -f, f / 2, f + 1, f - 1};
}

bool Same(const ParticleState& a, const ParticleState& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.vx == b.vx && a.vy == b.vy;
}

// Lengths around the block edges, where an index or a drain could slip by one.
TEST(ParticleBlocks, KeepsAndHandsOverEveryStateInOrderAcrossBlockEdges) {
    constexpr std::size_t kBlock = ParticleBlocks::kBlock;
    for (std::size_t count :
         {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 3}) {
        ParticleBlocks list;
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(Numbered(i));
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(list.empty(), count == 0);
        std::size_t seen = 0;
        for (const ParticleState& p : list)
            ASSERT_TRUE(Same(p, Numbered(seen++))) << count << " at " << seen - 1;
        EXPECT_EQ(seen, count);
        if (count) {
            EXPECT_TRUE(Same(list[count - 1], Numbered(count - 1))) << count;
        }

        std::vector<ParticleState> drained;
        list.Drain([&drained](const ParticleState& p) { drained.push_back(p); });
        ASSERT_EQ(drained.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_TRUE(Same(drained[i], Numbered(i))) << count << " at " << i;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.begin(), list.end());
        list.push_back(Numbered(5));
        EXPECT_TRUE(Same(list[0], Numbered(5))) << "a drained list takes states again";
    }
}

}  // namespace
}  // namespace orrery
