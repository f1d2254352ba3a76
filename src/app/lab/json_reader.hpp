#pragma once
// The lab reads its scripts with the game's own field reader.
#include <string>

#include "frontend/json_fields.hpp"

namespace orrery::lab {

using orrery::FieldReader;
using orrery::Json;
// A script the lab cannot run; the message names the field or the problem.
using ScriptError = orrery::FieldError;

inline Json ParseScript(const std::string& text) {
    return ParseJson(text);
}
// The whole of a file, or "-" for standard input.
std::string ReadScriptSource(const std::string& path);

}  // namespace orrery::lab
