// The web build's strtod: the C library's works in emulated long double and takes microseconds a
// number, which a scenario of many bodies spends mostly in its JSON reader. The link sends every
// call here (--wrap=strtod); what the quick reader cannot decide goes on to the library's own.
#include <cstdlib>

#include "platform/decimal_reader.hpp"

extern "C" double __real_strtod(const char* text, char** end);

extern "C" double __wrap_strtod(const char* text, char** end) {
    double value = 0;
    if (orrery::ReadDecimalQuickly(text, end, value)) return value;
    return __real_strtod(text, end);
}
