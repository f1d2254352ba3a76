// The settings decoder, through `orrery-lab settings` and through the game's own LoadGame, on
// any bytes in the settings file.
#include <sstream>

#include "app/lab/settings_command.hpp"
#include "frontend/settings_file.hpp"
#include "fuzz_promise.hpp"
#include "platform/application.hpp"
#include "platform/services.hpp"
#include "play/game_script.hpp"
#include "simulation/globals.hpp"
#include "play/reset_game.hpp"

namespace {

bool ThreeValues(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    const char* keys[] = {"volumeOn: ", "placeTutorialDone: ", "camTutorialDone: "};
    for (const char* key : keys) {
        if (!std::getline(lines, line)) return false;
        if (line != std::string(key) + "true" && line != std::string(key) + "false") return false;
    }
    return !std::getline(lines, line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orrery;
    ResetGame();
    Application::UseDataDir(fuzz::ScratchFolder());
    std::string path = SettingsFilePath();
    fuzz::WriteFile(path, data, size);

    std::ostringstream out, err;
    int status = lab::SettingsCommand({"--file", path}, out, err);
    fuzz::Answer answer{status, out.str(), err.str()};
    fuzz::ExpectPromise(answer, ThreeValues);

    // The game takes the values of a readable record and changes nothing otherwise.
    DecodedSave decoded = DecodeSave({data, size});
    if ((status == 0) != decoded.save.has_value()) fuzz::Broken("lab and decoder disagree", answer);
    Globals::volumeOn = true;
    GameScript::placeTutorialDone = false;
    GameScript::camTutorialDone = true;
    LoadSettings();
    Save wanted = decoded.save.value_or(Save{true, false, true});
    if (Globals::volumeOn != wanted.volumeOn ||
        GameScript::placeTutorialDone != wanted.placeTutorialDone ||
        GameScript::camTutorialDone != wanted.camTutorialDone) {
        fuzz::Broken("LoadGame took other values than the decoder read", answer);
    }
    return 0;
}
