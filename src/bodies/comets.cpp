// Comets: massless bodies launched by a swipe, with no orbit of their own.
#include "bodies/spawning.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "simulation/globals.hpp"

namespace orrery {

void AddComet(GameState& game, Vector3 pos, float vx, float vy) {
    Log::Info("add comet? " + ToString(pos));
    if (!game.comet || !game.system) return;
    SceneObject* body = game.world().Instantiate(*game.comet, &game.system->transform);
    Comet* record = body->GetComponent<Comet>();
    if (!record) return;
    record->x = pos.x;
    record->y = pos.y;
    record->vx = -vx / game.distPerUnit;
    record->vy = -vy / game.distPerUnit;
    game.comets.push_back(record);
    game.placements.push_back({GameState::Placement::Kind::kComet, ""});
    game.cometsAdded += 1;
    UpdateDatabase(game);
    game.numComets += 1;
    if (game.dragged && !game.swiped) {
        game.swiped = true;
        SetShown(game.swipe, false);
        game.placeTutorialDone = true;
        Globals::SaveGame();
    }
}

}  // namespace orrery
