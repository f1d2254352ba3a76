/*
 * Measures the camera's view, lets go of a followed body and tests touches against the interface.
 */
#include "simulation/game_state.hpp"

#include <cmath>

#include "platform/rendering.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace orrery {

void GameState::SetCamBounds() {
    Camera* camera = world().mainCamera();
    if (!camera) return;
    float h = camera->HalfHeightAt(std::fabs(camera->transform().position().z));
    // Half extents at the z = 0 plane: h = 5 and aspect 1.6 give (8, 5).
    camBounds = Vector2(h * camera->aspect(), h);
}

void GameState::ReleaseFocus() {
    if (camHolder) camHolder->transform.SetPosition({camOffset.x, camOffset.y, 0});
    focus = Ref<SceneObject>();
}

bool GameState::IsPointerOverUIObject(const Touch& touch) {
    return UI::IsPointerOverElement(touch.position);
}

}  // namespace orrery
