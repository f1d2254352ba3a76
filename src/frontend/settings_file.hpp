#pragma once
// The settings file "/gamesave.save" in the persistent-data folder, and the game's save and
// load of the sound switch and the two tutorial flags through it.
#include <cstddef>
#include <string>

#include "frontend/save_codec.hpp"

namespace orrery {

// Files larger than this are not settings files; nothing bigger is ever read into memory.
inline constexpr std::size_t kSettingsFileMaxBytes = 4096;

std::string SettingsFilePath();

// Reads a settings file from disk: a missing, unreadable or damaged file gives an error.
DecodedSave ReadSettingsFile(const std::string& path);

// The game's save and load of its settings. A run that has chosen no folders (a test of the
// play scene alone) keeps its settings in memory only; a missing or damaged file changes
// nothing.
void SaveSettings();
void LoadSettings();

}  // namespace orrery
