#pragma once
// Pixels read back from the renderer, saved as a PNG file.
#include <string>

#include "platform/backend.hpp"

namespace orrery {

// Writes pixels (rows bottom first, as GL reads them) as an opaque PNG, top row first,
// replacing any file at path whole or not at all; on failure error says why.
bool WritePng(const std::string& path, const Pixels& pixels, std::string& error);

}  // namespace orrery
