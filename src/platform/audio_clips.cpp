#include "platform/audio_clips.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orrery {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Noise of its own, so that making sounds never moves the game's shared random sequence.
class NoiseSource {
  public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    std::uint32_t state_;
};

// One cycle of a sine, read with linear interpolation: far cheaper than std::sin per sample,
// and closer to it than anyone can hear.
class SineTable {
  public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i)
            values_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    }
    // cycle in [0, 1)
    float At(double cycle) const {
        double place = cycle * kSize;
        int index = static_cast<int>(place);
        float fraction = static_cast<float>(place - index);
        return values_[index] + fraction * (values_[index + 1] - values_[index]);
    }

  private:
    float values_[kSize + 1];
};

float WaveAt(Wave wave, double cycle, NoiseSource& noise) {
    static const SineTable sine;
    switch (wave) {
        case Wave::Sine:
            return sine.At(cycle);
        case Wave::Triangle:
            return static_cast<float>(cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle);
        case Wave::Noise:
            return noise.Next();
    }
    return 0;
}

// The rise, the fall and the closing fade of a tone, stepped one sample at a time.
class Envelope {
  public:
    Envelope(const Tone& tone, int sampleRate, long count)
        : attackStep_(tone.attack > 0 ? 1.0 / (tone.attack * sampleRate) : 1.0),
          decayFactor_(std::exp(-static_cast<double>(tone.decay) / sampleRate)),
          releaseFrom_(count - std::lround(tone.release * sampleRate)),
          releaseLength_(std::max(1L, count - releaseFrom_)),
          count_(count) {}

    float At(long i) {
        double gain = rise_ * fall_;
        if (rise_ < 1) {
            rise_ = std::min(1.0, rise_ + attackStep_);
        } else {
            fall_ *= decayFactor_;
        }
        if (i >= releaseFrom_) gain *= static_cast<double>(count_ - i) / releaseLength_;
        return static_cast<float>(gain);
    }

  private:
    double attackStep_, decayFactor_;
    long releaseFrom_, releaseLength_, count_;
    double rise_ = 0, fall_ = 1;
};

void AddTone(const Tone& tone, std::uint32_t seed, int sampleRate, bool wraps,
             std::vector<float>& out) {
    const auto total = static_cast<long>(out.size());
    const long first = std::lround(tone.start * sampleRate);
    const long count = std::lround(tone.length * sampleRate);
    const double endFrequency = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
    // An even glide in pitch multiplies the frequency by the same factor every sample.
    const double glide = std::pow(endFrequency / tone.frequency, 1.0 / std::max(1L, count));
    const double filter = tone.lowPass > 0 ? 1 - std::exp(-kTwoPi * tone.lowPass / sampleRate) : 1;
    NoiseSource noise(seed);
    Envelope envelope(tone, sampleRate, count);
    double step = tone.frequency / sampleRate, cycle = 0, filtered = 0;
    long at = wraps ? (first % total + total) % total : first;
    for (long i = 0; i < count; ++i, ++at) {
        if (wraps && at == total) at = 0;
        if (!wraps && at >= total) break;
        cycle += step;
        while (cycle >= 1) cycle -= 1;
        step *= glide;
        filtered += filter * (WaveAt(tone.wave, cycle, noise) - filtered);
        float gain = envelope.At(i);
        if (at < 0) continue;
        out[static_cast<std::size_t>(at)] += static_cast<float>(filtered) * tone.amplitude * gain;
    }
}

}  // namespace

AudioClip Synthesise(const ClipRecipe& recipe, int sampleRate) {
    AudioClip clip;
    clip.sampleRate = sampleRate;
    clip.samples.assign(
        static_cast<std::size_t>(std::max(1L, std::lround(recipe.length * sampleRate))), 0.0f);
    std::uint32_t seed = 0x9E3779B9u;
    for (const Tone& tone : recipe.tones) {
        seed += 0x6D2B79F5u;
        if (tone.length > 0 && tone.frequency > 0) {
            AddTone(tone, seed, sampleRate, recipe.loops, clip.samples);
        }
    }
    float peak = 0;
    for (float s : clip.samples)
        peak = std::max(peak, std::fabs(s));
    // A recipe louder than full scale is turned down whole rather than clipped.
    if (peak > 1) {
        for (float& s : clip.samples)
            s /= peak;
    }
    return clip;
}

void AudioClips::Define(const std::string& name, ClipRecipe recipe) {
    auto found = entries_.find(name);
    if (found != entries_.end() && found->second.recipe == recipe) return;
    entries_[name] = Entry{std::move(recipe), nullptr};
}

bool AudioClips::IsDefined(const std::string& name) {
    return entries_.count(name) > 0;
}

std::shared_ptr<const AudioClip> AudioClips::Samples(const std::string& name) {
    auto found = entries_.find(name);
    if (found == entries_.end()) return nullptr;
    Entry& entry = found->second;
    if (!entry.samples) {
        entry.samples = std::make_shared<const AudioClip>(Synthesise(entry.recipe, kSampleRate));
    }
    return entry.samples;
}

void AudioClips::PrepareAll() {
    for (auto& [name, entry] : entries_)
        Samples(name);
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_)
        names.push_back(name);
    return names;
}

}  // namespace orrery
