#pragma once
// The game's mixer: every play starts a voice, one per sound source at a time (a source
// played again starts over), voices add up into one stereo stream, and a voice cap keeps a burst of
// sounds from piling up. Voices fade in and out over a few milliseconds, so starting, stopping,
// dropping and muting never click. Plain code that an audio device's callback calls; the caller
// keeps the two threads apart.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_clips.hpp"

namespace orrery {

class AudioMixer {
  public:
    static constexpr int kDefaultVoices = 16;
    static constexpr float kFadeSeconds = 0.004f;

    // Clips are taken at sampleRate, as they come.
    explicit AudioMixer(int sampleRate = AudioClips::kSampleRate, int maxVoices = kDefaultVoices);

    // A new voice for owner, from the clip's start; the owner's voice that was sounding fades
    // out, so a source played twice is heard once. At the cap the oldest voice that does not loop
    // fades out to make room, or the oldest looping one when every voice loops: music outlasts
    // bursts of effects.
    void Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, std::uint64_t owner);
    // Fades out every voice of owner.
    void Stop(std::uint64_t owner);
    // Muting silences everything, music included, within one fade; voices go on in silence and
    // are heard again where they have got to when unmuted.
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // Fills frames of interleaved stereo (left, right). A sum too loud for full scale is
    // turned down whole, never cut off.
    void Mix(float* out, int frames);

    // Voices still sounding, fading ones included.
    int voicesSounding() const;
    int fadeFrames() const { return fadeFrames_; }

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::size_t position = 0;
        int fadedIn = 0;  // frames of the opening fade heard so far
        float volume = 1;
        bool loop = false;
        std::uint64_t owner = 0;
        std::uint64_t order = 0;
        int fadeOutLeft = -1;  // frames of fade left once stopped; -1 while playing
    };

    bool Stopping(const Voice& voice) const { return voice.fadeOutLeft >= 0; }
    float VoiceGain(const Voice& voice) const;
    void MakeRoom();
    float Limit(float sample);
    Voice* FreeSlot();

    int fadeFrames_;
    std::size_t maxVoices_;
    std::vector<Voice> voices_;
    std::uint64_t nextOrder_ = 1;
    bool muted_ = false;
    float muteGain_ = 1;
    float limiterGain_ = 1;
    float recovery_ = 0;
};

}  // namespace orrery
