#include "platform/picture.hpp"

#include <stb_image.h>

#include <atomic>
#include <limits>

namespace orrery {

namespace {

std::atomic<std::uint64_t> nextId{1};

}  // namespace

PictureRef DecodePicture(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "not a picture: " + std::to_string(bytes.size()) + " bytes";
        return nullptr;
    }
    const auto size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first, so that a picture too large is refused before its pixels are made.
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) {
        error = std::string("not a picture: ") + stbi_failure_reason();
        return nullptr;
    }
    if (width < 1 || height < 1 || width > PictureLimits::kSide || height > PictureLimits::kSide) {
        error = "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels; at most " + std::to_string(PictureLimits::kSide) + " a side";
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("damaged picture: ") + stbi_failure_reason();
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->rgba.assign(
        pixels, pixels + 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    stbi_image_free(pixels);
    picture->id = nextId.fetch_add(1);
    return picture;
}

}  // namespace orrery
