#pragma once
// Runs a lab command on a text and keeps what it printed, for tests of the commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>

namespace orrery::testing {

struct LabOutcome {
    int status;
    std::string out, err;
};

using LabCommand = int (*)(std::string, std::ostream&, std::ostream&);

inline LabOutcome CaptureLab(LabCommand command, const std::string& input) {
    std::ostringstream out, err;
    int status = command(input, out, err);
    return {status, out.str(), err.str()};
}

inline nlohmann::json LabJson(const LabOutcome& outcome) {
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.status == 0 ? nlohmann::json::parse(outcome.out) : nlohmann::json();
}

// Rejected input: status 2, nothing on standard output, one line naming the problem.
inline void ExpectRejected(const LabOutcome& o, const std::string& input, const char* mentions,
                           const char* prefix) {
    EXPECT_EQ(o.status, 2) << input;
    EXPECT_TRUE(o.out.empty()) << input;
    EXPECT_NE(o.err.find(mentions), std::string::npos) << input << " -> " << o.err;
    EXPECT_EQ(o.err.rfind(prefix, 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

}  // namespace orrery::testing
