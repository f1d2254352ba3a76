#include "frontend/system_catalogue.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace orrery {

namespace {

// Made at build time from the systems folder: {name, text} for every shipped file.
struct EmbeddedSystem {
    std::string_view name, text;
};
constexpr EmbeddedSystem kEmbedded[] = {
#include "shipped_systems.inc"
};

constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
    {"solar_system", "Solar system"},
    {"binary_star", "Binary star"},
    {"collapsing_star", "A star about to collapse"},
    {"shepherded_belt", "Shepherded belt"},
    {"black_hole_cluster", "Cluster and black hole"},
    {"comet_storm", "Comet storm"},
};

std::string BodyCount(const SystemState& s) {
    std::size_t n = s.planets.size() + s.asteroids.size() + s.comets.size();
    return std::to_string(n) + (n == 1 ? " body" : " bodies");
}

// The saved files' names, newest first (their names carry the time they were written).
std::vector<std::filesystem::path> SavedFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> found;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.size() > 5 && name.ends_with(".json")) found.push_back(it->path());
    }
    std::size_t kept = std::min(found.size(), SystemCatalogue::kSavedListed);
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                      [](const fs::path& a, const fs::path& b) {
                          return a.filename().string() > b.filename().string();
                      });
    found.resize(kept);
    return found;
}

SystemEntry ReadSaved(const std::filesystem::path& path, bool inTime) {
    SystemEntry entry;
    std::string name = path.filename().string();
    entry.title = SavedSystemTitle(name);
    entry.source = path.string();
    if (!inTime) return entry;
    try {
        entry.detail = BodyCount(ReadSystemFile(entry.source));
    } catch (const FieldError&) {
        entry.readable = false;
        entry.detail = "unreadable: " + name;
    }
    return entry;
}

}  // namespace

std::optional<SystemsShown> SystemsShownNamed(std::string_view name) {
    if (name == "all") return SystemsShown::All;
    if (name == "shipped") return SystemsShown::Shipped;
    if (name == "none") return SystemsShown::None;
    return std::nullopt;
}

const std::vector<ShippedSystem>& ShippedSystems() {
    static const std::vector<ShippedSystem> systems = [] {
        std::vector<ShippedSystem> list;
        for (auto [name, title] : kTitles) {
            for (const EmbeddedSystem& e : kEmbedded) {
                if (e.name == name) list.push_back({name, title, e.text});
            }
        }
        return list;
    }();
    return systems;
}

std::string SavedSystemTitle(std::string_view fileName) {
    std::string name(fileName);
    // system_YYYY-MM-DD_HH-MM-SS.json
    if (name.size() < 31 || !name.starts_with("system_")) return name;
    std::string date = name.substr(7, 10), time = name.substr(18, 8);
    std::replace(time.begin(), time.end(), '-', ':');
    return date + " " + time;
}

std::vector<SystemEntry> SystemCatalogue::List(const std::string& folder, double budgetMs) {
    std::vector<SystemEntry> list;
    if (shown == SystemsShown::None) return list;
    for (const ShippedSystem& s : ShippedSystems()) {
        SystemEntry entry{std::string(s.title), "", std::string(s.name), true, true};
        try {
            entry.detail = BodyCount(ReadSystem(std::string(s.text)));
        } catch (const FieldError&) {
            entry.readable = false;
            entry.detail = "unreadable: " + std::string(s.name);
        }
        list.push_back(std::move(entry));
    }
    if (shown == SystemsShown::Shipped) return list;
    auto started = std::chrono::steady_clock::now();
    for (const std::filesystem::path& path : SavedFiles(folder)) {
        double spent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        list.push_back(ReadSaved(path, spent < budgetMs));
    }
    return list;
}

std::optional<SystemState> SystemCatalogue::Load(const SystemEntry& entry, std::string& error) {
    try {
        if (!entry.shipped) return ReadSystemFile(entry.source);
        for (const ShippedSystem& s : ShippedSystems()) {
            if (s.name == entry.source) return ReadSystem(std::string(s.text));
        }
        error = "no shipped system named " + entry.source;
    } catch (const FieldError& refused) {
        error = refused.what();
    }
    return std::nullopt;
}

}  // namespace orrery
