#pragma once
// The lab reads its scripts with the game's own field reader.
#include <string>

#include "frontend/json_fields.hpp"
#include "frontend/particle_lists.hpp"

namespace orrery::lab {

using orrery::FieldReader;
using orrery::Json;
using orrery::ParticleLists;
// A script the lab cannot run; the message names the field or the problem.
using ScriptError = orrery::FieldError;

// The parsed script, its particle lists taken by lists as it is parsed, at most the lab's
// values held at once. The text is let go as soon as it is parsed.
Json ParseScript(std::string text, ParticleLists& lists);
// The whole of a file, a pipe, or "-" for standard input, at most the lab's script size; a
// device or a folder is refused before anything is read from it.
std::string ReadScriptSource(const std::string& path);
// The platform string under "platform": "pc", "webgl" or "mobile".
std::string ReadPlatform(const FieldReader& f, const std::string& fallback);
// A message as one line: control characters (a newline in a name) written as escapes.
std::string OneLine(const std::string& message);

}  // namespace orrery::lab
