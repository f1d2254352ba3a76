#pragma once
// The engine's log. Every line is kept, so tests and the lab can read it back; echoing to
// standard error is for programs with a terminal.
#include <string>
#include <vector>

namespace orrery {

class Log {
  public:
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static const std::vector<std::string>& Lines() { return lines_; }
    static void Clear() { lines_.clear(); }
    static void SetEcho(bool echo) { echo_ = echo; }
    // Warnings and errors only, for programs whose info lines would be noise.
    static void SetEchoWarnings(bool echo) { echoWarnings_ = echo; }

  private:
    static void Write(const std::string& line, const char* level);
    static inline std::vector<std::string> lines_;
    static inline bool echo_ = false;
    static inline bool echoWarnings_ = false;
};

}  // namespace orrery
