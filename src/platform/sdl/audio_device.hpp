#pragma once
// The sound card behind the mixer. Without a device (no sound card, no sound server, or SDL's
// dummy driver) the game goes on silent and says so in one log line. A browser lets sound start
// only after the player's first click or key, so a device can wait for that gesture to open.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio_mixer.hpp"

namespace orrery {

class SoundSource;

class AudioDevice {
  public:
    // waitForGesture puts off opening until NoteGesture.
    explicit AudioDevice(bool waitForGesture = false);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The player clicked, touched or pressed a key: a waiting device opens now.
    void NoteGesture();
    void Play(const SoundSource& sound);
    void Stop(const SoundSource& sound);
    // Follows the engine's sound switch; called once a frame.
    void SetMuted(bool muted);

    // Whether sound reaches a device; false while waiting and when the game is silent.
    bool playing() const { return device_ != 0; }
    // The SDL driver in use ("pulseaudio", "alsa", "disk", ...), empty when silent.
    const std::string& driver() const { return driver_; }

  private:
    static void Fill(void* self, std::uint8_t* stream, int bytes);
    void Open();

    AudioMixer mixer_;
    std::uint32_t device_ = 0;
    std::string driver_;
    bool waiting_;
    bool tried_ = false;
    bool muted_ = false;
};

}  // namespace orrery
