#include "platform/headless/headless_backend.hpp"

#include "platform/audio.hpp"
#include "platform/screen.hpp"

namespace orrery {

void HeadlessBackend::PollInput() {
    if (feedInput) feedInput(frame_);
    ++frame_;
}

void HeadlessBackend::PlaySound(const SoundSource& sound) {
    sounds_.push_back(sound.clip);
}

void HeadlessBackend::StopSound(const SoundSource& sound) {
    stopped_.push_back(sound.clip);
}

void HeadlessBackend::RequestFullScreen(bool on) {
    Screen::fullScreen = on;
}

}  // namespace orrery
