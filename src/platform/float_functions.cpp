#include "platform/float_functions.hpp"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace orrery {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts whose leading bits make k × part exact for the angles a game meets.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kLog2E = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 7.07106781186547572737e-01;

struct Reduced {
    double r;      // in [-pi/4, pi/4]
    int quadrant;  // 0 to 3
};

Reduced ReduceQuarterTurns(double x) {
    double k = std::floor(x * kTwoOverPi + 0.5);
    double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    double quadrant = k - 4 * std::floor(k / 4);
    return {r, static_cast<int>(quadrant)};
}

// Taylor series to the 19th and 20th powers: below double rounding on [-pi/4, pi/4].
double SinKernel(double r) {
    double z = r * r;
    double sum = 1.0;
    for (double n : {18.0, 16.0, 14.0, 12.0, 10.0, 8.0, 6.0, 4.0, 2.0}) {
        sum = 1.0 - sum * z / (n * (n + 1));
    }
    return r * sum;
}

double CosKernel(double r) {
    double z = r * r;
    double sum = 1.0;
    for (double n : {19.0, 17.0, 15.0, 13.0, 11.0, 9.0, 7.0, 5.0, 3.0, 1.0}) {
        sum = 1.0 - sum * z / (n * (n + 1));
    }
    return sum;
}

double SinOf(Reduced a) {
    switch (a.quadrant) {
        case 0:
            return SinKernel(a.r);
        case 1:
            return CosKernel(a.r);
        case 2:
            return -SinKernel(a.r);
        default:
            return -CosKernel(a.r);
    }
}

double CosOf(Reduced a) {
    return SinOf({a.r, (a.quadrant + 1) % 4});
}

// atan on [0, 1]: two halvings of the angle bring t below tan(pi/16), where the series
// reaches double rounding in thirteen terms.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i)
        t = t / (1.0 + std::sqrt(1.0 + t * t));
    double z = t * t;
    double sum = 0;
    for (int n = 25; n >= 1; n -= 2)
        sum = 1.0 / n - z * sum;
    return 4 * t * sum;
}

double ExpOf(double x) {
    if (x > 1100) return std::numeric_limits<double>::infinity();
    if (x < -1100) return 0;
    double k = std::floor(x * kLog2E + 0.5);
    double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double sum = 1;
    for (int n = 17; n >= 1; --n)
        sum = 1 + sum * r / n;
    return std::ldexp(sum, static_cast<int>(k));
}

// x finite and above zero.
double LogOf(double x) {
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < kSqrtHalf) {
        m *= 2;
        --e;
    }
    double s = (m - 1) / (m + 1);
    double z = s * s;
    double sum = 0;
    for (int n = 23; n >= 1; n -= 2)
        sum = 1.0 / n + z * sum;
    return e * kLn2 + 2 * s * sum;
}

bool IsOddInteger(double y) {
    return std::floor(y) == y && std::fabs(y) < 9007199254740992.0 && std::fmod(y, 2.0) != 0;
}

}  // namespace

float Sin(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(SinOf(ReduceQuarterTurns(radians)));
}

float Cos(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(CosOf(ReduceQuarterTurns(radians)));
}

float Tan(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    Reduced a = ReduceQuarterTurns(radians);
    return static_cast<float>(SinOf(a) / CosOf(a));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    double ay = std::fabs(double(y)), ax = std::fabs(double(x));
    double angle;
    if (ax == 0 && ay == 0) {
        angle = 0;
    } else if (std::isinf(ax) && std::isinf(ay)) {
        angle = kPi / 4;
    } else if (ax >= ay) {
        angle = AtanUnit(ay / ax);
    } else {
        angle = kHalfPi - AtanUnit(ax / ay);
    }
    if (std::signbit(x)) angle = kPi - angle;
    return static_cast<float>(std::copysign(angle, double(y)));
}

float Exp(float x) {
    if (std::isnan(x)) return x;
    return static_cast<float>(ExpOf(x));
}

float Pow(float base, float exponent) {
    double x = base, y = exponent;
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    bool negative = false;
    if (x < 0) {
        if (std::floor(y) != y) return std::numeric_limits<float>::quiet_NaN();
        negative = IsOddInteger(y);
        x = -x;
    }
    double magnitude;
    if (x == 0) {
        magnitude = y > 0 ? 0 : std::numeric_limits<double>::infinity();
    } else if (std::isinf(x)) {
        magnitude = y > 0 ? std::numeric_limits<double>::infinity() : 0;
    } else {
        magnitude = ExpOf(y * LogOf(x));
    }
    return static_cast<float>(negative ? -magnitude : magnitude);
}

}  // namespace orrery
