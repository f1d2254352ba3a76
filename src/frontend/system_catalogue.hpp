#pragma once
// The systems a game can start from: those that come with the game, then the player's saved
// ones, newest first. Listing never waits on a damaged or huge folder: it reads what it can in
// its time and leaves the rest named but unread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/system_file.hpp"

namespace orrery {

// Which systems the list holds: a kiosk may offer only the shipped ones, or none.
enum class SystemsShown { All, Shipped, None };
std::optional<SystemsShown> SystemsShownNamed(std::string_view name);

struct ShippedSystem {
    std::string_view name;   // the file's name without ".json", such as "solar_system"
    std::string_view title;  // as the list shows it
    std::string_view text;   // the scenario file
};
// The shipped systems, in the order the list shows them.
const std::vector<ShippedSystem>& ShippedSystems();

struct SystemEntry {
    std::string title;   // "Solar system", or the saved file's date and time
    std::string detail;  // "7 bodies", "unreadable: <name>", or empty when not read in time
    std::string source;  // the shipped system's name, or the saved file's path
    bool shipped = false;
    bool readable = true;
};

struct SystemCatalogue {
    static inline SystemsShown shown = SystemsShown::All;
    // Saved systems listed at most; the newest are kept.
    static constexpr std::size_t kSavedListed = 4;

    // The list for `shown`, from the saved systems in `folder`; files are read until
    // `budgetMs` has passed, later ones are listed by name only.
    static std::vector<SystemEntry> List(const std::string& folder, double budgetMs = 150);
    // The system an entry names; none, with one line in `error`, when it cannot be read.
    static std::optional<SystemState> Load(const SystemEntry& entry, std::string& error);
};

// "2026-12-23 09:15:03" for "system_2026-12-23_09-15-03.json"; the name itself otherwise.
std::string SavedSystemTitle(std::string_view fileName);

}  // namespace orrery
