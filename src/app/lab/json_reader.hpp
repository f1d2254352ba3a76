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

// A script as the lab reads it: a text already held, or a file, a pipe or standard input read
// piece by piece while it is parsed, so that only the parsed values stand in memory.
class ScriptSource {
  public:
    ScriptSource(std::string text) : text_(std::move(text)) {}  // NOLINT: a text is a source
    ScriptSource(ScriptSource&& other) noexcept;
    ScriptSource& operator=(ScriptSource&&) = delete;
    ~ScriptSource();

    // A file, a pipe, or "-" for standard input, refused at once when it is a device or a
    // folder or a file larger than the lab's script size; a pipe past that size is refused
    // when the read reaches it.
    static ScriptSource Open(const std::string& path);

  private:
    friend Json ParseScript(ScriptSource source, ParticleLists& lists);
    ScriptSource(int fd, bool owned, std::string name) : fd_(fd), owned_(owned), name_(name) {}

    std::string text_;
    int fd_ = -1;
    bool owned_ = false;
    std::string name_;
};

// The parsed script, its particle lists taken by lists as it is parsed, at most the lab's
// values held at once. A held text is let go as soon as it is parsed.
Json ParseScript(ScriptSource source, ParticleLists& lists);
// ScriptSource::Open; a refusal is a ScriptError.
ScriptSource ReadScriptSource(const std::string& path);
// The platform string under "platform": "pc", "webgl" or "mobile".
std::string ReadPlatform(const FieldReader& f, const std::string& fallback);
// A message as one line: control characters (a newline in a name) written as escapes.
std::string OneLine(const std::string& message);

}  // namespace orrery::lab
