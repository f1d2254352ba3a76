// The JSON writer: each layout, nesting, escapes, both float forms and already-made text give
// the bytes the game's files and the lab's reports hold; and a stream gets the same text as
// one kept whole, never the whole of a long text at once.
#include "platform/json_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>

namespace orrery {
namespace {

// One row of the table. The function gets a fresh writer set to the row's float form, and the text
// it leaves must equal the expected bytes exactly, spaces and line breaks included.
struct WriterCase {
    const char* name;
    JsonFloats floats;
    std::function<void(JsonWriter&)> write;
    std::string expected;
};

using L = JsonLayout;
constexpr float kInf = std::numeric_limits<float>::infinity();

// The values every float case writes, in order: the forms differ in -0 and agree elsewhere.
void WriteFloats(JsonWriter& json) {
    json.BeginArray();
    // The list holds the edges of float: 1e-45f is the smallest subnormal and 3.4028235e38f the
    // largest finite value. A third needs eight digits, 0.33333334, to read back as the same
    // float. NaN and both infinities come out as null, since JSON has no numbers for them.
    for (float f : {0.1f, -0.0f, 0.0f, 1e-5f, 333000.0f, 1.0f / 3, 1e-45f, 3.4028235e38f,
                    std::nanf(""), kInf, -kInf})
        json.Value(f);
    json.EndArray();
}

const WriterCase kCases[] = {
    {"compact nesting", JsonFloats::Shortest,
     [](JsonWriter& json) {
         // Commas and colons are the writer's work: a member after the first brings its own comma,
         // and a value after a key brings none. Field is a key and its value in one call.
         json.BeginObject().Field("a", 1).Key("b").BeginArray().Value(2);
         json.BeginObject().Key("c").Null().EndObject().BeginArray().EndArray();
         json.EndArray().Field("d", true).Key("e").BeginObject().EndObject().EndObject();
     },
     R"({"a":1,"b":[2,{"c":null},[]],"d":true,"e":{}})"},
    {"spaced, and what it holds inherits it", JsonFloats::Shortest,
     [](JsonWriter& json) {
         // A container opened without a layout takes the one around it, so the list and the object
         // in it are spaced too.
         json.BeginObject(L::Spaced()).Field("a", 1).Key("b").BeginArray().Value(2).Value(3);
         json.BeginObject().Field("c", false).Field("d", "e").EndObject().EndArray().EndObject();
     },
     R"({"a": 1, "b": [2, 3, {"c": false, "d": "e"}]})"},
    {"compact inside spaced stays compact", JsonFloats::Shortest,
     [](JsonWriter& json) {
         // A layout lasts as long as its container. The inner [3,4] takes the compact form from
         // the list around it, and once both lists are closed the field "b" follows with the outer
         // object's comma and space.
         json.BeginObject(L::Spaced()).Key("a").BeginArray(L::Compact()).Value(1).Value(2);
         json.BeginArray().Value(3).Value(4).EndArray().EndArray().Field("b", 5).EndObject();
     },
     R"({"a": [1,2,[3,4]], "b": 5})"},
    {"one member to a line, nested, empty ones on the key's line", JsonFloats::Shortest,
     [](JsonWriter& json) {
         // The first number of Lines is the indent of the members; the closing bracket stands two
         // spaces further left, so the list with indent 4 closes at 2. What is opened inside
         // without a layout does not break into lines again but goes on one line, spaced.
         json.BeginObject(L::Lines(2)).Field("a", 1).Key("list").BeginArray(L::Lines(4));
         json.BeginObject().Field("x", 1).Field("y", 2).EndObject();
         json.BeginArray().Value(3).EndArray().EndArray();
         json.Key("none").BeginArray(L::Lines(4)).EndArray();
         json.Key("empty").BeginObject(L::Lines(4)).EndObject().EndObject();
     },
     "{\n  \"a\": 1,\n  \"list\": [\n    {\"x\": 1, \"y\": 2},\n    [3]\n  ],\n"
     "  \"none\": [],\n  \"empty\": {}\n}"},
    {"several members to a line", JsonFloats::Shortest,
     [](JsonWriter& json) {
         // The second number is how many members share a line. Seven values at three to a line
         // give rows of 3, 3 and 1; the exact three of "m" fill one row and must not start an
         // empty one after it.
         json.BeginObject(L::Lines(2)).Key("n").BeginArray(L::Lines(4, 3));
         for (int i = 1; i <= 7; ++i)
             json.Value(i);
         json.EndArray().Key("m").BeginArray(L::Lines(4, 3)).Value(1).Value(2).Value(3);
         json.EndArray().EndObject();
     },
     "{\n  \"n\": [\n    1, 2, 3,\n    4, 5, 6,\n    7\n  ],\n  \"m\": [\n    1, 2, 3\n  ]\n}"},
    {"escapes in keys and strings; UTF-8 and DEL as they are", JsonFloats::Shortest,
     [](JsonWriter& json) {
         json.BeginObject().Field("k\"\\", "q\" b\\ n\n t\t r\r");
         json.Field("c", std::string_view("\x01\x1f\x00 \x7f", 5)).Field("u", "é ü 星");
         json.EndObject();
     },
     "{\"k\\\"\\\\\":\"q\\\" b\\\\ n\\n t\\t r\\r\",\"c\":\"\\u0001\\u001f\\u0000 \x7f\","
     "\"u\":\"é ü 星\"}"},
    {"integers of every width", JsonFloats::Shortest,
     [](JsonWriter& json) {
         // The lowest 64-bit value has no positive twin, so a writer that turned the sign round
         // before printing would overflow. The other calls make sure that unsigned, size and long
         // long arguments each find a fitting overload.
         json.BeginArray().Value(-7).Value(std::numeric_limits<std::int64_t>::min());
         json.Value(std::numeric_limits<std::uint32_t>::max()).Value(std::size_t{0});
         json.Value(static_cast<long long>(1767225600)).EndArray();
     },
     "[-7,-9223372036854775808,4294967295,0,1767225600]"},
    {"shortest floats", JsonFloats::Shortest, WriteFloats,
     "[0.1,-0,0,1e-05,333000,0.33333334,1e-45,3.4028235e+38,null,null,null]"},
    {"exact floats", JsonFloats::Exact, WriteFloats,
     "[0.1,-0.0,0,1e-05,333000,0.33333334,1e-45,3.4028235e+38,null,null,null]"},
    {"already-made text as it stands, after a key and as a member", JsonFloats::Shortest,
     [](JsonWriter& json) {
         // Raw text counts as a value for the commas but is not looked into: its own line break
         // stays, which is why the comma after "made" begins the next line. In a list it is
         // indented like any other member.
         json.BeginObject(L::Lines(2)).Key("made").Raw("{\"x\":1}\n").Field("b", 2);
         json.Key("list").BeginArray(L::Lines(4)).Raw("[1, 2]").Raw("3").EndArray().EndObject();
     },
     "{\n  \"made\": {\"x\":1}\n,\n  \"b\": 2,\n  \"list\": [\n    [1, 2],\n    3\n  ]\n}"},
};

TEST(JsonWriter, WritesEachCaseToTheByte) {
    for (const WriterCase& c : kCases) {
        // Each case gets its own writer, so neither text nor open containers pass from one row to
        // the next.
        JsonWriter json(c.floats);
        c.write(json);
        EXPECT_EQ(json.str(), c.expected) << c.name;
    }
}

// Laid out or not, the text is the same JSON: what a reader takes back does not depend on it.
TEST(JsonWriter, EveryLayoutReadsBackAsTheSameValues) {
    // Writes the same values each time and lets only the two layouts differ. The parser throws on
    // malformed text, so a misplaced comma or bracket fails the test as well.
    auto write = [](JsonLayout outer, JsonLayout inner) {
        JsonWriter json;
        json.BeginObject(outer).Field("t", "a\nb\x02").Key("l").BeginArray(inner);
        for (int i = 0; i < 5; ++i)
            json.BeginObject().Field("x", 0.1f * static_cast<float>(i)).EndObject();
        json.EndArray().EndObject();
        return nlohmann::json::parse(json.str());
    };
    // The compact text is the yardstick. Its string and its list are checked first, so the
    // comparisons below cannot pass on two equally empty results.
    nlohmann::json compact = write(L::Compact(), L::Compact());
    EXPECT_EQ(compact["t"], "a\nb\x02");
    ASSERT_EQ(compact["l"].size(), 5u);
    // The third pair uses indents other than the usual 2 and 4, and puts five members at four to a
    // line, which leaves a last row of one.
    const std::pair<JsonLayout, JsonLayout> layouts[] = {{L::Spaced(), L::Spaced()},
                                                         {L::Lines(2), L::Lines(4)},
                                                         {L::Lines(0, 2), L::Lines(8, 4)},
                                                         {L::Lines(2), L::Compact()}};
    for (auto [outer, inner] : layouts)
        EXPECT_EQ(write(outer, inner), compact);
}

// Keeps what it is given, and the largest piece it was given at once.
class Pieces : public std::streambuf {
  public:
    std::string text;
    std::size_t largest = 0, pieces = 0;

  protected:
    // This buffer sets up no space of its own, so a block written to the stream arrives here in
    // one call and its size is what the writer handed over. Returning the full size reports that
    // everything was taken; less would set the stream's error state.
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        text.append(data, static_cast<std::size_t>(size));
        largest = std::max(largest, static_cast<std::size_t>(size));
        pieces += 1;
        return size;
    }
    // Characters put singly arrive here, for the same want of a buffer, and are counted as pieces
    // of one byte.
    int overflow(int c) override {
        if (c != traits_type::eof()) xsputn(reinterpret_cast<const char*>(&c), 1);
        return c;
    }
};

// A chunk of the writer's, and the most one value adds to it.
constexpr std::size_t kChunk = (64u << 10) + 100;

// Both writers are driven by these same calls, so any difference between the two texts comes from
// streaming. Each body mixes a float, a string with escapes and a flag, to let the ends of chunks
// fall among unlike values.
void WriteBodies(JsonWriter& json, int count) {
    json.BeginObject().Field("frames", 3).Key("asteroids").BeginArray(L::Lines(4));
    for (int i = 0; i < count; ++i) {
        json.BeginObject()
            .Field("x", 0.1f * static_cast<float>(i))
            .Field("name", "a \"b\"\n")
            .Field("near", i % 2 == 0)
            .EndObject();
    }
    json.EndArray().Key("none").Null().EndObject();
}

TEST(JsonWriter, AStreamGetsTheKeptTextInPieces) {
    // A body takes some 50 bytes. No body and one body stay far below a chunk of 65536 bytes,
    // while 3000 make about 150000 and cross the limit more than once.
    for (int count : {0, 1, 3000, 40000}) {
        JsonWriter kept;
        WriteBodies(kept, count);
        Pieces pieces;
        std::ostream out(&pieces);
        JsonWriter streamed(out);
        WriteBodies(streamed, count);
        // Before the end, the writer holds back less than a chunk.
        EXPECT_LT(kept.str().size() - pieces.text.size(), kChunk) << count;
        // Hands over what is still held back. Only after this may the two texts be compared; a
        // text shorter than a chunk may not have reached the stream at all before.
        streamed.Finish();
        EXPECT_EQ(pieces.text, kept.str()) << count;
        EXPECT_LT(pieces.largest, kChunk) << count;
    }
}

}  // namespace
}  // namespace orrery
