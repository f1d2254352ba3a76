#pragma once
// The scene content: what a scene editor would have made for each scene of the game.
#include <string>

#include "platform/world.hpp"

namespace orrery {

// Registers every scene of the game with the world, by name.
void RegisterScenes(World& world);
// The scenes around play: loader, attract mode, menus, credits, asset preload.
void RegisterFrontEndScenes(World& world);

// The play scene: "main", "main web" and "main mobile" share this content.
void BuildPlayScene(World& world);

// Says what each clip the scenes' sound sources name is made of.
void DefineSoundClips();

// Places the dock items along the bottom of the view for the current screen size.
void LayOutDock(World& world);
// Lays out the interface of the active scene for the current screen size and what it shows.
void LayOutInterface(World& world);

}  // namespace orrery
