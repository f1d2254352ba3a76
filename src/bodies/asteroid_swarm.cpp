// How the asteroids are shown: one object under `system` with the asteroid template's name and
// look, whose members are placed where each asteroid's own object would stand, each with a
// look of its own for life.
#include <cstdint>

#include "bodies/spawning.hpp"
#include "platform/rendering.hpp"
#include "platform/task_runner.hpp"
#include "platform/world.hpp"

namespace orrery {

namespace {
// An asteroid's place in the order of creation is its own for life: seeded by it, it keeps
// its looks when others leave the list and the list closes up behind them.
void SeedBySerial(const AsteroidList& asteroids, ImpostorSwarm& swarm) {
    swarm.seeds.clear();
    asteroids.ForEachSerialRun([&](std::size_t index, std::uint64_t serial) {
        swarm.seeds.push_back({index, static_cast<std::uint32_t>(serial)});
    });
}
}  // namespace

SceneObject* AsteroidSwarm(const GameState& game) {
    ImpostorSwarm* shown = game.roidSwarm.get();
    return shown ? &shown->gameObject() : nullptr;
}

// The asteroids are members of one object under `system` with the template's name and look;
// each is drawn as a copy of the template would be.
void ShowAsteroidSwarm(GameState& game) {
    if (ImpostorSwarm* shown = game.roidSwarm.get();
        shown && !shown->gameObject().IsDestroyPending())
        return;
    SceneObject* object = game.world().CreateObject(game.asteroid->name, &game.system->transform);
    object->tag = game.asteroid->tag;
    object->layer = game.asteroid->layer;
    object->SetActive(game.asteroid->activeSelf());
    auto* swarm = object->AddComponent<ImpostorSwarm>();
    swarm->memberScale = game.asteroid->transform.localScale;
    if (const auto* look = game.asteroid->GetComponent<MeshRenderer>()) {
        swarm->meshRadius = look->meshRadius;
        swarm->minRadiusPoints = look->minRadiusPoints;
        swarm->material = look->material;
    }
    swarm->place = [state = Ref<GameState>(&game)](ImpostorSwarm& shown) {
        if (!state) return;
        PlaceAsteroids(*state, shown);
        SeedBySerial(state->asteroids, shown);
    };
    game.roidSwarm = swarm;
}

// Asteroid.Place for every asteroid, when a frame is drawn: nothing else looks at their scene
// positions. The swarm shows each where its own object would stand.
void PlaceAsteroids(const GameState& game, ImpostorSwarm& swarm) {
    std::vector<Vector3>& positions = swarm.positions;
    const Transform& shown = swarm.transform();
    positions.resize(game.asteroids.size());
    const bool direct = game.distPerUnit == 1 && shown.IsIdentityChain();
    const float d = game.distPerUnit;
    game.world().tasks().ParallelFor(
        game.asteroids.lanes(), 8192, [&](std::size_t, std::size_t begin, std::size_t end) {
            game.asteroids.ForEachLane(begin, end, [&](std::size_t lane, std::size_t index) {
                Vector3 at = game.asteroids.PositionAt(lane);
                positions[index] = direct ? at : shown.InverseTransformPoint(at / d);
            });
        });
}

}  // namespace orrery
