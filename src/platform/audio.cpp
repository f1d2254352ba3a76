#include "platform/audio.hpp"

#include "platform/backend.hpp"
#include "platform/world.hpp"

namespace orrery {

void SoundSource::Play() {
    if (!AudioListener::enabled) return;
    playing_ = true;
    world().backend().PlaySound(*this);
}

void SoundSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    world().backend().StopSound(*this);
}

void SoundSource::OnDestroy() {
    Stop();
}

}  // namespace orrery
