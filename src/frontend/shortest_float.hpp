#pragma once
// The shortest decimal form of a float that reads back to the same value, closest to it among
// forms of that length, printed plain or with an exponent, whichever is shorter (plain on a tie).
// It prints what std::to_chars(first, last, float) prints, built from printf and strtof alone
// so that every toolchain prints the same bytes: emscripten's C++ library has no float
// to_chars.
#include <string>

namespace orrery {

// value must be finite.
std::string ShortestFloat(float value);

}  // namespace orrery
