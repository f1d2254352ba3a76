#include "platform/shortest_float.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace orrery {

namespace {

// digits × 10^(exponent − count + 1): `count` significant digits, the first one's power of ten
// is `exponent`.
struct Decimal {
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};

int DigitCount(std::uint64_t digits) {
    int count = 1;
    while (digits >= 10) {
        digits /= 10;
        ++count;
    }
    return count;
}

// A float's shortest digits in integer arithmetic alone: the interval of decimals that read back
// to the float is scaled by a power of ten with 64-bit products, and digits are taken off its
// ends while both ends still differ in what is left. Of the shortest decimals in the interval it
// keeps the closest, an exact half going to the even digit; printf and strtod would take several
// microseconds a value in a C library whose long double is emulated (WebAssembly's).
namespace float_digits {

using Wide = unsigned __int128;
constexpr int kInverseBits = 59, kPowerBits = 61;
constexpr int kMantissaBits = 23, kBias = 127;

// ceil(log2(5^e)), and 1 for e = 0.
constexpr int Pow5Bits(int e) {
    return static_cast<int>(((static_cast<std::uint32_t>(e) * 1217359u) >> 19) + 1);
}
// floor(log10(2^e)) and floor(log10(5^e)).
constexpr int Log10Pow2(int e) {
    return static_cast<int>((static_cast<std::uint32_t>(e) * 78913u) >> 18);
}
constexpr int Log10Pow5(int e) {
    return static_cast<int>((static_cast<std::uint32_t>(e) * 732923u) >> 20);
}

// 5^i in the top 61 bits of a 64-bit word, and 2^k / 5^i rounded up to 59 bits, for every power
// a float's exponent needs.
struct Tables {
    std::uint64_t power[48];
    std::uint64_t inverse[31];
};

constexpr Tables MakeTables() {
    Tables tables{};
    Wide power = 1;
    for (int i = 0; i < 48; ++i, power *= 5) {
        int shift = Pow5Bits(i) - kPowerBits;
        tables.power[i] = static_cast<std::uint64_t>(shift >= 0 ? power >> shift : power << -shift);
        if (i >= 31) continue;
        int bits = Pow5Bits(i) - 1 + kInverseBits;
        // 2^128 itself does not fit; as 5^i never divides it, (2^128 - 1) / 5^i has the same floor.
        Wide top = bits == 128 ? ~Wide(0) : Wide(1) << bits;
        tables.inverse[i] = static_cast<std::uint64_t>(top / power) + 1;
    }
    return tables;
}

constexpr Tables kTables = MakeTables();

std::uint32_t MulShift(std::uint32_t m, std::uint64_t factor, int shift) {
    std::uint64_t low = std::uint64_t(m) * static_cast<std::uint32_t>(factor);
    std::uint64_t high = std::uint64_t(m) * (factor >> 32);
    return static_cast<std::uint32_t>(((low >> 32) + high) >> (shift - 32));
}

int Pow5Factor(std::uint32_t value) {
    int count = 0;
    while (value % 5 == 0) {
        value /= 5;
        ++count;
    }
    return count;
}

bool MultipleOfPow5(std::uint32_t value, int p) {
    return Pow5Factor(value) >= p;
}

bool MultipleOfPow2(std::uint32_t value, int p) {
    return (value & ((1u << p) - 1)) == 0;
}

// The interval's ends and middle scaled to whole numbers, with what the scaling dropped.
struct Scaled {
    std::uint32_t middle = 0, upper = 0, lower = 0;
    int exponent10 = 0;
    bool lowerIsTrailingZeros = false, middleIsTrailingZeros = false;
    std::uint8_t lastRemovedDigit = 0;
};

struct Interval {
    std::uint32_t middle, upper, lower;
    int exponent2;
    bool acceptBounds;
};

Scaled ScaleUp(const Interval& in) {
    Scaled s;
    const int q = Log10Pow2(in.exponent2);
    s.exponent10 = q;
    const int k = kInverseBits + Pow5Bits(q) - 1;
    const int i = -in.exponent2 + q + k;
    s.middle = MulShift(in.middle, kTables.inverse[q], i);
    s.upper = MulShift(in.upper, kTables.inverse[q], i);
    s.lower = MulShift(in.lower, kTables.inverse[q], i);
    if (q != 0 && (s.upper - 1) / 10 <= s.lower / 10) {
        const int l = kInverseBits + Pow5Bits(q - 1) - 1;
        s.lastRemovedDigit = static_cast<std::uint8_t>(
            MulShift(in.middle, kTables.inverse[q - 1], -in.exponent2 + q - 1 + l) % 10);
    }
    if (q <= 9) {
        // Only one of the three can be a multiple of 5.
        if (in.middle % 5 == 0) {
            s.middleIsTrailingZeros = MultipleOfPow5(in.middle, q);
        } else if (in.acceptBounds) {
            s.lowerIsTrailingZeros = MultipleOfPow5(in.lower, q);
        } else {
            s.upper -= MultipleOfPow5(in.upper, q);
        }
    }
    return s;
}

Scaled ScaleDown(const Interval& in, bool lowerShifted) {
    Scaled s;
    const int q = Log10Pow5(-in.exponent2);
    s.exponent10 = q + in.exponent2;
    const int i = -in.exponent2 - q;
    int j = q - (Pow5Bits(i) - kPowerBits);
    s.middle = MulShift(in.middle, kTables.power[i], j);
    s.upper = MulShift(in.upper, kTables.power[i], j);
    s.lower = MulShift(in.lower, kTables.power[i], j);
    if (q != 0 && (s.upper - 1) / 10 <= s.lower / 10) {
        j = q - 1 - (Pow5Bits(i + 1) - kPowerBits);
        s.lastRemovedDigit =
            static_cast<std::uint8_t>(MulShift(in.middle, kTables.power[i + 1], j) % 10);
    }
    if (q <= 1) {
        // The middle, four times the mantissa, has two trailing zero bits; the lower end has one
        // only when it sits a quarter step below.
        s.middleIsTrailingZeros = true;
        if (in.acceptBounds) {
            s.lowerIsTrailingZeros = lowerShifted;
        } else {
            --s.upper;
        }
    } else if (q < 31) {
        s.middleIsTrailingZeros = MultipleOfPow2(in.middle, q - 1);
    }
    return s;
}

// Takes digits off while the ends differ in what is left, then rounds the middle.
Decimal Shorten(Scaled s, bool acceptBounds) {
    int removed = 0;
    while (s.upper / 10 > s.lower / 10) {
        s.lowerIsTrailingZeros &= s.lower % 10 == 0;
        s.middleIsTrailingZeros &= s.lastRemovedDigit == 0;
        s.lastRemovedDigit = static_cast<std::uint8_t>(s.middle % 10);
        s.middle /= 10;
        s.upper /= 10;
        s.lower /= 10;
        ++removed;
    }
    if (s.lowerIsTrailingZeros) {
        while (s.lower % 10 == 0) {
            s.middleIsTrailingZeros &= s.lastRemovedDigit == 0;
            s.lastRemovedDigit = static_cast<std::uint8_t>(s.middle % 10);
            s.middle /= 10;
            s.upper /= 10;
            s.lower /= 10;
            ++removed;
        }
    }
    // An exact half rounds to the even digit.
    if (s.middleIsTrailingZeros && s.lastRemovedDigit == 5 && s.middle % 2 == 0) {
        s.lastRemovedDigit = 4;
    }
    bool outside = s.middle == s.lower && (!acceptBounds || !s.lowerIsTrailingZeros);
    std::uint64_t digits = s.middle + (outside || s.lastRemovedDigit >= 5);
    int count = DigitCount(digits);
    return {digits, count, s.exponent10 + removed + count - 1};
}

// value is finite and above zero.
Decimal Shortest(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t mantissa = bits & ((1u << kMantissaBits) - 1);
    const int biased = static_cast<int>(bits >> kMantissaBits);
    const bool subnormal = biased == 0;
    const int exponent2 = (subnormal ? 1 : biased) - kBias - kMantissaBits - 2;
    const std::uint32_t m = subnormal ? mantissa : (1u << kMantissaBits) | mantissa;
    // Below a power of two the gap to the next float down is half the gap up.
    const bool lowerShifted = mantissa != 0 || biased <= 1;
    const Interval in{4 * m, 4 * m + 2, 4 * m - 1 - lowerShifted, exponent2, m % 2 == 0};
    return Shorten(exponent2 >= 0 ? ScaleUp(in) : ScaleDown(in, lowerShifted), in.acceptBounds);
}

}  // namespace float_digits

// A double's shortest digits by printf and strtod: printf rounds exactly, and each candidate
// is read back. Doubles are printed only where a float's own form would not read back.
namespace double_digits {

std::uint64_t PowerOfTen(int n) {
    std::uint64_t power = 1;
    while (n-- > 0)
        power *= 10;
    return power;
}

// The closest decimal of `count` digits.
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

bool ReadsBack(Decimal decimal, double value) {
    if (decimal.digits == 0) return false;
    char text[40];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(decimal.digits),
                  decimal.exponent - decimal.count + 1);
    return std::strtod(text, nullptr) == value;
}

// Shortest first. Of the decimals of one length the closest is printf's, ties to even; when it
// falls just outside the values that read back (the gap below a power of two is half the gap
// above), only the next decimal on the other side of the value can still fall inside.
Decimal Shortest(double value) {
    constexpr int kEnough = std::numeric_limits<double>::max_digits10;
    for (int count = 1; count < kEnough; ++count) {
        Decimal nearest = Rounded(value, count);
        for (Decimal candidate : {nearest, Neighbour(nearest, 1), Neighbour(nearest, -1)}) {
            if (ReadsBack(candidate, value)) return candidate;
        }
    }
    return Rounded(value, kEnough);
}

}  // namespace double_digits

// The text is written into a buffer of its own, without allocating, as the lab prints millions.
class Text {
  public:
    void Add(char c) { text_[size_++] = c; }
    void Add(const char* from, int count) {
        for (int i = 0; i < count; ++i)
            Add(from[i]);
    }
    // A whole number's digits, at least `least` of them.
    void AddWhole(unsigned __int128 whole, int least = 1) {
        char digits[40];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + static_cast<int>(whole % 10));
            whole /= 10;
        } while (whole != 0 || count < least);
        while (count > 0)
            Add(digits[--count]);
    }
    std::string String() const { return std::string(text_, static_cast<std::size_t>(size_)); }

  private:
    char text_[64];
    int size_ = 0;
};

// The significant digits without trailing zeros.
int DigitsOf(Decimal decimal, char* digits) {
    while (decimal.count > 1 && decimal.digits % 10 == 0) {
        decimal.digits /= 10;
        --decimal.count;
    }
    for (int i = decimal.count - 1; i >= 0; --i, decimal.digits /= 10)
        digits[i] = static_cast<char>('0' + decimal.digits % 10);
    return decimal.count;
}

void WithExponent(Text& text, const char* digits, int count, int exponent) {
    text.Add(digits[0]);
    if (count > 1) {
        text.Add('.');
        text.Add(digits + 1, count - 1);
    }
    text.Add('e');
    text.Add(exponent < 0 ? '-' : '+');
    text.AddWhole(static_cast<unsigned>(std::abs(exponent)), 2);
}

int ExponentLength(int count, int exponent) {
    int size = std::abs(exponent);
    return count + (count > 1) + 2 + (size >= 100 ? 3 : 2);
}

// A whole number's plain form has as many characters whatever its last digits are, so it
// prints the closest whole number rather than the shortest digits padded with zeros. Such a
// value is whole itself, and below 10^23.
template <class Real>
void Plain(Text& text, const char* digits, int count, int exponent, Real value) {
    if (exponent < 0) {
        text.Add('0');
        text.Add('.');
        for (int i = 0; i < -exponent - 1; ++i)
            text.Add('0');
        text.Add(digits, count);
    } else if (exponent < count - 1) {
        text.Add(digits, exponent + 1);
        text.Add('.');
        text.Add(digits + exponent + 1, count - exponent - 1);
    } else {
        text.AddWhole(static_cast<unsigned __int128>(value));
    }
}

int PlainLength(int count, int exponent) {
    if (exponent < 0) return count + 1 - exponent;
    if (exponent < count - 1) return count + 1;
    return exponent + 1;
}

template <class Real>
std::string ShortestOf(Real value) {
    Text text;
    if (std::signbit(value)) text.Add('-');
    if (std::isnan(value)) text.Add("nan", 3);
    value = std::fabs(value);
    if (std::isinf(value)) text.Add("inf", 3);
    if (value == 0) text.Add('0');
    if (std::isnan(value) || std::isinf(value) || value == 0) return text.String();
    Decimal decimal;
    if constexpr (std::is_same_v<Real, float>) {
        decimal = float_digits::Shortest(value);
    } else {
        decimal = double_digits::Shortest(value);
    }
    char digits[24];
    int count = DigitsOf(decimal, digits);
    if (ExponentLength(count, decimal.exponent) < PlainLength(count, decimal.exponent)) {
        WithExponent(text, digits, count, decimal.exponent);
    } else {
        Plain(text, digits, count, decimal.exponent, value);
    }
    return text.String();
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
