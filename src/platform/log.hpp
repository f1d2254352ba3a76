#pragma once
// The engine's log. Lines are kept so that tests and the lab can read them back; echoing to
// standard error is for programs with a terminal. The log stays bounded however long the run:
// past kMaxLines the oldest half goes, and a warning or error said again is not written again,
// its first line counting the repeats instead.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace orrery {

class Log {
  public:
    static constexpr std::size_t kMaxLines = 1000;

    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static const std::vector<std::string>& Lines() { return lines_; }
    // Lines that went to keep the log within kMaxLines.
    static std::size_t Dropped() { return dropped_; }
    static void Clear();
    static void SetEcho(bool echo) { echo_ = echo; }
    // Warnings and errors only, for programs whose info lines would be noise.
    static void SetEchoWarnings(bool echo) { echoWarnings_ = echo; }

  private:
    struct Repeat {
        std::size_t index;  // of its line in lines_
        int count;
    };
    static void Write(const std::string& line, const char* level);
    static void Append(const std::string& line);
    static bool CountRepeat(const std::string& line);
    static inline std::vector<std::string> lines_;
    static inline std::map<std::string, Repeat> repeats_;
    static inline std::size_t dropped_ = 0;
    static inline bool echo_ = false;
    static inline bool echoWarnings_ = false;
};

}  // namespace orrery
