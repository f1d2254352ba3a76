#pragma once
// The shortest decimal form of a float or double that reads back to the same value, closest to
// it among forms of that length, printed plain or with an exponent, whichever is shorter (plain
// on a tie). It prints what std::to_chars(first, last, value) prints, built from printf and
// strtod alone so that every toolchain prints the same bytes: emscripten's C++ library has no
// floating-point to_chars.
#include <string>

namespace orrery {

// Infinities and NaN print as to_chars prints them: "inf", "-inf", "nan".
std::string ShortestFloat(float value);
std::string ShortestDouble(double value);

// The same bytes built from printf and strtod alone, several times slower.
std::string PortableShortestFloat(float value);
std::string PortableShortestDouble(double value);

}  // namespace orrery
