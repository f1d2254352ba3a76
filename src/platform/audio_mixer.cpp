#include "platform/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace orrery {

namespace {

// Loud sums are turned down as a whole instead of being cut off: the gain drops at once to
// keep the peak at the ceiling and recovers over a fraction of a second.
constexpr float kCeiling = 0.95f;
constexpr float kRecoverySeconds = 0.2f;

}  // namespace

AudioMixer::AudioMixer(int sampleRate, int maxVoices)
    : fadeFrames_(std::max(1, static_cast<int>(std::lround(kFadeSeconds * sampleRate)))),
      maxVoices_(static_cast<std::size_t>(std::max(1, maxVoices))) {
    recovery_ = 1 - std::exp(-1.0f / (kRecoverySeconds * static_cast<float>(sampleRate)));
    // Room for a full set of voices and a full set still fading out.
    voices_.reserve(2 * maxVoices_);
}

void AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                      std::uint64_t owner) {
    if (!clip || clip->samples.empty()) return;
    Stop(owner);
    MakeRoom();
    Voice* slot = FreeSlot();
    *slot = Voice{std::move(clip), 0, 0, volume, loop, owner, nextOrder_++, -1};
}

void AudioMixer::Stop(std::uint64_t owner) {
    for (Voice& voice : voices_) {
        if (voice.clip && voice.owner == owner && !Stopping(voice)) voice.fadeOutLeft = fadeFrames_;
    }
}

void AudioMixer::MakeRoom() {
    std::size_t playing = 0;
    Voice* oldest = nullptr;
    Voice* oldestLooping = nullptr;
    for (Voice& voice : voices_) {
        if (!voice.clip || Stopping(voice)) continue;
        ++playing;
        Voice*& pick = voice.loop ? oldestLooping : oldest;
        if (!pick || voice.order < pick->order) pick = &voice;
    }
    if (playing < maxVoices_) return;
    Voice* dropped = oldest ? oldest : oldestLooping;
    dropped->fadeOutLeft = fadeFrames_;
}

AudioMixer::Voice* AudioMixer::FreeSlot() {
    for (Voice& voice : voices_) {
        if (!voice.clip) return &voice;
    }
    if (voices_.size() < voices_.capacity()) return &voices_.emplace_back();
    // Every slot holds a fading voice: the one that has faded longest is cut short.
    return &*std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
        return a.fadeOutLeft < b.fadeOutLeft;
    });
}

float AudioMixer::VoiceGain(const Voice& voice) const {
    const float fade = static_cast<float>(fadeFrames_);
    float gain = static_cast<float>(voice.fadedIn) / fade;
    if (!voice.loop) {
        std::size_t left = voice.clip->samples.size() - voice.position;
        gain = std::min(gain, static_cast<float>(left) / fade);
    }
    if (Stopping(voice)) gain = std::min(gain, static_cast<float>(voice.fadeOutLeft) / fade);
    return gain * voice.volume;
}

void AudioMixer::Mix(float* out, int frames) {
    const float muteStep = 1.0f / static_cast<float>(fadeFrames_);
    for (int frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (Voice& voice : voices_) {
            if (!voice.clip) continue;
            const std::vector<float>& samples = voice.clip->samples;
            sum += samples[voice.position] * VoiceGain(voice);
            ++voice.position;
            voice.fadedIn = std::min(voice.fadedIn + 1, fadeFrames_);
            if (voice.position >= samples.size()) {
                if (voice.loop) {
                    voice.position = 0;
                } else {
                    voice.clip.reset();
                    continue;
                }
            }
            if (Stopping(voice) && --voice.fadeOutLeft <= 0) voice.clip.reset();
        }
        muteGain_ =
            muted_ ? std::max(0.0f, muteGain_ - muteStep) : std::min(1.0f, muteGain_ + muteStep);
        float sample = Limit(sum * muteGain_);
        out[2 * frame] = sample;
        out[2 * frame + 1] = sample;
    }
}

float AudioMixer::Limit(float sample) {
    float size = std::fabs(sample);
    if (size * limiterGain_ > kCeiling) limiterGain_ = kCeiling / size;
    float limited = sample * limiterGain_;
    limiterGain_ += (1 - limiterGain_) * recovery_;
    return limited;
}

int AudioMixer::voicesSounding() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.clip != nullptr; }));
}

}  // namespace orrery
