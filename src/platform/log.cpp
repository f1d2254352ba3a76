#include "platform/log.hpp"

#include <cstdio>

namespace orrery {

void Log::Clear() {
    lines_.clear();
    repeats_.clear();
    dropped_ = 0;
}

void Log::Append(const std::string& line) {
    if (lines_.size() >= kMaxLines) {
        std::size_t gone = kMaxLines / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(gone));
        dropped_ += gone;
        for (auto it = repeats_.begin(); it != repeats_.end();) {
            if (it->second.index < gone) {
                it = repeats_.erase(it);
            } else {
                it->second.index -= gone;
                ++it;
            }
        }
    }
    lines_.push_back(line);
}

// A warning said before and still in the log: its line counts one more instead.
bool Log::CountRepeat(const std::string& line) {
    auto found = repeats_.find(line);
    if (found == repeats_.end()) return false;
    Repeat& repeat = found->second;
    repeat.count += 1;
    lines_[repeat.index] = line + " (said " + std::to_string(repeat.count) + " times)";
    return true;
}

void Log::Write(const std::string& line, const char* level) {
    bool counted = *level != '\0';
    if (counted && CountRepeat(line)) return;
    Append(line);
    if (counted) repeats_[line] = {lines_.size() - 1, 1};
    if (echo_ || (echoWarnings_ && counted)) std::fprintf(stderr, "%s%s\n", level, line.c_str());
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
