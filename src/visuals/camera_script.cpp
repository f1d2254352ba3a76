#include "visuals/camera_script.hpp"

#include "platform/world.hpp"
#include "simulation/game_script.hpp"

namespace orrery {

void CameraScript::Awake() {
    if (SceneObject* scripts = world().Find("Scripts")) gameScript = scripts->GetComponent<GameScript>();
}

void CameraScript::Reset() {
    if (!holder || !gameScript) return;
    holder->transform.SetPosition(gameScript->camOffset);
    holder->transform.SetRotation(Identity());
    Vector3 position = transform().position();
    transform().SetPosition({position.x, position.y, -15.0f});
    gameScript->SetCamBounds();
}

}  // namespace orrery
