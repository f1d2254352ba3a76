#include "play/orbit_ahead_switch.hpp"

#include <algorithm>

#include "bodies/drag_object.hpp"
#include "bodies/orbit_preview.hpp"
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

void FollowedPathAhead::Update() {
    if (!line) return;
    line->points.clear();
    auto* game = GetComponent<GameState>();
    if (!game || !GameState::camMode || !DragObject::showOrbitAhead || !game->focus) return;
    const Planet* followed = game->focus->GetComponent<Planet>();
    if (!followed ||
        std::find(game->planets.begin(), game->planets.end(), followed) == game->planets.end())
        return;
    line->points = PreviewFollowed(*game, *followed, DragObject::kOrbitAheadCycles).points;
}

}  // namespace orrery
