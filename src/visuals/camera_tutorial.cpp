// The camera tutorial: pinch, then drag, then pan, each step once.
#include "play/game_script.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

namespace {
bool CameraTutorialClosed() {
    return GameScript::camTutorialDone && !CurrentPlatform().repeatsTutorials;
}
}  // namespace

void GameScript::PinchedCamera() {
    if (CameraTutorialClosed() || pinchedCam) return;
    pinchedCam = true;
    SetShown(pinch, false);
    SetShown(dragCamera, true);
}

void GameScript::DraggedCamera() {
    if (CameraTutorialClosed() || draggedCam || !pinchedCam) return;
    draggedCam = true;
    SetShown(dragCamera, false);
    SetShown(pan, true);
}

void GameScript::PannedCamera() {
    if (CameraTutorialClosed() || pannedCam || !draggedCam) return;
    pannedCam = true;
    SetShown(pan, false);
    camTutorialDone = true;
    Globals::SaveGame();
}

}  // namespace orrery
