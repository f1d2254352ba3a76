#include "app/lab/json_reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>

#include "app/lab/lab_limits.hpp"
#include "platform/files.hpp"
#include "platform/json_writer.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::lab {

namespace {

constexpr const char* kValuesRefusal =
    " besides the bodies of its lists, more than any script holds";

std::string LargerThanMost(const std::string& name) {
    return name + " is larger than " + std::to_string(LabLimits::kScriptBytes) + " bytes";
}

// A descriptor's bytes as the parser asks for them, a piece at a time. A failed read or a text
// past the lab's size ends the text early and is kept, to be told instead of what the parser
// made of the cut text.
class PieceReader : public std::streambuf {
  public:
    PieceReader(int fd, const std::string& name) : fd_(fd), name_(name) {}
    const std::string& fault() const { return fault_; }

  protected:
    int_type underflow() override {
        if (!fault_.empty()) return traits_type::eof();
        ssize_t n = 0;
        do {
            n = ::read(fd_, piece_, sizeof piece_);
        } while (n < 0 && errno == EINTR);
        if (n < 0) fault_ = "cannot read " + name_ + ": " + std::strerror(errno);
        if (n > 0) read_ += static_cast<std::size_t>(n);
        if (read_ > LabLimits::kScriptBytes) fault_ = LargerThanMost(name_);
        if (n <= 0 || !fault_.empty()) return traits_type::eof();
        setg(piece_, piece_, piece_ + n);
        return traits_type::to_int_type(piece_[0]);
    }

  private:
    int fd_;
    const std::string& name_;
    std::string fault_;
    std::size_t read_ = 0;
    char piece_[1 << 16];
};

}  // namespace

ScriptSource::ScriptSource(ScriptSource&& other) noexcept
    : text_(std::move(other.text_)),
      fd_(other.fd_),
      owned_(other.owned_),
      name_(std::move(other.name_)) {
    other.fd_ = -1;
    other.owned_ = false;
}

ScriptSource::~ScriptSource() {
    if (owned_) ::close(fd_);
}

ScriptSource ScriptSource::Open(const std::string& path) {
    if (path == "-") return ScriptSource(STDIN_FILENO, false, "standard input");
    std::string error;
    std::size_t size = 0;
    int fd = Files::OpenToRead(path, Files::kPipesToo, error, size);
    if (fd < 0) throw ScriptError("cannot read the script: " + error);
    ScriptSource source(fd, true, path);
    if (size > LabLimits::kScriptBytes)
        throw ScriptError("cannot read the script: " + LargerThanMost(path));
    return source;
}

ScriptSource ReadScriptSource(const std::string& path) {
    return ScriptSource::Open(path);
}

Json ParseScript(ScriptSource source, ParticleLists& lists) {
    if (source.fd_ < 0) {
        Json json = ParseJson(source.text_, lists, LabLimits::kValues, kValuesRefusal);
        std::string().swap(source.text_);
        return json;
    }
    // The read's own fault comes first: the parser saw only the text up to it.
    auto reader = std::make_unique<PieceReader>(source.fd_, source.name_);
    std::istream in(reader.get());
    std::optional<Json> json;
    try {
        json = ParseJson(in, lists, LabLimits::kValues, kValuesRefusal);
    } catch (const ScriptError&) {
        if (reader->fault().empty()) throw;
    }
    if (!reader->fault().empty()) throw ScriptError("cannot read the script: " + reader->fault());
    return std::move(*json);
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
