// The game's display options on its command line: switches, the contrast's value, and an
// unknown look said in one line without refusing the start.
#include "app/game/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orrery::game {
namespace {

// Runs a table of command lines through ParseOptions and compares the three display switches and
// the notice with each row. An unknown contrast value still yields options, with the complaint in
// notice, whereas a missing value yields none and fills error. The rows also fix that a later
// --contrast overrides an earlier one.
TEST(GameOptions, DisplayOptionsAreReadAndAnUnknownContrastIsSaidNotRefused) {
    struct Case {
        std::vector<std::string> args;
        bool captions, highContrast, reducedMotion;
        std::string notice;
    };
    const Case cases[] = {
        {{}, false, false, false, ""},
        {{"--captions"}, true, false, false, ""},
        {{"--reduced-motion"}, false, false, true, ""},
        {{"--contrast", "more"}, false, true, false, ""},
        {{"--contrast", "normal"}, false, false, false, ""},
        {{"--contrast", "more", "--contrast", "normal"}, false, false, false, ""},
        {{"--contrast", "loud"},
         false,
         false,
         false,
         "--contrast wants more or normal, not \"loud\"; the usual colours are used"},
        {{"--captions", "--contrast", "more", "--reduced-motion", "--window", "800x600"},
         true,
         true,
         true,
         ""},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<Options> options = ParseOptions(c.args, error);
        // Must stop the test on failure, since the lines below dereference the optional.
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->captions, c.captions);
        EXPECT_EQ(options->highContrast, c.highContrast);
        EXPECT_EQ(options->reducedMotion, c.reducedMotion);
        EXPECT_EQ(options->notice, c.notice);
    }
}

// With nothing after --contrast there is no value to fall back from, so the result is empty and
// the reason arrives through error.
TEST(GameOptions, AContrastWithoutItsValueIsAnError) {
    std::string error;
    EXPECT_FALSE(ParseOptions({"--contrast"}, error));
    EXPECT_EQ(error, "--contrast needs a value");
}

}  // namespace
}  // namespace orrery::game
