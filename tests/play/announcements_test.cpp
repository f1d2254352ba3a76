/*
 * Feeds news to an Announcer and checks the wording and timing of the lines it gives back. Hear
 * takes one piece of news; Advance moves the clock and returns a line when one is due. The first
 * test passes a whole gathering time in one call, so wording alone counts, while the second steps
 * by eighths of a second to check timing. The last checks how BodyName turns a title into the
 * words of a line.
 */
#include "play/announcements.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orrery {
namespace {

using Kind = News::Kind;

// What one gathered second of news says.
TEST(Announcer, NewsOfOneKindIsToldAsOneLine) {
    struct Case {
        std::vector<News> heard;
        std::string line;
    };
    const News earth{Kind::kPlaced, "Earth", {}};
    const News mars{Kind::kPlaced, "Mars", {}};
    const News belt{Kind::kPlaced, "asteroid belt", {}};
    const News jupiterIntoSun{Kind::kMerged, "Jupiter", "the Sun"};
    const News roid{Kind::kAsteroidLost, {}, {}};
    const News comet{Kind::kLaunched, {}, {}};
    const News collapse{Kind::kCollapsed, {}, {}};
    // One name placed again reads as twice or 3 times, and up to three different names are listed.
    // Four names, or a repeat mixed with another name as in Earth, Mars, Earth, become a count.
    // Mergers keep their target while they share it: Jupiter into the Sun with Earth into Mars
    // drops it.
    const Case cases[] = {
        {{earth}, "Earth placed"},
        {{earth, earth}, "Earth placed twice"},
        {{earth, earth, earth}, "Earth placed 3 times"},
        {{belt}, "Asteroid belt placed"},
        {{earth, mars}, "Earth and Mars placed"},
        {{earth, mars, belt}, "Earth, Mars and asteroid belt placed"},
        {{earth, mars, belt, {Kind::kPlaced, "Venus", {}}}, "4 bodies placed"},
        {{earth, mars, earth}, "3 bodies placed"},
        {{jupiterIntoSun}, "Jupiter merged into the Sun"},
        {{jupiterIntoSun, {Kind::kMerged, "Saturn", "the Sun"}},
         "Jupiter and Saturn merged into the Sun"},
        {{jupiterIntoSun, {Kind::kMerged, "Earth", "Mars"}}, "Jupiter and Earth merged"},
        {{jupiterIntoSun, jupiterIntoSun}, "2 bodies merged into the Sun"},
        {{{Kind::kMerged, "the star", "the Sun"}}, "The star merged into the Sun"},
        {{collapse}, "The star collapsed into a black hole"},
        {{collapse, collapse}, "2 stars collapsed into black holes"},
        {{roid}, "1 asteroid lost"},
        {{roid, roid, roid}, "3 asteroids lost"},
        {{comet}, "Comet launched"},
        {{comet, comet}, "2 comets launched"},
        {{{Kind::kCometLost, {}, {}}}, "Comet lost"},
        {{{Kind::kBodyLost, "a planet", {}}}, "A planet lost"},
        {{{Kind::kBodyLost, "Earth", {}}, {Kind::kBodyLost, "Mars", {}}}, "Earth and Mars lost"},
    };
    for (const Case& c : cases) {
        Announcer announcer;
        for (const News& n : c.heard)
            announcer.Hear(n);
        // Advance returns an optional, so a missing line fails here just as a wrong one does.
        EXPECT_EQ(announcer.Advance(Announcer::kGatherSeconds), c.line);
        EXPECT_TRUE(announcer.quiet()) << c.line;
    }
}

// News at given frames of an eighth of a second; the lines that come out, by frame.
TEST(Announcer, LinesComeAtMostOneASecondAndEachKindIsGatheredOverItsSecond) {
    constexpr double kFrame = 0.125;  // exact in binary: the frames add up to whole seconds
    using Heard = std::pair<int, News>;
    using Told = std::pair<int, std::string>;
    struct Case {
        const char* what;
        std::vector<Heard> heard;
        std::vector<Told> told;
    };
    const News earth{Kind::kPlaced, "Earth", {}};
    const News roid{Kind::kAsteroidLost, {}, {}};
    // Losses in frames 0, 2, 5 and 7 fall within eight frames of the first and make one line of 4;
    // the loss in frame 10 opens a new second, told at 18. In the fourth case the asteroids are
    // due at 9, but a line came at 8, so they wait until 16 and take in the loss of frame 12.
    const Case cases[] = {
        {"a line waits for its kind's second", {{0, earth}}, {{8, "Earth placed"}}},
        {"losses within the second are summed; a later one starts the next",
         {{0, roid}, {2, roid}, {5, roid}, {7, roid}, {10, roid}},
         {{8, "4 asteroids lost"}, {18, "1 asteroid lost"}}},
        {"two kinds at once are told a second apart",
         {{0, earth}, {0, roid}},
         {{8, "Earth placed"}, {16, "1 asteroid lost"}}},
        {"a kind that waits for its turn keeps gathering",
         {{0, earth}, {1, roid}, {12, roid}},
         {{8, "Earth placed"}, {16, "2 asteroids lost"}}},
        {"after a quiet spell a line comes a second after its news",
         {{0, earth}, {40, roid}},
         {{8, "Earth placed"}, {48, "1 asteroid lost"}}},
    };
    for (const Case& c : cases) {
        Announcer announcer;
        std::vector<Told> told;
        for (int frame = 0; frame <= 60; ++frame) {
            for (const Heard& h : c.heard)
                if (h.first == frame) announcer.Hear(h.second);
            // News is heard before its frame's time is added, so news of frame 0 is told by the
            // eighth call, in frame 7, and recorded as 8.
            if (std::optional<std::string> line = announcer.Advance(kFrame))
                told.emplace_back(frame + 1, *line);
        }
        EXPECT_EQ(told, c.told) << c.what;
    }
}

TEST(Announcer, BodiesAreNamedAsALineReadsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sun", "the Sun"}, {"Star", "the star"}, {"Jupiter", "Jupiter"}, {"", "a planet"}};
    for (const auto& [title, name] : cases)
        EXPECT_EQ(BodyName(title), name) << title;
}

}  // namespace
}  // namespace orrery
