#include "app/lab/json_reader.hpp"

#include <unistd.h>

#include <cstdio>

#include "app/lab/lab_limits.hpp"
#include "frontend/json_writer.hpp"
#include "platform/files.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::lab {

std::string ReadScriptSource(const std::string& path) {
    std::string error;
    std::optional<std::string> text =
        path == "-" ? Files::ReadDescriptorText(STDIN_FILENO, "standard input",
                                                LabLimits::kScriptBytes, error)
                    : Files::ReadText(path, LabLimits::kScriptBytes, error, Files::kPipesToo);
    if (!text) throw ScriptError("cannot read the script: " + error);
    return std::move(*text);
}

Json ParseScript(std::string text, ParticleLists& lists) {
    Json json = ParseJson(text, lists, LabLimits::kValues,
                          " besides the bodies of its lists, more than any script holds");
    std::string().swap(text);
    return json;
}

std::string ReadPlatform(const FieldReader& f, const std::string& fallback) {
    std::string name = f.String("platform", fallback);
    if (!IsKnownPlatform(name)) {
        throw ScriptError(f.PathOf("platform") +
                          ": expected \"pc\", \"webgl\" or \"mobile\", not " + Quote(name));
    }
    return name;
}

std::string OneLine(const std::string& message) {
    std::string line;
    for (char c : message) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            line += escaped;
        }
    }
    return line;
}

}  // namespace orrery::lab
