#pragma once
// The one JSON writer of the game and the lab. Keys stay in the order written; each container
// is laid out as its caller asks, so that a saved system or a recorded session reads well in an
// editor while the lab's reports stay compact; already-made JSON goes in as it stands.
#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orrery {

// JSON has no infinities or NaN: both forms write them as null.
enum class JsonFloats {
    // The shortest decimal that reads back to the same float, as std::to_chars prints it.
    Shortest,
    // What the game's own reader takes back to the same bits: the shortest form where it does,
    // a double's where it does not, and -0.0 for negative zero.
    Exact,
};

std::string FormatFloat(float value);  // JsonFloats::Shortest
// A JSON string: quotes, backslashes and control characters escaped, other bytes (UTF-8 among
// them) as they are.
std::string Quote(std::string_view text);

// How a container places its members.
struct JsonLayout {
    enum class Kind { Inherit, Compact, Spaced, Lines };
    Kind kind = Kind::Inherit;
    int indent = 0;
    int perLine = 1;

    // {"a":1,"b":[2,3]}
    static constexpr JsonLayout Compact() { return {Kind::Compact}; }
    // {"a": 1, "b": [2, 3]}
    static constexpr JsonLayout Spaced() { return {Kind::Spaced}; }
    // Members on lines of their own at `indent`, `perLine` to a line, the closing bracket on a
    // line two spaces further left; an empty container is written [] or {}.
    static constexpr JsonLayout Lines(int indent, int perLine = 1) {
        return {Kind::Lines, indent, perLine};
    }
    // On one line: compact inside a compact container (and at the top), spaced otherwise.
    static constexpr JsonLayout Inherit() { return {Kind::Inherit}; }
};

class JsonWriter {
  public:
    // The text is kept whole, for str() or Take().
    explicit JsonWriter(JsonFloats floats = JsonFloats::Shortest) : floats_(floats) {}
    // The text goes to out a chunk at a time as it is written, so that a long list is never
    // held whole; Finish() writes the rest.
    explicit JsonWriter(std::ostream& out, JsonFloats floats = JsonFloats::Shortest)
        : sink_(&out), floats_(floats) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& BeginObject(JsonLayout layout = JsonLayout::Inherit());
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray(JsonLayout layout = JsonLayout::Inherit());
    JsonWriter& EndArray() { return Close(']'); }
    JsonWriter& Key(std::string_view key);
    JsonWriter& Value(float value);
    JsonWriter& Value(bool value);
    JsonWriter& Value(std::string_view value);
    JsonWriter& Value(const char* value) { return Value(std::string_view(value)); }
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) JsonWriter& Value(Integer value) {
        return Member(std::to_string(value));
    }
    JsonWriter& Null() { return Member("null"); }
    // JSON text made elsewhere, written as it stands.
    JsonWriter& Raw(std::string_view json) { return Member(json); }
    template <class T>
    JsonWriter& Field(std::string_view key, T value) {
        return Key(key).Value(value);
    }

    const std::string& str() const { return out_; }
    std::string Take() { return std::move(out_); }
    void Finish();

  private:
    static constexpr std::size_t kChunk = 64u << 10;

    struct Open {
        JsonLayout layout;
        int members = 0;
    };

    JsonWriter& Member(std::string_view text);
    // What goes before the next member of the innermost container.
    void Separate();
    JsonWriter& Begin(char bracket, JsonLayout layout);
    JsonWriter& Close(char bracket);
    void NewLine(int indent);
    // Hands a full chunk to the stream, if there is one.
    JsonWriter& Spill();

    std::string out_;
    std::ostream* sink_ = nullptr;
    JsonFloats floats_;
    std::vector<Open> open_;
    bool afterKey_ = false;
};

}  // namespace orrery
