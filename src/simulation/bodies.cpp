#include "simulation/bodies.hpp"

#include "platform/log.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"

namespace orrery {

void Planet::Place(bool initial) {
    transform().SetPosition({x, y, z});
    if (initial) Log::Info("place: " + ToString(transform().position()));
}

void MasslessBody::Place() {
    float d = GameScript::distPerUnit;
    transform().SetPosition({x / d, y / d, z / d});
}

}  // namespace orrery
