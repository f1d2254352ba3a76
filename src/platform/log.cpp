#include "platform/log.hpp"

#include <cstdio>

namespace orrery {

void Log::Write(const std::string& line, const char* level) {
    lines_.push_back(line);
    bool warning = *level != '\0';
    if (echo_ || (echoWarnings_ && warning)) std::fprintf(stderr, "%s%s\n", level, line.c_str());
}

void Log::Info(const std::string& line) {
    Write(line, "");
}
void Log::Warning(const std::string& line) {
    Write(line, "warning: ");
}
void Log::Error(const std::string& line) {
    Write(line, "error: ");
}

}  // namespace orrery
