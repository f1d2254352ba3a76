#include "platform/decimal_reader.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace orrery {

namespace {

using Wide = unsigned __int128;

// The most significant digits, and the largest power of ten, that 128-bit integers hold exactly
// beside the digits: 5^27 and 10^19 both fit 64 bits.
constexpr int kMostDigits = 19;
constexpr int kMostPower = 27;
constexpr int kMostDoublePower = 22;
constexpr std::uint64_t kMostDoubleDigits = std::uint64_t(1) << 53;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

struct Parsed {
    Wide digits = 0;
    int significant = 0;  // digits from the first that is not zero
    int power = 0;
    bool negative = false;
    const char* end = nullptr;
};

// The digits before and after the point; false when there are none or too many.
bool ReadDigits(const char*& c, Parsed& parsed) {
    bool any = false;
    for (bool fraction = false;; ++c) {
        if (*c == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (!IsDigit(*c)) break;
        any = true;
        int digit = *c - '0';
        if (digit != 0 || parsed.significant > 0) {
            if (++parsed.significant > kMostDigits) return false;
            parsed.digits = parsed.digits * 10 + Wide(digit);
        }
        parsed.power -= fraction;
    }
    return any;
}

// An exponent is read only when digits follow the e and its sign, as strtod reads it.
void ReadExponent(const char*& c, Parsed& parsed) {
    if (*c != 'e' && *c != 'E') return;
    const char* e = c + 1;
    bool negative = *e == '-';
    if (*e == '+' || *e == '-') ++e;
    if (!IsDigit(*e)) return;
    int exponent = 0;
    for (; IsDigit(*e); ++e) {
        if (exponent < 100000) exponent = exponent * 10 + (*e - '0');
    }
    parsed.power += negative ? -exponent : exponent;
    c = e;
}

bool Parse(const char* text, Parsed& parsed) {
    const char* c = text;
    while (IsSpace(*c))
        ++c;
    parsed.negative = *c == '-';
    if (*c == '+' || *c == '-') ++c;
    if (c[0] == '0' && (c[1] == 'x' || c[1] == 'X')) return false;
    if (!ReadDigits(c, parsed)) return false;
    ReadExponent(c, parsed);
    parsed.end = c;
    return true;
}

std::uint64_t FiveTo(int power) {
    std::uint64_t five = 1;
    while (power-- > 0)
        five *= 5;
    return five;
}

int BitLength(Wide value) {
    auto high = static_cast<std::uint64_t>(value >> 64), low = static_cast<std::uint64_t>(value);
    if (high != 0) return 128 - __builtin_clzll(high);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// The double nearest (whole + a part below one, not zero when dropped) × 2^exponent, ties to
// even. The exponents met here stay far from the double's limits.
double Rounded(Wide whole, bool dropped, int exponent) {
    int shift = BitLength(whole) - 53;
    if (shift <= 0)
        return std::ldexp(static_cast<double>(static_cast<std::uint64_t>(whole)), exponent);
    auto mantissa = static_cast<std::uint64_t>(whole >> shift);
    Wide rest = whole & ((Wide(1) << shift) - 1), half = Wide(1) << (shift - 1);
    if (rest > half || (rest == half && (dropped || (mantissa & 1) != 0))) ++mantissa;
    return std::ldexp(static_cast<double>(mantissa), exponent + shift);
}

bool Decide(const Parsed& parsed, double& value) {
    if (parsed.digits == 0) {
        value = 0.0;
        return true;
    }
    if (parsed.digits <= kMostDoubleDigits && parsed.power >= -kMostDoublePower &&
        parsed.power <= kMostDoublePower) {
        constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        auto digits = static_cast<double>(static_cast<std::uint64_t>(parsed.digits));
        value =
            parsed.power >= 0 ? digits * kPowers[parsed.power] : digits / kPowers[-parsed.power];
        return true;
    }
    if (parsed.power < -kMostPower || parsed.power > kMostPower) return false;
    // digits × 10^power = digits × 5^power × 2^power; a division by 5^-power first moves the
    // digits to the top of 128 bits, so the quotient keeps far more bits than a double.
    if (parsed.power >= 0) {
        value = Rounded(parsed.digits * FiveTo(parsed.power), false, parsed.power);
        return true;
    }
    int spare = 128 - BitLength(parsed.digits);
    Wide numerator = parsed.digits << spare, five = FiveTo(-parsed.power);
    value = Rounded(numerator / five, numerator % five != 0, parsed.power - spare);
    return true;
}

}  // namespace

bool ReadDecimalQuickly(const char* text, char** end, double& value) {
    Parsed parsed;
    double magnitude = 0;
    if (!Parse(text, parsed) || !Decide(parsed, magnitude)) return false;
    value = parsed.negative ? -magnitude : magnitude;
    if (end) *end = const_cast<char*>(parsed.end);
    return true;
}

double ReadDouble(const char* text, char** end) {
    double value = 0;
    return ReadDecimalQuickly(text, end, value) ? value : std::strtod(text, end);
}

}  // namespace orrery
