/*
 * Turns a bottom-first RGBA picture into a top-first RGB PNG in memory, the encoder handing its
 * output to a callback, and then writes the finished bytes to disk in one step.
 */
#include "platform/sdl/png_file.hpp"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/files.hpp"

namespace orrery {

namespace {

// The encoder's output lands here; context carries the address of the vector that WritePng passed,
// and appending keeps the bytes in order however many calls deliver them.
void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    auto* first = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

}  // namespace

bool WritePng(const std::string& path, const Pixels& pixels, std::string& error) {
    const std::size_t row = 4 * static_cast<std::size_t>(pixels.width);
    // The size test also keeps the loops inside rgba: a 2 by 3 picture must hold exactly 24 bytes.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != row * static_cast<std::size_t>(pixels.height)) {
        error = "no picture to save";
        return false;
    }
    // A screenshot is opaque whatever alpha the frame was drawn with: red, green and blue only,
    // top row first.
    std::vector<std::uint8_t> rgb;
    rgb.reserve(3 * static_cast<std::size_t>(pixels.width) *
                static_cast<std::size_t>(pixels.height));
    for (int y = pixels.height - 1; y >= 0; --y) {
        const std::uint8_t* from = pixels.rgba.data() + row * static_cast<std::size_t>(y);
        for (int x = 0; x < pixels.width; ++x, from += 4)
            rgb.insert(rgb.end(), from, from + 3);
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(&Append, &png, pixels.width, pixels.height, 3, rgb.data(),
                                3 * pixels.width)) {
        error = "cannot encode the picture as PNG";
        return false;
    }
    return Files::WriteAtomically(path, png, error);
}

}  // namespace orrery
