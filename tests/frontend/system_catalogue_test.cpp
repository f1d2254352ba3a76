// The Systems list: shipped systems first, each with its picture, then saved ones newest first;
// damaged files named as unreadable; a folder that is not one, holds thousands of files or a
// huge file read a bounded step at a time, never all at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/system_catalogue.hpp"
#include "platform/picture.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

// Tests the listing of saved systems by writing files into a temporary folder and stepping a
// SavedSystemScan over it. The scan moves only when Step is called: it gathers names first, then
// reads files, and lastStep reports the work done, which the tests hold to the kNamesPerStep,
// kBytesPerStep and kFilesPerStep limits. The entries it yields are passed on to
// SystemCatalogue::Load and TextOf. SystemCatalogue::shown is static and outlives a test, so
// TearDown puts it back to All.
class SystemList : public ::testing::Test {
  protected:
    void TearDown() override { SystemCatalogue::shown = SystemsShown::All; }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps newlines as they are, so the file holds exactly the bytes that TextOf
        // is later compared with.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // The saved-list test expects this system to count as 3 bodies, so picking another index may
    // change that expectation.
    std::string ShippedText() const { return std::string(ShippedSystems()[1].text); }
    // Steps until the scan is done, checking each step's work; how many steps it took.
    static int ScanAll(SavedSystemScan& scan, std::size_t first = 0) {
        int steps = 0;
        // The cap ends the loop even if Step keeps returning true, so a scan that never finishes
        // cannot hang the run.
        while (scan.Step(first) && steps < 1000000) {
            ++steps;
            EXPECT_LE(scan.lastStep().names, SavedSystemScan::kNamesPerStep);
            EXPECT_LE(scan.lastStep().bytes, SavedSystemScan::kBytesPerStep);
            EXPECT_LE(scan.lastStep().files, SavedSystemScan::kFilesPerStep);
        }
        // The call that returned false ended the loop uncounted, so one is added: a scan finished
        // by its first Step gives 1.
        return steps + 1;
    }
    // A system of a sun and `asteroids` asteroids, one body a line as the game writes them.
    static std::string BigSystem(int asteroids) {
        std::string text =
            "{\"planets\": [{\"title\":\"Sun\",\"isStar\":true,\"mass\":333000,"
            "\"scale\":1,\"x\":0,\"y\":0,\"z\":0,\"vx\":0,\"vy\":0}],\n"
            "\"asteroids\": [\n";
        for (int i = 0; i < asteroids; ++i) {
            // x cycles through 5.25 to 11.25 as i % 7 runs from 0 to 6.
            text += "{\"x\":" + std::to_string(5 + i % 7) +
                    ".25,\"y\":1.5,\"z\":0,\"vx\":0.125,\"vy\":2.5}";
            text += i + 1 < asteroids ? ",\n" : "\n";
        }
        return text + "],\n\"comets\": []}\n";
    }

    testing::TempFolder folder;
};

TEST_F(SystemList, EveryShippedSystemReadsHasBodiesBesideItsReferenceAndAPicture) {
    ASSERT_EQ(ShippedSystems().size(), 6u);
    for (const ShippedSystem& s : ShippedSystems()) {
        SystemState state = ReadSystem(std::string(s.text));
        EXPECT_GE(state.planets.size() + state.asteroids.size() + state.comets.size(), 3u)
            << s.name;
        EXPECT_FALSE(s.title.empty());
        std::string error;
        PictureRef picture = DecodePicture(s.picture, error);
        ASSERT_TRUE(picture) << s.name << ": " << error;
        // Cross-multiplied to stay in whole numbers: 320 by 180 gives 2880 on both sides.
        EXPECT_EQ(picture->width * 9, picture->height * 16) << s.name << " is not 16:9";
        // Drawn, not blank: stars or bodies bright against the dark of space.
        std::size_t bright = 0, dark = 0;
        // Four bytes make a pixel and the alpha byte is left out, so sum runs from 0 to 765.
        for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
            int sum = picture->rgba[i] + picture->rgba[i + 1] + picture->rgba[i + 2];
            bright += sum > 300 ? 1 : 0;
            dark += sum < 60 ? 1 : 0;
        }
        EXPECT_GT(bright, 10u) << s.name;
        // The size is in bytes, four to a pixel, so an eighth of it is half the pixels: more than
        // half must be dark.
        EXPECT_GT(dark, picture->rgba.size() / 8) << s.name;
    }
}

TEST_F(SystemList, SavedSystemsComeNewestFirstWithTheirDateAndCount) {
    Write("system_2026-12-23_09-15-03.json", ShippedText());
    Write("system_2026-12-24_10-00-00.json", ShippedText());
    Write("system_2026-12-22_08-00-00.json", "{\"planets\": [ broken");
    Write("notes.txt", "not a system");
    SavedSystemScan scan(folder.path());
    EXPECT_TRUE(scan.entries().empty()) << "nothing is read before the first step";
    ScanAll(scan);
    const std::vector<SystemEntry>& list = scan.entries();
    // Four files were written but three are listed: the broken one keeps its place by date, while
    // notes.txt is left out.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].title, "2026-12-24 10:00:00");
    EXPECT_EQ(list[0].detail, "3 bodies");
    EXPECT_TRUE(list[0].picture.empty());
    EXPECT_EQ(list[1].title, "2026-12-23 09:15:03");
    EXPECT_FALSE(list[2].readable);
    EXPECT_EQ(list[2].detail, "unreadable: system_2026-12-22_08-00-00.json");
    std::string error;
    EXPECT_FALSE(SystemCatalogue::Load(list[2], error));
    EXPECT_NE(error.find("system_2026-12-22_08-00-00.json"), std::string::npos) << error;
    EXPECT_TRUE(SystemCatalogue::Load(list[0], error)) << error;
    EXPECT_EQ(SystemCatalogue::TextOf(list[0], error), ShippedText()) << "a link carries the file";
    EXPECT_FALSE(SystemCatalogue::TextOf(list[2], error));
}

TEST_F(SystemList, AKioskFlagLimitsTheList) {
    Write("system_2026-12-24_10-00-00.json", ShippedText());
    struct Case {
        SystemsShown shown;
        std::size_t shipped, saved;
    };
    const std::size_t shipped = ShippedSystems().size();
    for (Case c : {Case{SystemsShown::All, shipped, 1}, Case{SystemsShown::Shipped, shipped, 0},
                   Case{SystemsShown::None, 0, 0}}) {
        // Set before the scan is made and stepped, so the setting applies whichever of the two
        // reads it.
        SystemCatalogue::shown = c.shown;
        EXPECT_EQ(SystemCatalogue::Shipped().size(), c.shipped);
        SavedSystemScan scan(folder.path());
        ScanAll(scan);
        EXPECT_EQ(scan.entries().size(), c.saved);
    }
    EXPECT_EQ(SystemsShownNamed("shipped"), SystemsShown::Shipped);
    EXPECT_EQ(SystemsShownNamed("everything"), std::nullopt);
}

TEST_F(SystemList, AFolderThatIsAFileOrIsMissingHoldsNone) {
    Write("Systems", "a file");
    for (std::string path : {folder / "Systems", folder / "none", std::string()}) {
        SavedSystemScan scan(path);
        // ScanAll returns at least 1, so this demands that the very first Step finishes the scan.
        EXPECT_LE(ScanAll(scan), 1) << path;
        EXPECT_TRUE(scan.done());
        EXPECT_TRUE(scan.entries().empty());
    }
}

TEST_F(SystemList, AFolderOfTenThousandFilesIsReadAFewHundredNamesAStepNewestFirst) {
    constexpr int kFiles = 10000;
    for (int i = 0; i < kFiles; ++i) {
        char name[64];
        // Ten files share each second, so the number at the end settles their order: i = 9999
        // gives 00-16-39_09999.
        std::snprintf(name, sizeof name, "system_2026-01-01_00-%02d-%02d_%05d.json", i / 600,
                      i / 10 % 60, i);
        std::ofstream(folder / name) << "{}";
    }
    SavedSystemScan scan(folder.path());
    int steps = 0;
    while (!scan.listed()) {
        scan.Step();
        ++steps;
        EXPECT_LE(scan.lastStep().names, SavedSystemScan::kNamesPerStep);
        EXPECT_EQ(scan.lastStep().bytes, 0u) << "no file is read before all are named";
    }
    EXPECT_GE(steps, kFiles / static_cast<int>(SavedSystemScan::kNamesPerStep));
    // A reference, not a copy: the read flags checked below change in it as the scan steps on.
    const std::vector<SystemEntry>& list = scan.entries();
    ASSERT_EQ(list.size(), SavedSystemScan::kListed);
    EXPECT_NE(list.front().source.find("_09999.json"), std::string::npos) << list.front().source;
    // From 09999 down to 09000 is 1000 entries, so the older 9000 files are named but not listed.
    EXPECT_NE(list.back().source.find("_09000.json"), std::string::npos) << list.back().source;
    // A few files a step, those in view first.
    const std::size_t few = SavedSystemScan::kFilesPerStep;
    // The argument is the index of the first entry wanted, so this step reads from 600 on and
    // leaves 599 for later.
    scan.Step(600);
    EXPECT_FALSE(list[599].read);
    EXPECT_TRUE(list[600].read);
    EXPECT_TRUE(list[600 + few - 1].read);
    EXPECT_FALSE(list[600 + few].read);
    EXPECT_EQ(scan.lastStep().files, few);
    // Each file is just {}, two bytes.
    EXPECT_EQ(scan.lastStep().bytes, 2 * few);
    ScanAll(scan);
    for (const SystemEntry& entry : list)
        EXPECT_TRUE(entry.read && entry.readable) << entry.source;
    EXPECT_EQ(list[0].detail, "0 bodies");
}

TEST_F(SystemList, ALargeFileIsCountedOverStepsAndOneCutShortIsUnreadable) {
    constexpr int kAsteroids = 60000;  // over three steps' bytes
    std::string text = BigSystem(kAsteroids);
    ASSERT_GT(text.size(), 2 * SavedSystemScan::kBytesPerStep);
    Write("system_2026-12-24_10-00-00.json", text);
    // The 40 bytes cut are the 17 that close the lists and 23 of the last asteroid's line, so the
    // damage shows only at the very end of the file.
    Write("system_2026-12-23_10-00-00.json", text.substr(0, text.size() - 40));
    SavedSystemScan scan(folder.path());
    int steps = ScanAll(scan);
    // Each file is longer than two steps' bytes, so it needs at least three steps, and two files
    // need six.
    EXPECT_GE(steps, 6) << "each large file takes several steps";
    EXPECT_EQ(SavedSystemScan::kParsedBytes, SavedSystemScan::kBytesPerStep)
        << "a file parsed whole fits a step";
    const std::vector<SystemEntry>& list = scan.entries();
    ASSERT_EQ(list.size(), 2u);
    // The sun is the one body beyond the asteroids.
    EXPECT_EQ(list[0].detail, std::to_string(kAsteroids + 1) + " bodies");
    std::string error;
    std::optional<SystemState> loaded = SystemCatalogue::Load(list[0], error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->asteroids.size() + loaded->planets.size(), std::size_t{kAsteroids + 1});
    EXPECT_FALSE(list[1].readable);
    EXPECT_EQ(list[1].detail, "unreadable: system_2026-12-23_10-00-00.json");
}

}  // namespace
}  // namespace orrery
