// The controls of the play scene: placing or camera mode, the time step, and the way out.
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "simulation/camera_controller.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

// The button's caption names the mode that the next press leads to, not the one now on. Entering
// Cam Mode ends at the early return; the camera controller is reset and the focus released on the
// way back to placing.
void GameScript::SwapMode() {
    camMode = !camMode;
    SetShown(planetMode, !camMode);
    SetShown(cameraMode, camMode);
    if (camPlaceButtonText) camPlaceButtonText->text = camMode ? "Place Mode" : "Cam Mode";
    if (camMode) return;
    if (Camera* camera = world().mainCamera()) {
        if (auto* controller = camera->GetComponent<CameraController>()) controller->Reset();
    }
    ReleaseFocus();
}

// Doubling here and halving in DeltaMinus undo each other exactly, short of overflow or underflow:
// two presses up from 0.5 give 2, two down give 0.5 again.
void GameScript::DeltaPlus() {
    deltaT = deltaT * 2;
}

void GameScript::DeltaMinus() {
    deltaT = deltaT * 0.5f;
}

void GameScript::ResetFamilies() {
    world().LoadScene(CurrentPlatform().introScene);
}

namespace {
// CallControl looks in this table alone, so a control called by name needs a row here.
constexpr ControlBinding<GameScript> kPlayControls[] = {
    {"SwapMode", &GameScript::SwapMode},           {"DeltaPlus", &GameScript::DeltaPlus},
    {"DeltaMinus", &GameScript::DeltaMinus},       {"ReleaseFocus", &GameScript::ReleaseFocus},
    {"ResetFamilies", &GameScript::ResetFamilies},
};
}  // namespace

bool GameScript::CallControl(std::string_view action) {
    return CallBinding(*this, kPlayControls, action);
}

}  // namespace orrery
