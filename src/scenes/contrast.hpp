#pragma once
// High-contrast interface colours: opaque panels under every line of text, pure white text,
// and buttons of one strong opaque colour, so that nothing of the interface is read through
// the stars behind it.
#include <string>

#include "platform/world.hpp"

namespace orrery {

// The colours a button takes in high contrast, and the panels behind text.
inline constexpr Color kContrastButton{0.0f, 0.2f, 0.62f, 1};
inline constexpr Color kContrastText{1, 1, 1, 1};

// Recolours the interface of what the world holds now.
void ApplyHighContrast(World& world);

// Registers a scene whose interface takes high-contrast colours when the player asked for them.
void RegisterShownScene(World& world, std::string name, SceneBuilder builder);

}  // namespace orrery
