// Comets: massless bodies launched by a swipe, with no orbit of their own.
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "simulation/globals.hpp"

namespace orrery {

void GameScript::AddComet(Vector3 pos, float vx, float vy) {
    Log::Info("add comet? " + ToString(pos));
    if (!comet || !system) return;
    SceneObject* body = world().Instantiate(*comet, &system->transform);
    Comet* record = body->GetComponent<Comet>();
    if (!record) return;
    record->x = pos.x;
    record->y = pos.y;
    record->vx = -vx / distPerUnit;
    record->vy = -vy / distPerUnit;
    comets.push_back(record);
    cometsAdded += 1;
    UpdateDatabase();
    numComets += 1;
    if (dragged && !swiped) {
        swiped = true;
        SetShown(swipe, false);
        placeTutorialDone = true;
        Globals::SaveGame();
    }
}

}  // namespace orrery
