// The Systems list: shipped systems first, then saved ones newest first; damaged files named as
// unreadable, a folder that is not one or holds thousands of files never stopping the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/system_catalogue.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

class SystemList : public ::testing::Test {
  protected:
    void TearDown() override { SystemCatalogue::shown = SystemsShown::All; }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.path());
        std::ofstream(folder / name) << text;
    }
    std::string ShippedText() const { return std::string(ShippedSystems()[1].text); }

    testing::TempFolder folder;
};

TEST_F(SystemList, EveryShippedSystemReadsAndHasBodiesBesideItsReference) {
    ASSERT_EQ(ShippedSystems().size(), 6u);
    for (const ShippedSystem& s : ShippedSystems()) {
        SystemState state = ReadSystem(std::string(s.text));
        EXPECT_GE(state.planets.size() + state.asteroids.size() + state.comets.size(), 3u)
            << s.name;
        EXPECT_FALSE(s.title.empty());
    }
}

TEST_F(SystemList, SavedSystemsFollowTheShippedNewestFirstWithTheirDateAndCount) {
    Write("system_2026-12-23_09-15-03.json", ShippedText());
    Write("system_2026-12-24_10-00-00.json", ShippedText());
    Write("system_2026-12-22_08-00-00.json", "{\"planets\": [ broken");
    Write("notes.txt", "not a system");
    std::vector<SystemEntry> list = SystemCatalogue::List(folder.path());
    const std::size_t shipped = ShippedSystems().size();
    ASSERT_EQ(list.size(), shipped + 3);
    EXPECT_TRUE(list[0].shipped);
    EXPECT_EQ(list[shipped].title, "2026-12-24 10:00:00");
    EXPECT_EQ(list[shipped].detail, "3 bodies");
    EXPECT_EQ(list[shipped + 1].title, "2026-12-23 09:15:03");
    EXPECT_FALSE(list[shipped + 2].readable);
    EXPECT_EQ(list[shipped + 2].detail, "unreadable: system_2026-12-22_08-00-00.json");
    std::string error;
    EXPECT_FALSE(SystemCatalogue::Load(list[shipped + 2], error));
    EXPECT_NE(error.find("system_2026-12-22_08-00-00.json"), std::string::npos) << error;
    EXPECT_TRUE(SystemCatalogue::Load(list[shipped], error)) << error;
}

TEST_F(SystemList, AKioskFlagLimitsTheList) {
    Write("system_2026-12-24_10-00-00.json", ShippedText());
    struct Case {
        SystemsShown shown;
        std::size_t entries;
    };
    const std::size_t shipped = ShippedSystems().size();
    for (Case c : {Case{SystemsShown::All, shipped + 1}, Case{SystemsShown::Shipped, shipped},
                   Case{SystemsShown::None, 0}}) {
        SystemCatalogue::shown = c.shown;
        EXPECT_EQ(SystemCatalogue::List(folder.path()).size(), c.entries);
    }
    EXPECT_EQ(SystemsShownNamed("shipped"), SystemsShown::Shipped);
    EXPECT_EQ(SystemsShownNamed("everything"), std::nullopt);
}

TEST_F(SystemList, AFolderThatIsAFileOrIsMissingLeavesTheShippedOnes) {
    std::ofstream(folder / "Systems") << "a file";
    EXPECT_EQ(SystemCatalogue::List(folder / "Systems").size(), ShippedSystems().size());
    EXPECT_EQ(SystemCatalogue::List(folder / "none").size(), ShippedSystems().size());
    EXPECT_EQ(SystemCatalogue::List("").size(), ShippedSystems().size());
}

TEST_F(SystemList, AFullFolderListsTheNewestFewAndReadsNoneOnceTheTimeIsSpent) {
    for (int i = 0; i < 10000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "system_2026-01-01_00-%02d-%02d_%d.json", i / 600,
                      i / 10 % 60, i);
        std::ofstream(folder / name) << "{}";
    }
    std::vector<SystemEntry> list = SystemCatalogue::List(folder.path(), 0);
    ASSERT_EQ(list.size(), ShippedSystems().size() + SystemCatalogue::kSavedListed);
    const SystemEntry& newest = list[ShippedSystems().size()];
    EXPECT_EQ(newest.detail, "") << "not read: the time was spent";
    EXPECT_NE(newest.source.find("00-16-"), std::string::npos) << newest.source;
}

}  // namespace
}  // namespace orrery
