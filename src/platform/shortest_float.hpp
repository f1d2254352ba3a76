#pragma once
// The shortest decimal form of a float or double that reads back to the same value, closest to
// it among forms of that length, printed plain or with an exponent, whichever is shorter (plain
// on a tie). It prints what std::to_chars(first, last, value) prints, by a portable routine
// where the C++ library has no floating-point to_chars (emscripten's), so that every toolchain
// prints the same bytes.
#include <string>

namespace orrery {

// Infinities and NaN print as to_chars prints them: "inf", "-inf", "nan".
std::string ShortestFloat(float value);
std::string ShortestDouble(double value);

// The same bytes without to_chars: floats in integer arithmetic alone, doubles by printf and
// strtod, several times slower.
std::string PortableShortestFloat(float value);
std::string PortableShortestDouble(double value);

}  // namespace orrery
