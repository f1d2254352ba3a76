// Pointer gestures of placing mode: comet swipes and routing touches to the dock.
#include "platform/ui.hpp"
#include "simulation/game_script.hpp"

namespace orrery {

// Swipes are read by the input layer, which is not wired yet.
void GameScript::HandleMouseComet() {}
void GameScript::HandleTouches() {}

bool GameScript::IsPointerOverUIObject(const Touch& touch) {
    return UI::IsPointerOverElement(touch.position);
}

}  // namespace orrery
