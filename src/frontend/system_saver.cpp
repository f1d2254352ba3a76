#include "frontend/system_saver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "frontend/system_file.hpp"
#include "platform/application.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "simulation/game_state.hpp"

namespace orrery {

namespace {

// "name.json", then "name_2.json" and on, for a second save within the same second.
std::string FreePath(const std::string& folder, const std::string& name) {
    std::string stem = name.substr(0, name.size() - 5);
    std::string path = folder + "/" + name;
    for (int n = 2; Files::Exists(path); ++n)
        path = folder + "/" + stem + "_" + std::to_string(n) + ".json";
    return path;
}

constexpr ControlBinding<SystemSaver> kSaverControls[] = {
    {"SaveSystem", &SystemSaver::SaveSystem},
};

}  // namespace

bool SystemSaver::CallControl(std::string_view name) {
    return CallBinding(*this, kSaverControls, name);
}

std::string SystemSaver::FolderPath() {
    if (Application::documentsPath.empty()) return "";
    return Application::documentsPath + "/Systems";
}

std::string SystemSaver::FileName(double utcSeconds) {
    auto time = static_cast<std::time_t>(std::floor(utcSeconds));
    std::tm utc{};
    gmtime_r(&time, &utc);
    char name[64];
    std::strftime(name, sizeof name, "system_%Y-%m-%d_%H-%M-%S.json", &utc);
    return name;
}

void SystemSaver::Update() {
    if (!toldLine.empty()) Tell(std::exchange(toldLine, std::string()));
    if (Input::GetKeyDown(key)) {
        Save();
        return;
    }
    lineAge += Time::deltaTime;
    if (lineAge >= lineSeconds && savedText && !savedText->text.empty()) savedText->text.clear();
}

std::optional<std::string> SystemSaver::Save() {
    SceneObject* scripts = world().Find("Scripts");
    GameState* game = scripts ? scripts->GetComponent<GameState>() : nullptr;
    if (!game) return std::nullopt;
    std::string folder = FolderPath();
    if (folder.empty()) {
        Tell("Not saved: there is no documents folder");
        return std::nullopt;
    }
    std::string text;
    try {
        text = WriteSystem(CaptureSystem(*game));
    } catch (const FieldError& error) {
        Tell(std::string("Not saved: ") + error.what());
        return std::nullopt;
    }
    std::string error;
    std::string path = FreePath(folder, FileName(Clock::UtcSeconds()));
    if (!Files::WriteAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()), error)) {
        Tell("Not saved: " + error);
        return std::nullopt;
    }
    if (keepNewest > 0) PruneSaved(folder, keepNewest);
    Tell(savedLine.empty() ? "Saved to " + Application::ShownPath(path) : savedLine);
    if (onSaved) onSaved(text);
    return path;
}

int SystemSaver::PruneSaved(const std::string& folder, int keep) {
    namespace fs = std::filesystem;
    struct Saved {
        fs::file_time_type written;
        fs::path path;
    };
    std::vector<Saved> saved;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with("system_") || !name.ends_with(".json")) continue;
        if (!it->is_regular_file(error)) continue;
        saved.push_back({it->last_write_time(error), it->path()});
    }
    if (static_cast<int>(saved.size()) <= keep) return 0;
    std::sort(saved.begin(), saved.end(), [](const Saved& a, const Saved& b) {
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    int removed = 0;
    for (std::size_t i = static_cast<std::size_t>(keep); i < saved.size(); ++i)
        removed += fs::remove(saved[i].path, error) ? 1 : 0;
    return removed;
}

void SystemSaver::Tell(std::string line) {
    lineAge = 0;
    if (savedText) savedText->text = std::move(line);
}

}  // namespace orrery
