#include <gtest/gtest.h>

#include <set>

#include "platform/log.hpp"
#include "platform/math.hpp"
#include "platform/random.hpp"

namespace orrery {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random::InitState(42);
    float a = Random::value();
    int b = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(Random, RangesStayInsideTheirBoundsAndIntegersNeverReachTheTop) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        float f = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        int n = Random::Range(0, 4);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 4);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Text, VectorsAndFloatsReadAsTheEngineWritesThem) {
    EXPECT_EQ(ToString(Vector3(1, -2.5f, 0)), "(1.00, -2.50, 0.00)");
    EXPECT_EQ(ToString(-0.02f), "-0.02");
    EXPECT_EQ(ToString(-0.04f), "-0.04");
    EXPECT_EQ(ToString(8.888889f), "8.888889");
    EXPECT_EQ(ToString(-0.00015625f), "-0.00015625");
    EXPECT_EQ(ToString(-1.5625e-05f), "-1.5625E-05");
}

TEST(Log, KeepsEveryLineInOrder) {
    Log::Clear();
    Log::Info("one");
    Log::Warning("two");
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace orrery
