#include "play/orbit_ahead_switch.hpp"

#include "bodies/drag_object.hpp"
#include "frontend/orbit_ahead_file.hpp"
#include "platform/world.hpp"

namespace orrery {

void OrbitAheadSwitch::Start() {
    DragObject::showOrbitAhead = ReadOrbitAheadShown();
}

void OrbitAheadSwitch::Update() {
    if (Input::GetKeyDown(key)) Toggle();
}

void OrbitAheadSwitch::Toggle() {
    DragObject::showOrbitAhead = !DragObject::showOrbitAhead;
    WriteOrbitAheadShown(DragObject::showOrbitAhead);
    if (DragObject::showOrbitAhead) return;
    for (DragObject* item : world().FindAll<DragObject>()) {
        if (item->type == "planet" && item->line) item->line->points.clear();
    }
}

}  // namespace orrery
