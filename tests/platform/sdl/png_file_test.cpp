#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/files.hpp"
#include "platform/sdl/png_file.hpp"
#include "support/png_image.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

// Two rows, bottom first as GL reads them: the bottom row red then green, the top row blue then
// white, all half transparent.
Pixels TwoByTwo() {
    return Pixels{2, 2, {255, 0, 0, 128, 0, 255, 0, 128, 0, 0, 255, 128, 255, 255, 255, 128}};
}

TEST(PngFile, RowsComeOutTopFirstAndOpaque) {
    testing::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WritePng(folder / "shot.png", TwoByTwo(), error)) << error;
    testing::PngImage image = testing::ReadPng(folder / "shot.png");
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.channels, 3) << "a screenshot has no alpha";
    EXPECT_EQ(image.rgb,
              (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
}

TEST(PngFile, ALaterPictureReplacesTheFileWhole) {
    testing::TempFolder folder;
    std::string error;
    Pixels big{64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 200)};
    ASSERT_TRUE(WritePng(folder / "shot.png", big, error));
    ASSERT_TRUE(WritePng(folder / "shot.png", TwoByTwo(), error));
    EXPECT_EQ(testing::ReadPng(folder / "shot.png").width, 2);
    EXPECT_EQ(testing::Entries(folder.path()), std::vector<std::string>{"shot.png"});
}

TEST(PngFile, AnUnwritablePlaceOrAnEmptyPictureFailsWithAReason) {
    testing::TempFolder folder;
    testing::WriteText(folder / "file", "in the way");
    struct Case {
        std::string path;
        Pixels pixels;
    } cases[] = {
        {folder / "file/shot.png", TwoByTwo()},
        {folder / "shot.png", Pixels{}},
        {folder / "short.png", Pixels{4, 4, std::vector<std::uint8_t>(10)}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WritePng(c.path, c.pixels, error)) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
    }
}

// A disk that fills as the picture is written, and a folder that takes no new file: the save
// fails with its reason, the screenshot saved before stays whole and nothing is left beside it.
TEST(PngFile, AFullDiskOrAClosedFolderLeavesTheEarlierScreenshotWhole) {
    testing::TempFolder folder;
    std::string earlier = folder / "Screenshot_1-1_0-0-0.png";
    std::string error;
    ASSERT_TRUE(WritePng(earlier, TwoByTwo(), error)) << error;
    const std::vector<std::uint8_t> earlierBytes = testing::ReadBytes(earlier);
    struct Case {
        const char* name;
        std::string path;
        bool diskFull;
        const char* cause;
    };
    const Case cases[] = {
        {"disk full, a new name", folder / "Screenshot_1-1_0-0-1.png", true, "No space left"},
        {"disk full, the same name", earlier, true, "No space left"},
        // The process's own entry in /proc is a folder no one, root included, can add to.
        {"closed folder", "/proc/self/Screenshot_1-1_0-0-2.png", false, "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.diskFull) {
            Files::writeHook = [](int, const void*, std::size_t) -> long {
                errno = ENOSPC;
                return -1;
            };
        }
        error.clear();
        bool saved =
            WritePng(c.path, Pixels{64, 48, std::vector<std::uint8_t>(64 * 48 * 4, 90)}, error);
        Files::writeHook = nullptr;
        EXPECT_FALSE(saved);
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        EXPECT_EQ(testing::ReadBytes(earlier), earlierBytes);
        EXPECT_EQ(testing::Entries(folder.path()),
                  std::vector<std::string>{"Screenshot_1-1_0-0-0.png"});
    }
}

}  // namespace
}  // namespace orrery
