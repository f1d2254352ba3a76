#pragma once
// Reads a decimal number as strtod reads it, in a few operations where they decide the double
// exactly: digits that fit 53 bits and a power of ten up to 22 take one correctly rounded
// product or quotient of doubles, and up to 19 digits with a power up to 27 one product or
// quotient of 128-bit integers, rounded by hand. A C library whose long double is emulated
// (WebAssembly's) takes microseconds for what this does in tens of nanoseconds.
namespace orrery {

// The double strtod(text, end) would read, with *end set as strtod sets it (end may be null).
// False, with nothing set, where these operations cannot decide it: hexadecimal, infinities
// and NaN, no digits, more than 19 significant digits, a power of ten beyond 27.
bool ReadDecimalQuickly(const char* text, char** end, double& value);

// What strtod(text, end) reads: quickly where the above decides it, by strtod otherwise.
double ReadDouble(const char* text, char** end = nullptr);

}  // namespace orrery
