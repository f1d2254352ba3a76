#include "platform/shortest_float.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace orrery {

namespace {

// digits × 10^(exponent − count + 1): `count` significant digits, the first one's power of ten
// is `exponent`.
struct Decimal {
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};

std::uint64_t PowerOfTen(int n) {
    std::uint64_t power = 1;
    while (n-- > 0)
        power *= 10;
    return power;
}

// The closest decimal of `count` digits; printf rounds exactly.
Decimal Rounded(double value, int count) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    Decimal decimal{0, count, 0};
    const char* c = text;
    for (; *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9') decimal.digits = decimal.digits * 10 + (*c - '0');
    }
    decimal.exponent = std::atoi(c + 1);
    return decimal;
}

// The next decimal of the same length above (step 1) or below (step −1).
Decimal Neighbour(Decimal decimal, int step) {
    std::uint64_t low = PowerOfTen(decimal.count - 1);
    if (step > 0 && decimal.digits + 1 == low * 10)
        return {low, decimal.count, decimal.exponent + 1};
    if (step < 0 && decimal.digits == low) {
        return {low * 10 - 1, decimal.count, decimal.exponent - 1};
    }
    decimal.digits += step;
    return decimal;
}

std::string Scientific(Decimal decimal) {
    char text[40];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(decimal.digits),
                  decimal.exponent - decimal.count + 1);
    return text;
}

float Read(const std::string& text, float) {
    return std::strtof(text.c_str(), nullptr);
}

double Read(const std::string& text, double) {
    return std::strtod(text.c_str(), nullptr);
}

template <class Real>
bool ReadsBack(Decimal decimal, Real value) {
    return decimal.digits != 0 && Read(Scientific(decimal), value) == value;
}

// Shortest first. Of the decimals of one length the closest is printf's, ties to even; when it
// falls just outside the values that read back (the gap below a power of two is half the gap
// above), only the next decimal on the other side of the value can still fall inside.
template <class Real>
Decimal Shortest(Real value) {
    constexpr int kEnough = std::numeric_limits<Real>::max_digits10;
    for (int count = 1; count < kEnough; ++count) {
        Decimal nearest = Rounded(value, count);
        for (Decimal candidate : {nearest, Neighbour(nearest, 1), Neighbour(nearest, -1)}) {
            if (ReadsBack(candidate, value)) return candidate;
        }
    }
    return Rounded(value, kEnough);
}

std::string Digits(Decimal decimal) {
    while (decimal.count > 1 && decimal.digits % 10 == 0) {
        decimal.digits /= 10;
        --decimal.count;
    }
    return std::to_string(decimal.digits);
}

std::string WithExponent(const std::string& digits, int exponent) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + temporary.
    std::string text(1, digits[0]);
    if (digits.size() > 1) {
        text += '.';
        text.append(digits, 1, std::string::npos);
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + power;
}

// A whole number's plain form has as many characters whatever its last digits are, so it
// prints the closest whole number rather than the shortest digits padded with zeros.
std::string Plain(const std::string& digits, int exponent, double value) {
    int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        std::string text = "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        return text + digits;
    }
    if (exponent < count - 1) {
        std::string text = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
        text += '.';
        return text.append(digits, static_cast<std::size_t>(exponent) + 1, std::string::npos);
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::size_t PlainLength(const std::string& digits, int exponent) {
    std::size_t count = digits.size();
    if (exponent < 0) return count + 1 + static_cast<std::size_t>(-exponent);
    if (exponent < static_cast<int>(count) - 1) return count + 1;
    return static_cast<std::size_t>(exponent) + 1;
}

template <class Real>
std::string ShortestOf(Real value) {
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    value = std::fabs(value);
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    Decimal decimal = Shortest(value);
    std::string digits = Digits(decimal);
    std::string scientific = WithExponent(digits, decimal.exponent);
    if (scientific.size() < PlainLength(digits, decimal.exponent)) return sign + scientific;
    return sign + Plain(digits, decimal.exponent, static_cast<double>(value));
}

}  // namespace

std::string PortableShortestFloat(float value) {
    return ShortestOf(value);
}

std::string PortableShortestDouble(double value) {
    return ShortestOf(value);
}

#if defined(__cpp_lib_to_chars)
namespace {
template <class Real>
std::string ToChars(Real value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
}  // namespace

std::string ShortestFloat(float value) {
    return ToChars(value);
}

std::string ShortestDouble(double value) {
    return ToChars(value);
}
#else
std::string ShortestFloat(float value) {
    return ShortestOf(value);
}

std::string ShortestDouble(double value) {
    return ShortestOf(value);
}
#endif

}  // namespace orrery
