#include "frontend/system_saver.hpp"

#include <cmath>
#include <cstdint>
#include <ctime>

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
    Tell("Saved to " + path);
    if (onSaved) onSaved(text);
    return path;
}

void SystemSaver::Tell(std::string line) {
    lineAge = 0;
    if (savedText) savedText->text = std::move(line);
}

}  // namespace orrery
