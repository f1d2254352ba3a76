#include "frontend/settings_file.hpp"

#include "platform/application.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "simulation/game_state.hpp"
#include "simulation/globals.hpp"

namespace orrery {

std::string SettingsFilePath() {
    if (Application::persistentDataPath.empty()) return "";
    return Application::persistentDataPath + "/gamesave.save";
}

DecodedSave ReadSettingsFile(const std::string& path) {
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes =
        Files::Read(path, kSettingsFileMaxBytes, error);
    if (!bytes) return DecodedSave{std::nullopt, "", error};
    DecodedSave decoded = DecodeSave(*bytes);
    if (!decoded.save) decoded.error = path + ": " + decoded.error;
    return decoded;
}

// A run that has chosen no folders (a test of the play scene alone) keeps its settings in
// memory only.
void SaveSettings() {
    std::string path = SettingsFilePath();
    if (path.empty()) return;
    Save save;
    save.volumeOn = Globals::volumeOn;
    save.placeTutorialDone = GameState::placeTutorialDone;
    save.camTutorialDone = GameState::camTutorialDone;
    std::string error;
    if (!Files::WriteAtomically(path, EncodeSave(save), error)) {
        Log::Warning("settings not saved: " + error);
    }
}

void LoadSettings() {
    std::string path = SettingsFilePath();
    if (path.empty() || !Files::Exists(path)) return;
    DecodedSave decoded = ReadSettingsFile(path);
    if (!decoded.save) {
        Log::Warning("settings file ignored: " + decoded.error);
        return;
    }
    Globals::volumeOn = decoded.save->volumeOn;
    GameState::placeTutorialDone = decoded.save->placeTutorialDone;
    GameState::camTutorialDone = decoded.save->camTutorialDone;
}

}  // namespace orrery
