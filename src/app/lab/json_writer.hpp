#pragma once
// The lab prints with the game's own JSON writer.
#include "frontend/json_writer.hpp"

namespace orrery::lab {

using orrery::FormatFloat;
using orrery::JsonWriter;
using orrery::Quote;

}  // namespace orrery::lab
