// Reading a whole file, as bytes or as text, from a path or a descriptor: every byte up to the
// cap and not one past it, whatever the size says about the chunks it is read in.
#include "platform/files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace orrery {
namespace {

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(Files, AWholeFileIsReadUpToTheCapAsBytesAndAsText) {
    constexpr std::size_t kCap = 10000;
    testing::TempFolder folder;
    for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 8193u, 9999u, 10000u, 10001u, 20000u}) {
        std::string path = folder / ("f" + std::to_string(size));
        std::vector<std::uint8_t> written = Pattern(size);
        testing::WriteBytes(path, written);
        std::string error, textError;
        std::optional<std::vector<std::uint8_t>> bytes = Files::Read(path, kCap, error);
        std::optional<std::string> text = Files::ReadText(path, kCap, textError);
        if (size > kCap) {
            EXPECT_FALSE(bytes) << size;
            EXPECT_FALSE(text) << size;
            EXPECT_EQ(error, path + " is larger than 10000 bytes");
            EXPECT_EQ(textError, error);
            continue;
        }
        ASSERT_TRUE(bytes) << size << ": " << error;
        ASSERT_TRUE(text) << size << ": " << textError;
        EXPECT_EQ(*bytes, written) << size;
        EXPECT_EQ(std::vector<std::uint8_t>(text->begin(), text->end()), written) << size;
    }
}

TEST(Files, ADescriptorIsReadToItsEndUpToTheCap) {
    for (std::size_t size : {0u, 100u, 5000u, 5001u}) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::vector<std::uint8_t> written = Pattern(size);
        ASSERT_EQ(::write(ends[1], written.data(), size), static_cast<ssize_t>(size));
        ::close(ends[1]);
        std::string error;
        std::optional<std::string> text =
            Files::ReadDescriptorText(ends[0], "the pipe", 5000, error);
        ::close(ends[0]);
        if (size > 5000) {
            EXPECT_EQ(error, "the pipe is larger than 5000 bytes");
            EXPECT_FALSE(text);
            continue;
        }
        ASSERT_TRUE(text) << error;
        EXPECT_EQ(std::vector<std::uint8_t>(text->begin(), text->end()), written) << size;
    }
}

}  // namespace
}  // namespace orrery
