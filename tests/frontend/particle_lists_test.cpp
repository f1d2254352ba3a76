// Asteroid and comet lists read element by element while the text is parsed give what reading
// the whole parsed text gives: the same particles bit for bit, or the same refusal word for
// word, whatever the order of the faults; and the elements are not kept.
#include "frontend/particle_lists.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace orrery {
namespace {

constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

struct Outcome {
    std::vector<std::array<std::uint32_t, 5>> asteroids, comets;
    std::string error;
    bool operator==(const Outcome&) const = default;
};

std::vector<std::array<std::uint32_t, 5>> Bits(const ParticleBlocks& particles) {
    std::vector<std::array<std::uint32_t, 5>> bits;
    for (const ParticleState& p : particles) {
        std::array<std::uint32_t, 5> b;
        std::memcpy(b.data(), &p, sizeof b);
        bits.push_back(b);
    }
    return bits;
}

template <class Parse>
Outcome Read(Parse parse, ParticleLists* lists, std::size_t most) {
    Outcome o;
    try {
        Json json = parse();
        FieldReader f(json, "");
        o.asteroids = Bits(ReadParticles(f, "asteroids", lists, most));
        o.comets = Bits(ReadParticles(f, "comets", lists, most));
    } catch (const FieldError& error) {
        o.error = error.what();
    }
    return o;
}

Outcome Whole(const std::string& text, std::size_t most) {
    return Read([&] { return ParseJson(text); }, nullptr, most);
}

Outcome Streamed(const std::string& text, std::size_t most) {
    ParticleLists lists = ParticleLists::OfSystem("");
    return Read([&] { return ParseJson(text, lists); }, &lists, most);
}

TEST(ParticleLists, ReadAsTheWholeTextReadsThem) {
    struct Case {
        const char* text;
        std::size_t most;
    };
    const Case cases[] = {
        {R"({"asteroids": [{"x": 1, "y": 2.5}, {"vx": -3}], "comets": [{"z": 0.1}]})", kAny},
        {R"({"asteroids": [], "comets": [{"x": 1, "x": 2}]})", kAny},
        // Every element is checked to be an object before any is read, and counted before.
        {R"({"asteroids": [{"x": 1}, 5, {"x": 2e30}]})", kAny},
        {R"({"asteroids": [{"x": 2e30}, 5]})", kAny},
        {R"({"asteroids": [{"x": 2e30}, {"q": 1}]})", kAny},
        {R"({"asteroids": [{"q": 1}, {"x": 2e30}]})", kAny},
        {R"({"asteroids": [{}, {}, {}]})", 2},
        {R"({"asteroids": [{"x": 2e30}, {}, {}]})", 2},
        {R"({"asteroids": [{}, {}]})", 2},
        {R"({"asteroids": [{"x": 1}, null, true, "s", [2]]})", kAny},
        {R"({"asteroids": [{"x": [1, {"y": [2]}]}]})", kAny},
        {R"({"asteroids": {"x": 1}})", kAny},
        // A repeated key: the last value stands, whatever came before it.
        {R"({"asteroids": [{"x": 1}], "asteroids": 7})", kAny},
        {R"({"asteroids": 7, "asteroids": [{"x": 1}]})", kAny},
        {R"({"asteroids": [{"x": 1}, {"x": 2e30}], "asteroids": [{"y": 3}]})", kAny},
        {R"({"asteroids": [{"x": 1}, {"x": 2}], "asteroids": []})", kAny},
        // A text that is no JSON, or holds a number nothing holds, is that first.
        {R"({"asteroids": [{"x": 2e30}, 5], "comets": [})", kAny},
        {R"({"asteroids": [{"x": 2e30}], "comets": [1e400]})", kAny},
        {R"({"asteroids": [{"x": 1}] "comets": []})", kAny},
        // Lists elsewhere are no system's lists.
        {R"({"planets": [{"asteroids": [{"x": 2e30}]}], "asteroids": [{"y": 1}]})", kAny},
        {R"([{"x": 1}])", kAny},
        {R"({"asteroids": [{"x": 1}]})", 0},
    };
    for (const Case& c : cases) {
        Outcome whole = Whole(c.text, c.most);
        EXPECT_EQ(Streamed(c.text, c.most), whole) << c.text << " -> " << whole.error;
    }
    // The cases above cover both outcomes.
    EXPECT_EQ(Whole(cases[0].text, kAny).asteroids.size(), 2u);
    EXPECT_NE(Whole(cases[2].text, kAny).error.find("asteroids[1]: expected an object"),
              std::string::npos);
}

TEST(ParticleLists, TakenElementsAreNotKeptAndOnlyTheRestCountsAgainstTheValues) {
    std::string many = R"({"asteroids": [)";
    for (int i = 0; i < 1000; ++i)
        many += std::string(i ? "," : "") + R"({"x": )" + std::to_string(i) + R"(, "y": 2})";
    many += "]}";
    ParticleLists lists = ParticleLists::OfSystem("");
    Json json = ParseJson(many, lists, 10, ", too many");
    EXPECT_EQ(json["asteroids"], Json::array());
    FieldReader f(json, "");
    ParticleBlocks asteroids = ReadParticles(f, "asteroids", &lists);
    ASSERT_EQ(asteroids.size(), 1000u);
    EXPECT_EQ(asteroids[999].x, 999.0f);

    struct Case {
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        // The top object and its array count too.
        {R"({"planets": [1, 2, 3, 4, 5, 6, 7, 8]})", false},
        {R"({"planets": [1, 2, 3, 4, 5, 6, 7, 8, 9]})", true},
        // An element counts while it is being taken.
        {R"({"asteroids": [{"x": [1, 2, 3, 4, 5, 6]}]})", false},
        {R"({"asteroids": [{"x": [1, 2, 3, 4, 5, 6, 7]}]})", true},
    };
    for (const Case& c : cases) {
        ParticleLists bounded = ParticleLists::OfSystem("");
        try {
            ParseJson(c.text, bounded, 10, ", too many");
            EXPECT_FALSE(c.refused) << c.text;
        } catch (const FieldError& error) {
            EXPECT_TRUE(c.refused) << c.text;
            EXPECT_STREQ(error.what(), "more than 10 values, too many");
        }
    }
}

// The particles of all lists together are bounded as they are read; a list replaced by a
// repeated key no longer counts, and neither do elements that do not read.
TEST(ParticleLists, MoreParticlesThanAnyReaderTakesAreRefusedAsTheyArrive) {
    auto lists = [] {
        return ParticleLists([](const std::string& path) { return path != "planets"; }, 1, 3,
                             "too many");
    };
    struct Case {
        const char* text;
        const char* refusal;  // none: parsed
    };
    const Case cases[] = {
        {R"({"asteroids": [{}, {}], "comets": [{}]})", nullptr},
        {R"({"asteroids": [{}, {}], "comets": [{}, {"x": 1}]})", "comets[1]: too many"},
        {R"({"asteroids": [{}, {}], "asteroids": [{}], "comets": [{}, {}]})", nullptr},
        {R"({"asteroids": [{}, {}, 1, {"q": 1}, {}], "comets": [{}, {}]})", "comets[1]: too many"},
        {R"({"asteroids": [{}, {}, 1, {"q": 1}, {}], "planets": [{}, {}]})", nullptr},
    };
    for (const Case& c : cases) {
        ParticleLists taker = lists();
        try {
            ParseJson(c.text, taker);
            EXPECT_EQ(c.refusal, nullptr) << c.text;
        } catch (const FieldError& error) {
            ASSERT_NE(c.refusal, nullptr) << c.text << " -> " << error.what();
            EXPECT_STREQ(error.what(), c.refusal);
        }
    }
}

TEST(ParticleLists, AMemberListOfTheSystemIsTakenUnderItsPath) {
    const char* text = R"({"system": {"asteroids": [{"x": 1}, {"y": 2e30}]}, "asteroids": [{}]})";
    ParticleLists lists = ParticleLists::OfSystem("system");
    Json json = ParseJson(text, lists);
    EXPECT_EQ(json["system"]["asteroids"], Json::array());
    EXPECT_EQ(json["asteroids"].size(), 1u);
    try {
        ReadParticles(FieldReader(json["system"], "system"), "asteroids", &lists);
        ADD_FAILURE() << "read";
    } catch (const FieldError& error) {
        EXPECT_STREQ(error.what(), "system.asteroids[1].y: expected a number from -1e+06 to 1e+06");
    }
}

}  // namespace
}  // namespace orrery
