#pragma once
// A small JSON writer that keeps keys in the order written and prints every float in the
// shortest decimal form that reads back to the same single-precision value.
#include <cstdint>
#include <string>
#include <string_view>

namespace orrery {

std::string FormatFloat(float value);
std::string Quote(std::string_view text);

class JsonWriter {
  public:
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

  private:
    void Separate();
    std::string out_;
    bool needComma_ = false;
};

}  // namespace orrery
