// The JSON writer gives the same text kept whole or written to a stream as it goes, and the
// stream never gets the whole of a long text at once.
#include "frontend/json_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <streambuf>
#include <string>

namespace orrery {
namespace {

// Keeps what it is given, and the largest piece it was given at once.
class Pieces : public std::streambuf {
  public:
    std::string text;
    std::size_t largest = 0, pieces = 0;

  protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        text.append(data, static_cast<std::size_t>(size));
        largest = std::max(largest, static_cast<std::size_t>(size));
        pieces += 1;
        return size;
    }
    int overflow(int c) override {
        if (c != traits_type::eof()) xsputn(reinterpret_cast<const char*>(&c), 1);
        return c;
    }
};

// A chunk of the writer's, and the most one value adds to it.
constexpr std::size_t kChunk = (64u << 10) + 100;

void WriteBodies(JsonWriter& json, int count) {
    json.BeginObject().Field("frames", 3).Key("asteroids").BeginArray();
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
    for (int count : {0, 1, 3000, 40000}) {
        JsonWriter kept;
        WriteBodies(kept, count);
        Pieces pieces;
        std::ostream out(&pieces);
        JsonWriter streamed(out);
        WriteBodies(streamed, count);
        // Before the end, the writer holds back less than a chunk.
        EXPECT_LT(kept.str().size() - pieces.text.size(), kChunk) << count;
        streamed.Finish();
        EXPECT_EQ(pieces.text, kept.str()) << count;
        EXPECT_LT(pieces.largest, kChunk) << count;
    }
}

}  // namespace
}  // namespace orrery
