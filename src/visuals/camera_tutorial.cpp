// The camera tutorial: pinch, then drag, then pan, each step once.
#include "visuals/camera_tutorial.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

namespace {
bool CameraTutorialClosed() {
    return GameState::camTutorialDone && !CurrentPlatform().repeatsTutorials;
}
}  // namespace

void PinchedCamera(GameState& game) {
    if (CameraTutorialClosed() || game.pinchedCam) return;
    game.pinchedCam = true;
    SetShown(game.pinch, false);
    SetShown(game.dragCamera, true);
}

void DraggedCamera(GameState& game) {
    if (CameraTutorialClosed() || game.draggedCam || !game.pinchedCam) return;
    game.draggedCam = true;
    SetShown(game.dragCamera, false);
    SetShown(game.pan, true);
}

void PannedCamera(GameState& game) {
    if (CameraTutorialClosed() || game.pannedCam || !game.draggedCam) return;
    game.pannedCam = true;
    SetShown(game.pan, false);
    game.camTutorialDone = true;
    Globals::SaveGame();
}

}  // namespace orrery
