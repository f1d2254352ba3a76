// The lab prints floats by its own routine so that the WebAssembly build, whose C++ library
// has no float to_chars, prints the same bytes; natively it must agree with to_chars.
#include "frontend/shortest_float.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orrery {
namespace {

std::string ToChars(float value) {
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
        std::string actual = ShortestFloat(value);
        if (actual != expected && ++differing <= 10) {
            ADD_FAILURE() << std::hex << bits << ": " << actual << " instead of " << expected;
        }
    }
    EXPECT_EQ(differing, 0);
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
        EXPECT_EQ(ShortestFloat(c.value), c.text) << c.text;
    }
}

}  // namespace
}  // namespace orrery
