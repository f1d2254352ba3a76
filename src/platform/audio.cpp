#include "platform/audio.hpp"

#include "platform/backend.hpp"
#include "platform/world.hpp"

namespace orrery {

void SoundSource::Play() {
    world().backend().PlaySound(*this);
}

}  // namespace orrery
