// The lab takes the game's display flags: --captions adds the game's lines to a play's log and
// its caption to the report, and changes nothing else, and a contrast it does not know is refused
// in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/lab/lab_main.hpp"

namespace orrery::lab {
namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome Lab(std::vector<std::string> args) {
    args.insert(args.begin(), "orrery-lab");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);  // as a program's own argv ends; the lab's options close it up
    std::ostringstream out, err;
    int status = LabMain(static_cast<int>(argv.size()) - 1, argv.data(), out, err);
    return {status, out.str(), err.str()};
}

const std::string kScript = std::string(ORRERY_SOURCE_DIR) + "/docs/readme.play.json";

TEST(LabDisplayFlags, CaptionsAddTheirLinesAndPanelAndChangeNothingElse) {
    Outcome plain = Lab({"play", kScript});
    Outcome captioned = Lab({"play", "--captions", kScript});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(captioned.status, 0) << captioned.err;
    nlohmann::json without = nlohmann::json::parse(plain.out);
    nlohmann::json with = nlohmann::json::parse(captioned.out);
    std::vector<std::string> added;
    std::vector<std::string> withLog = with["log"], withoutLog = without["log"];
    std::set_difference(withLog.begin(), withLog.end(), withoutLog.begin(), withoutLog.end(),
                        std::back_inserter(added));
    // The script drops bodies from the dock and swipes a comet.
    EXPECT_NE(std::find(added.begin(), added.end(), "Comet launched"), added.end());
    EXPECT_TRUE(std::any_of(added.begin(), added.end(), [](const std::string& line) {
        return line.ends_with(" placed");
    })) << with["log"].dump();
    EXPECT_EQ(with["labels"]["Caption Text"], "Comet launched");
    with["log"] = without["log"];
    with["labels"].erase("Caption Text");
    with["visible"].erase("Caption");
    with["visible"].erase("Caption Text");
    EXPECT_EQ(with, without) << "captions add their lines and their panel, and change nothing else";
}

TEST(LabDisplayFlags, AnUnknownContrastIsRefusedInOneLine) {
    Outcome loud = Lab({"play", kScript, "--contrast", "loud"});
    EXPECT_EQ(loud.status, 2);
    EXPECT_NE(loud.err.find("--contrast takes more or normal, not \"loud\""), std::string::npos)
        << loud.err;
    EXPECT_EQ(std::count(loud.err.begin(), loud.err.end(), '\n'), 1) << loud.err;
}

}  // namespace
}  // namespace orrery::lab
