#pragma once
// The bytes of the settings file: one MS-NRBF object graph holding a single `Save` record,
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

std::vector<std::uint8_t> EncodeSave(const Save& save);

struct DecodedSave {
    std::optional<Save> save;
    std::string libraryName;
    std::string error;  // why the bytes are not a Save record, when save is empty
};
DecodedSave DecodeSave(std::span<const std::uint8_t> bytes);

}  // namespace orrery
