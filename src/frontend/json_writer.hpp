#pragma once
// A small JSON writer that keeps keys in the order written and prints every float in the
// shortest decimal form that reads back to the same single-precision value.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace orrery {

std::string FormatFloat(float value);
std::string Quote(std::string_view text);

class JsonWriter {
  public:
    // The text is kept whole, for str().
    JsonWriter() = default;
    // The text goes to out a chunk at a time as it is written, so that a long list is never
    // held whole; Finish() writes the rest.
    explicit JsonWriter(std::ostream& out) : sink_(&out) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& Value(float value);
    JsonWriter& Value(int value);
    JsonWriter& Value(std::int64_t value);
    JsonWriter& Value(bool value);
    JsonWriter& Value(std::string_view value);
    JsonWriter& Value(const char* value) { return Value(std::string_view(value)); }
    JsonWriter& Null();
    template <class T>
    JsonWriter& Field(std::string_view key, T value) {
        return Key(key).Value(value);
    }
    const std::string& str() const { return out_; }
    void Finish();

  private:
    static constexpr std::size_t kChunk = 64u << 10;

    void Separate();
    // Hands a full chunk to the stream, if there is one.
    JsonWriter& Spill();
    std::string out_;
    std::ostream* sink_ = nullptr;
    bool needComma_ = false;
};

}  // namespace orrery
