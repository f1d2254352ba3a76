#include "platform/screen.hpp"

#include "platform/backend.hpp"
#include "platform/world.hpp"

namespace orrery {

void Screen::RequestFullScreen(bool on) {
    if (World* world = World::TryCurrent()) {
        world->backend().RequestFullScreen(on);
    } else {
        fullScreen = on;
    }
}

}  // namespace orrery
