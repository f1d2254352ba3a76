#pragma once
// PNG files read back for tests that look at what was drawn.
#include <stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace orrery::testing {

struct PngImage {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> rgb;  // top row first

    // The pixel at screen point (x, y), whose origin is the bottom left.
    const std::uint8_t* AtScreen(int x, int y) const {
        return rgb.data() + 3 * (static_cast<std::size_t>(height - 1 - y) * width + x);
    }
    int Brightness(int x, int y) const {
        const std::uint8_t* p = AtScreen(x, y);
        return p[0] + p[1] + p[2];
    }
};

inline PngImage ReadPng(const std::string& path) {
    PngImage image;
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                          &image.width, &image.height, &image.channels, 3);
    if (data) {
        image.rgb.assign(data, data + 3 * image.width * image.height);
        stbi_image_free(data);
    }
    return image;
}

}  // namespace orrery::testing
