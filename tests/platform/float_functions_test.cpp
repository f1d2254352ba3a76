// The engine's own elementary functions: correctly rounded floats (here: the double result of
// the C library rounded to float) across the ranges the game uses, and the special values.
#include "platform/float_functions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace orrery {
namespace {

constexpr int kSamples = 200000;

template <class Draw, class Ours, class Exact>
void ExpectCorrectlyRounded(const char* name, Draw draw, Ours ours, Exact exact) {
    std::mt19937 generator(12345);
    int differing = 0;
    for (int i = 0; i < kSamples; ++i) {
        auto [x, y] = draw(generator);
        float expected = static_cast<float>(exact(double(x), double(y)));
        float actual = ours(x, y);
        if (actual != expected && ++differing <= 5) {
            ADD_FAILURE() << name << "(" << x << ", " << y << ") = " << actual << ", not "
                          << expected;
        }
    }
    EXPECT_EQ(differing, 0) << name;
}

std::pair<float, float> Uniform(std::mt19937& g, float low, float high) {
    std::uniform_real_distribution<float> d(low, high);
    float x = d(g);
    return {x, d(g)};
}

TEST(FloatFunctions, AreCorrectlyRoundedWhereTheGameUsesThem) {
    auto angles = [](std::mt19937& g) { return Uniform(g, -50, 50); };
    ExpectCorrectlyRounded(
        "Sin", angles, [](float x, float) { return Sin(x); },
        [](double x, double) { return std::sin(x); });
    ExpectCorrectlyRounded(
        "Cos", angles, [](float x, float) { return Cos(x); },
        [](double x, double) { return std::cos(x); });
    ExpectCorrectlyRounded(
        "Tan", angles, [](float x, float) { return Tan(x); },
        [](double x, double) { return std::tan(x); });
    ExpectCorrectlyRounded(
        "Atan2", [](std::mt19937& g) { return Uniform(g, -1000, 1000); },
        [](float y, float x) { return Atan2(y, x); },
        [](double y, double x) { return std::atan2(y, x); });
    ExpectCorrectlyRounded(
        "Exp", [](std::mt19937& g) { return Uniform(g, -80, 80); },
        [](float x, float) { return Exp(x); }, [](double x, double) { return std::exp(x); });
    ExpectCorrectlyRounded(
        "Pow", [](std::mt19937& g) { return std::pair(Uniform(g, 0, 1e8f).first, 0.25f); },
        [](float x, float y) { return Pow(x, y); },
        [](double x, double y) { return std::pow(x, y); });
    ExpectCorrectlyRounded(
        "Pow",
        [](std::mt19937& g) { return std::pair(Uniform(g, 0, 20).first, Uniform(g, -8, 8).first); },
        [](float x, float y) { return Pow(x, y); },
        [](double x, double y) { return std::pow(x, y); });
}

TEST(FloatFunctions, HandleTheSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float pi = 3.14159265f;
    EXPECT_EQ(Sin(0), 0.0f);
    EXPECT_EQ(Cos(0), 1.0f);
    EXPECT_EQ(Tan(0), 0.0f);
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_TRUE(std::isnan(Cos(std::nanf(""))));
    EXPECT_EQ(Atan2(0, 1), 0.0f);
    EXPECT_EQ(Atan2(0, -1), pi);
    EXPECT_EQ(Atan2(-0.0f, -1), -pi);
    EXPECT_EQ(Atan2(1, 0), pi / 2);
    EXPECT_EQ(Atan2(-1, 0), -pi / 2);
    EXPECT_EQ(Atan2(0, 0), 0.0f);
    EXPECT_EQ(Atan2(inf, inf), pi / 4);
    EXPECT_EQ(Exp(0), 1.0f);
    EXPECT_EQ(Exp(100), inf);
    EXPECT_EQ(Exp(-200), 0.0f);
    EXPECT_EQ(Pow(0, 0.25f), 0.0f);
    EXPECT_EQ(Pow(0, -1), inf);
    EXPECT_EQ(Pow(5, 0), 1.0f);
    EXPECT_EQ(Pow(-2, 3), -8.0f);
    EXPECT_EQ(Pow(-2, 2), 4.0f);
    EXPECT_TRUE(std::isnan(Pow(-2, 0.5f)));
    EXPECT_EQ(Pow(inf, 0.25f), inf);
}

}  // namespace
}  // namespace orrery
