// The file that remembers what a kiosk has sent: read back as written, replaced whole, and
// taken as "send everything" whenever it does not speak of the same database, kiosk and server.
#include "fleet/send_state.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

namespace orrery::fleet {
namespace {

using orrery::testing::TempFolder;

const SendState kState{"0123abcd", "foyer 1", "db.example.org/orrery", {12, 40}, 3};

TEST(SendState, WhatIsWrittenIsReadBack) {
    TempFolder folder;
    std::string path = folder / "OVData.db.sent";
    EXPECT_FALSE(ReadSendState(path));
    ASSERT_EQ(WriteSendState(path, kState), "");
    EXPECT_EQ(ReadSendState(path), kState);
    SendState later = kState;
    later.from = {13, 42};
    later.run = 4;
    ASSERT_EQ(WriteSendState(path, later), "");
    EXPECT_EQ(ReadSendState(path), later);
    EXPECT_EQ(orrery::testing::Entries(folder.path()), std::vector<std::string>{"OVData.db.sent"})
        << "nothing is left aside";
}

TEST(SendState, ADamagedFileCountsAsNone) {
    TempFolder folder;
    std::string path = folder / "OVData.db.sent";
    for (const char* text :
         {"", "orrery fleet sent 1\nabc\nk\ns\n12\n", "orrery fleet sent 1\nabc\nk\ns\n12\nx\n1\n",
          "orrery fleet sent 1\nabc\nk\ns\n0\n1\n1\n", "orrery fleet sent 1\nabc\nk\ns\n1\n1\n",
          "something else\nabc\nk\ns\n1\n1\n1\n",
          "orrery fleet sent 1\nabc\nk\ns\n99999999999999999999\n1\n1\n"}) {
        orrery::testing::WriteText(path, text);
        EXPECT_FALSE(ReadSendState(path)) << text;
    }
}

TEST(SendState, MarksCountOnlyForTheSameDatabaseKioskAndServer) {
    EXPECT_EQ(ResumeFrom(kState, kState).sessions, 12);
    EXPECT_EQ(ResumeFrom(kState, kState).games, 40);
    SendState other = kState;
    for (std::string SendState::*field :
         {&SendState::databaseId, &SendState::kiosk, &SendState::server}) {
        other = kState;
        other.*field += "2";
        RowsFrom from = ResumeFrom(kState, other);
        EXPECT_EQ(from.sessions, 1);
        EXPECT_EQ(from.games, 1);
    }
    EXPECT_EQ(ResumeFrom(std::nullopt, kState).games, 1);
}

TEST(SendState, AnUnwritableFolderIsSaidInOneLine) {
    std::string error = WriteSendState("/nonexistent-folder/OVData.db.sent", kState);
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace orrery::fleet
