#include "bodies/drag_object.hpp"

#include "platform/world.hpp"
#include "simulation/game_script.hpp"

namespace orrery {

void DragObject::Start() {
    startScale = transform().localScale.x;
    if (SceneObject* scripts = world().Find("Scripts")) gameScript = scripts->GetComponent<GameScript>();
    SetStartPos();
    if (type == "belt") line = GetComponent<Line>();
}

void DragObject::SetStartPos() { startPos = transform().localPosition; }

}  // namespace orrery
