#pragma once
// The settings file "/gamesave.save": one MS-NRBF object graph holding a single `Save` record,
// read back only by a strict reader that accepts exactly the shape the writer produces.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orrery {

struct Save {
    bool volumeOn = true;
    bool placeTutorialDone = false;
    bool camTutorialDone = false;
};

// The full name of the code library that defines Save, written into the library record.
inline constexpr const char* kSaveLibraryName =
    "Orrery, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Files larger than this are not settings files; nothing bigger is ever read into memory.
inline constexpr std::size_t kSettingsFileMaxBytes = 4096;

std::vector<std::uint8_t> EncodeSave(const Save& save);

struct DecodedSave {
    std::optional<Save> save;
    std::string libraryName;
    std::string error;  // why the bytes are not a Save record, when save is empty
};
DecodedSave DecodeSave(std::span<const std::uint8_t> bytes);

std::string SettingsFilePath();

// Reads a settings file from disk: a missing, unreadable or damaged file gives an error.
DecodedSave ReadSettingsFile(const std::string& path);

}  // namespace orrery
