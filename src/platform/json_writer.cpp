/*
 * Builds JSON text in out_ and, when there is a sink, passes it on in chunks. Each key, value or
 * opening bracket first goes through Separate, which writes the comma, space or new line that the
 * innermost open container asks for. The stack open_ keeps the layout and member count of each
 * level. Finish hands the sink what is left.
 */
#include "platform/json_writer.hpp"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/math.hpp"
#include "platform/shortest_float.hpp"

namespace orrery {

std::string FormatFloat(float value) {
    // JSON has no number for infinity or NaN.
    if (!std::isfinite(value)) return "null";
    return ShortestFloat(value);
}

namespace {

const char* EscapeOf(char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        default:
            return nullptr;
    }
}

}  // namespace

std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (const char* escape = EscapeOf(c)) {
            quoted += escape;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

JsonWriter& JsonWriter::Spill() {
    // Waiting for a full chunk spares the stream many small writes; without a sink the whole text
    // stays in out_.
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

void JsonWriter::NewLine(int indent) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ');
}

void JsonWriter::Separate() {
    // The key has already taken the separator and been counted as the member, so its value adds
    // neither.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) return;
    Open& open = open_.back();
    int before = open.members++;
    switch (open.layout.kind) {
        case JsonLayout::Kind::Lines:
            if (before > 0) out_ += ',';
            // Counted from 0: with perLine at 3, members 0, 3 and 6 start a new line and the
            // others follow a space.
            if (before % open.layout.perLine == 0) {
                NewLine(open.layout.indent);
            } else {
                out_ += ' ';
            }
            break;
        case JsonLayout::Kind::Spaced:
            if (before > 0) out_ += ", ";
            break;
        default:
            if (before > 0) out_ += ',';
    }
}

JsonWriter& JsonWriter::Member(std::string_view text) {
    Separate();
    out_ += text;
    return Spill();
}

JsonWriter& JsonWriter::Begin(char bracket, JsonLayout layout) {
    Separate();
    // Inside a Lines or Spaced container this becomes Spaced, so a nested one stays on its line;
    // at the top or inside Compact it becomes Compact.
    if (layout.kind == JsonLayout::Kind::Inherit) {
        bool compact = open_.empty() || open_.back().layout.kind == JsonLayout::Kind::Compact;
        layout = compact ? JsonLayout::Compact() : JsonLayout::Spaced();
    }
    // Separate takes a remainder by perLine, which must not be zero.
    if (layout.perLine < 1) layout.perLine = 1;
    open_.push_back({layout});
    out_ += bracket;
    return Spill();
}

JsonWriter& JsonWriter::BeginObject(JsonLayout layout) {
    return Begin('{', layout);
}

JsonWriter& JsonWriter::BeginArray(JsonLayout layout) {
    return Begin('[', layout);
}

JsonWriter& JsonWriter::Close(char bracket) {
    if (!open_.empty()) {
        const Open& open = open_.back();
        // The closing bracket stands two spaces left of the members, at 2 for an indent of 4. An
        // empty container closes on the same line.
        if (open.layout.kind == JsonLayout::Kind::Lines && open.members > 0)
            NewLine(open.layout.indent - 2);
        open_.pop_back();
    }
    out_ += bracket;
    return Spill();
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    Separate();
    out_ += Quote(key);
    bool compact = open_.empty() || open_.back().layout.kind == JsonLayout::Kind::Compact;
    out_ += compact ? ":" : ": ";
    afterKey_ = true;
    return Spill();
}

JsonWriter& JsonWriter::Value(float value) {
    return Member(floats_ == JsonFloats::Exact ? RoundTripText(value) : FormatFloat(value));
}

JsonWriter& JsonWriter::Value(bool value) {
    return Member(value ? "true" : "false");
}

JsonWriter& JsonWriter::Value(std::string_view value) {
    Separate();
    out_ += Quote(value);
    return Spill();
}

}  // namespace orrery
