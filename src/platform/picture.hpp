#pragma once
// Pictures the interface shows: PNG files decoded to RGBA pixels, shared by every element that
// shows them. Each decoded picture has its own id, so a renderer keeps one texture for it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orrery {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first, 4 bytes a pixel
    std::uint64_t id = 0;            // never the same for two decoded pictures
};
using PictureRef = std::shared_ptr<const Picture>;

struct PictureLimits {
    // A picture in a list is a few hundred pixels across; anything far larger is not one of
    // ours, and its pixels would take the memory.
    static constexpr int kSide = 4096;
};

// The PNG in `bytes`, or none with one line in `error` for a damaged file or one whose sides
// are beyond the limit.
PictureRef DecodePicture(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace orrery
