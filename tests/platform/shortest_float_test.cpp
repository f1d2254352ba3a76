// The WebAssembly build, whose C++ library has no float to_chars, prints floats by a portable
// routine of its own; it must print the bytes to_chars prints natively.
#include "platform/shortest_float.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace orrery {
namespace {

template <class Real>
std::string ToChars(Real value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

float FromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A spread over every exponent and sign, and the floats around each power of two, where the
// gap below is half the gap above.
std::vector<std::uint32_t> SampleBits() {
    std::vector<std::uint32_t> bits;
    for (std::uint64_t b = 0; b < (1ull << 32); b += 65521)
        bits.push_back(std::uint32_t(b));
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        for (std::uint32_t sign : {0u, 1u}) {
            std::uint32_t power = (sign << 31) | (exponent << 23);
            for (std::uint32_t d = 0; d < 4; ++d)
                bits.insert(bits.end(), {power + d, power - d});
        }
    }
    return bits;
}

TEST(ShortestFloat, AgreesWithToCharsAcrossTheRange) {
    int differing = 0;
    for (std::uint32_t bits : SampleBits()) {
        float value = FromBits(bits);
        if (!std::isfinite(value)) continue;
        std::string expected = ToChars(value);
        std::string actual = PortableShortestFloat(value);
        if (actual != expected && ++differing <= 10) {
            ADD_FAILURE() << std::hex << bits << ": " << actual << " instead of " << expected;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Doubles reach the scenario files when a float's own shortest form would not read back.
TEST(ShortestFloat, DoublesAgreeWithToCharsAcrossTheRange) {
    std::mt19937_64 generator(7);
    int differing = 0;
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = generator();
        if (i % 3 == 0) bits &= ~((std::uint64_t(1) << 52) - 1) | 3;  // near powers of two
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        std::string expected = ToChars(value);
        std::string actual = PortableShortestDouble(value);
        if (actual != expected && ++differing <= 10) {
            ADD_FAILURE() << std::hex << bits << ": " << actual << " instead of " << expected;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(PortableShortestDouble(0.1), "0.1");
    EXPECT_EQ(PortableShortestDouble(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(PortableShortestDouble(1e22), "1e+22");
    EXPECT_EQ(PortableShortestDouble(123456789012.0), "123456789012");
    for (double special : {std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_EQ(PortableShortestDouble(special), ToChars(special));
        EXPECT_EQ(PortableShortestFloat(static_cast<float>(special)),
                  ToChars(static_cast<float>(special)));
    }
}

TEST(ShortestFloat, ChoosesBetweenPlainAndExponentForms) {
    struct Case {
        float value;
        const char* text;
    };
    for (Case c : std::vector<Case>{{0.0f, "0"},
                                    {-0.0f, "-0"},
                                    {1000.0f, "1000"},
                                    {1e7f, "1e+07"},
                                    {0.0001f, "1e-04"},
                                    {0.001f, "0.001"},
                                    {33573968.0f, "33573968"},
                                    {0.000244140625f, "0.00024414062"},
                                    {1e-45f, "1e-45"},
                                    {3.4028235e38f, "3.4028235e+38"},
                                    {-1.5f, "-1.5"}}) {
        EXPECT_EQ(PortableShortestFloat(c.value), c.text) << c.text;
        EXPECT_EQ(ShortestFloat(c.value), c.text) << c.text;
    }
}

}  // namespace
}  // namespace orrery
