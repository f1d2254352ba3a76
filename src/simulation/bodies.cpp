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

void Planet::Place(bool initial) {
    transform().SetPosition({x, y, z});
    if (initial) Log::Info("place: " + ToString(transform().position()));
}

void MasslessBody::Place() {
    float d = GameState::distPerUnit;
    transform().SetPosition({x / d, y / d, z / d});
}

}  // namespace orrery
