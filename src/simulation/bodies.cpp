#include "simulation/bodies.hpp"

#include "platform/log.hpp"
#include "platform/world.hpp"
#include "simulation/game_state.hpp"

namespace orrery {

void Planet::Start() {
    meshRenderer = GetComponent<MeshRenderer>();
    radius = initRadius = 3 * scale;
    if (look) {
        look->SetUp(*this);
        return;
    }
    if (!fromDock) Place(true);
    isReady = true;
}

void Planet::Update() {
    if (look) look->Update(*this);
}

namespace {
// Where an object put at `world` under `parent` stands, computed as the transform computes it.
Vector3 PlacedUnder(const Transform* parent, Vector3 world) {
    return parent ? parent->TransformPoint(parent->InverseTransformPoint(world)) : world;
}
}  // namespace

Vector3 Planet::StandingPosition() const {
    return moved ? PlacedUnder(transform().parent(), {x, y, z}) : transform().position();
}

Vector3 MasslessBody::StandingPosition() const {
    float d = GameState::distPerUnit;
    return PlacedUnder(transform().parent(), {x / d, y / d, z / d});
}

void Planet::Place(bool initial) {
    moved = false;
    transform().SetPosition({x, y, z});
    if (initial) Log::Info("place: " + ToString(transform().position()));
}

void MasslessBody::Place() {
    moved = false;
    float d = GameState::distPerUnit;
    transform().SetPosition({x / d, y / d, z / d});
}

}  // namespace orrery
