#include "platform/headless/headless_backend.hpp"

#include "platform/audio.hpp"
#include "platform/input.hpp"

namespace orrery {

void HeadlessBackend::PollInput() {
    Input::BeginFrame();
    if (feedInput) feedInput(frame_);
    ++frame_;
}

void HeadlessBackend::PlaySound(const SoundSource& sound) { sounds_.push_back(sound.clip); }

}  // namespace orrery
