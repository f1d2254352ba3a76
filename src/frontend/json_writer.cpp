#include "frontend/json_writer.hpp"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/shortest_float.hpp"

namespace orrery {

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) return "null";  // JSON has no infinities or NaN
    return ShortestFloat(value);
}

std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\r':
                quoted += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

JsonWriter& JsonWriter::Spill() {
    if (sink_ && out_.size() >= kChunk) {
        sink_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
        out_.clear();
    }
    return *this;
}

void JsonWriter::Finish() {
    if (!sink_) return;
    sink_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
    out_.clear();
}

void JsonWriter::Separate() {
    if (needComma_) out_ += ',';
    needComma_ = true;
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    needComma_ = false;
    return Spill();
}

JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    needComma_ = true;
    return Spill();
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    needComma_ = false;
    return Spill();
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    needComma_ = true;
    return Spill();
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    Separate();
    out_ += Quote(key);
    out_ += ':';
    needComma_ = false;
    return Spill();
}

JsonWriter& JsonWriter::Value(float value) {
    Separate();
    out_ += FormatFloat(value);
    return Spill();
}

JsonWriter& JsonWriter::Value(int value) {
    Separate();
    out_ += std::to_string(value);
    return Spill();
}

JsonWriter& JsonWriter::Value(std::int64_t value) {
    Separate();
    out_ += std::to_string(value);
    return Spill();
}

JsonWriter& JsonWriter::Value(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return Spill();
}

JsonWriter& JsonWriter::Value(std::string_view value) {
    Separate();
    out_ += Quote(value);
    return Spill();
}

JsonWriter& JsonWriter::Null() {
    Separate();
    out_ += "null";
    return Spill();
}

}  // namespace orrery
