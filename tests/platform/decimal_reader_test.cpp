// The quick decimal reader stands in for strtod where the C library's is slow; it must read the
// same doubles and stop at the same character, or leave the text to strtod.
#include "platform/decimal_reader.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace orrery {
namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Returns whether the quick reader decided the text; fails the test where its answer differs.
bool ReadsAsStrtod(const std::string& text) {
    char* expectedEnd = nullptr;
    double expected = std::strtod(text.c_str(), &expectedEnd);
    char* end = nullptr;
    double value = 0;
    bool decided = ReadDecimalQuickly(text.c_str(), &end, value);
    if (decided) {
        EXPECT_TRUE(SameBits(value, expected)) << text << ": " << value << " for " << expected;
        EXPECT_EQ(end - text.c_str(), expectedEnd - text.c_str()) << text;
    }
    char* fallbackEnd = nullptr;
    EXPECT_TRUE(SameBits(ReadDouble(text.c_str(), &fallbackEnd), expected)) << text;
    EXPECT_EQ(fallbackEnd, text.c_str() + (expectedEnd - text.c_str())) << text;
    return decided;
}

std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(DecimalReader, DecidesTheCommonFormsAsStrtodDoes) {
    for (const char* text :
         {"0", "-0", "+1", "1.5", "-12.25", "0.1", "123.456789", ".5", "5.", "007", "0.000123",
          "1e10", "1E-10", "2.5e+3", "1e22", "1e-22", "1e-25", "9007199254740991",
          "199.99599978333555", "-0.10000000149011612", "3.4028234663852886e+38", "  \t42", "1.5x",
          "1e", "1e+", "2E-x", "12..5", "0.0e0", "1e27", "1e-27", "1234567890123456789",
          "9.999999999999999999e-9",
          // exactly halfway between two doubles, where strtod takes the even one, and just off
          "9007199254740993", "9007199254740995", "18014398509481986", "1e23",
          "9007199254740993.001", "9007199254740992.999"}) {
        EXPECT_TRUE(ReadsAsStrtod(text)) << text << " was left to strtod";
    }
}

TEST(DecimalReader, LeavesToStrtodWhatItCannotDecide) {
    for (const char* text : {"", "-", ".", "e5", "inf", "-nan", "infinity", "0x1p3", "0x10",
                             "1e400", "1e-400", "4.9406564584124654e-324",
                             "1.7976931348623157e+308", "12345678901234567890", "1e28", "1e-28"}) {
        EXPECT_FALSE(ReadsAsStrtod(text)) << text;
    }
}

// Doubles as JSON writers print them, floats' shortest forms, and decimals just off the
// midpoints between two doubles, where one rounding too many would show.
TEST(DecimalReader, ReadsSpreadsOfNumbersAsStrtodDoes) {
    std::mt19937_64 generator(11);
    std::uniform_real_distribution<double> exponent(-40, 40);
    int decided = 0, total = 0;
    for (int i = 0; i < 20000; ++i) {
        double value = std::pow(10.0, exponent(generator)) * (i % 2 ? -1 : 1);
        std::vector<std::string> texts{Printed("%.17g", value), Printed("%.16g", value),
                                       Printed("%.9g", value), Printed("%.3f", value)};
        char shortest[32];
        auto result =
            std::to_chars(shortest, shortest + sizeof shortest, static_cast<float>(value));
        texts.emplace_back(shortest, result.ptr);
        double above = std::nextafter(value, 2 * value);
        std::string midpoint = Printed("%.40g", value / 2 + above / 2);
        texts.push_back(midpoint.substr(0, 20));
        texts.push_back(midpoint.substr(0, 26));
        for (const std::string& text : texts) {
            decided += ReadsAsStrtod(text);
            ++total;
        }
    }
    EXPECT_GT(decided, total / 2) << "the quick reader decides most numbers";
}

}  // namespace
}  // namespace orrery
