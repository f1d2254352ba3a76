#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace orrery
