#pragma once
// Which scene each platform string leads to. Every change of scene in the front end goes
// through these, so the three builds cannot drift apart.
#include <string>

namespace orrery {

// The name of the loader scene, which holds "Persistent"; the game code never loads it by name.
inline constexpr const char* kLoaderScene = "loader";
// The scene that preloads assets and goes on to "main".
inline constexpr const char* kPreloadScene = "preload";

// "intro", "intro web" or "intro mobile"; "intro" for an unknown platform.
std::string IntroSceneFor(const std::string& platform);
// "main", "main web" or "main mobile"; "main" for an unknown platform.
std::string MainSceneFor(const std::string& platform);
// The web build starts at its menu without a loader, so it keeps no statistics and never
// returns to attract mode; every other build starts at the loader.
std::string FirstSceneFor(const std::string& platform);

}  // namespace orrery
