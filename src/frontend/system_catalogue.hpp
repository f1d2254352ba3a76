#pragma once
// The systems a game can start from: those that come with the game, then the player's saved
// ones, newest first. The saved folder is read a step at a time, each step bounded in the names
// and bytes it reads, so that a folder of thousands of files or a huge file never holds a frame.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/system_file.hpp"

namespace orrery {

// Which systems the list holds: a kiosk may offer only the shipped ones, or none.
enum class SystemsShown { All, Shipped, None };
std::optional<SystemsShown> SystemsShownNamed(std::string_view name);

struct ShippedSystem {
    std::string_view name;                  // the file's name without ".json", "solar_system"
    std::string_view title;                 // as the list shows it
    std::string_view text;                  // the scenario file
    std::span<const std::uint8_t> picture;  // its PNG, drawn by the lab; empty without one
};
// The shipped systems, in the order the list shows them.
const std::vector<ShippedSystem>& ShippedSystems();

struct SystemEntry {
    std::string title;   // "Solar system", or the saved file's date and time
    std::string detail;  // "7 bodies", "unreadable: <name>", or empty until read
    std::string source;  // the shipped system's name, or the saved file's path
    bool shipped = false;
    bool readable = true;
    bool read = false;                      // the detail is known
    std::span<const std::uint8_t> picture;  // PNG bytes; empty for a saved system
};

struct SystemCatalogue {
    static inline SystemsShown shown = SystemsShown::All;

    // The shipped systems' entries, when `shown` lists them.
    static std::vector<SystemEntry> Shipped();
    // The system an entry names; none, with one line in `error`, when it cannot be read.
    static std::optional<SystemState> Load(const SystemEntry& entry, std::string& error);
    // The entry's scenario text, as a link carries it; none, with a line, when unreadable.
    static std::optional<std::string> TextOf(const SystemEntry& entry, std::string& error);
};

// The saved systems of one folder, found and read a bounded step at a time.
class SavedSystemScan {
  public:
    // What one step may do at most: names taken from the folder, and bytes read from files.
    // About two milliseconds of names: the menu lists 10,000 in ten frames, and reads the
    // first page's files in the next.
    static constexpr std::size_t kNamesPerStep = 1024;
    static constexpr std::size_t kBytesPerStep = 1u << 20;
    static constexpr std::size_t kFilesPerStep = 16;
    // Files up to this size are parsed whole when read, so a damaged one shows as unreadable;
    // larger ones have their bodies counted as they are read, a step's bytes at a time.
    static constexpr std::size_t kParsedBytes = kBytesPerStep;
    // Saved systems listed at most, the newest.
    static constexpr std::size_t kListed = 1000;

    // Nothing is read until the first step; `shown` other than All finds none.
    explicit SavedSystemScan(std::string folder);

    // One step: names from the folder until all are known, then files' details, a few small
    // ones or a large one's part a step, those from `first` on before the others. False once there
    // is nothing left to do.
    bool Step(std::size_t first = 0);
    bool listed() const { return phase_ != Phase::Listing; }
    bool done() const { return phase_ == Phase::Done; }
    // Newest first, once listed; empty before.
    const std::vector<SystemEntry>& entries() const { return entries_; }

    struct Work {
        std::size_t names = 0;  // folder entries looked at
        std::size_t bytes = 0;  // bytes read from files
        std::size_t files = 0;  // files opened
    };
    // What the last step did.
    Work lastStep() const { return lastStep_; }

  private:
    enum class Phase { Listing, Reading, Done };
    void ListSome();
    void FinishListing();
    void ReadSome(std::size_t first);
    void StartReading(std::size_t index);
    void ContinueCounting();
    void FinishCounting();

    std::string folder_;
    Phase phase_ = Phase::Listing;
    bool opened_ = false;
    std::filesystem::directory_iterator iterator_;
    std::vector<std::string> names_;  // the newest kListed, as a heap while listing
    std::vector<SystemEntry> entries_;
    Work lastStep_;
    // The large file being counted, if any.
    std::optional<std::size_t> counting_;
    std::ifstream file_;
    std::size_t bodies_ = 0;
    std::string carry_;  // the end of the last chunk, where a key may be cut in two
    char lastSolid_ = 0;
};

// "2026-12-23 09:15:03" for "system_2026-12-23_09-15-03.json"; the name itself otherwise.
std::string SavedSystemTitle(std::string_view fileName);

}  // namespace orrery
