#pragma once
// Sounds made by code. A clip is described as a list of tones; the scene content names its
// clips and says what each is made of, and a backend that plays sound turns the descriptions
// into samples once, before the first play.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orrery {

enum class Wave { Sine, Triangle, Noise };

// One sound inside a clip. Times are seconds from the clip's start; a tone rises over attack,
// then falls by exp(-decay * t), and fades out over release before its end.
struct Tone {
    float start = 0;
    float length = 0.1f;
    float frequency = 440;
    // Frequency reached at the end, by an even glide in pitch; 0 keeps frequency.
    float endFrequency = 0;
    float amplitude = 0.5f;
    Wave wave = Wave::Sine;
    float attack = 0.005f;
    float decay = 0;
    float release = 0.01f;
    // Corner of a one-pole low-pass filter, Hz; 0 leaves the tone unfiltered.
    float lowPass = 0;

    bool operator==(const Tone&) const = default;
};

struct ClipRecipe {
    float length = 1;
    // A looping clip wraps tones that run past its end round to its start, so the seam of the
    // loop is as smooth as any other moment.
    bool loops = false;
    std::vector<Tone> tones;

    bool operator==(const ClipRecipe&) const = default;
};

// Mono samples in [-1, 1].
struct AudioClip {
    int sampleRate = 0;
    std::vector<float> samples;
};

AudioClip Synthesise(const ClipRecipe& recipe, int sampleRate);

// The clips of the run, by name.
class AudioClips {
  public:
    static constexpr int kSampleRate = 48000;

    // Replaces any clip of that name; samples made for a different recipe are made again when
    // next asked for.
    static void Define(const std::string& name, ClipRecipe recipe);
    static bool IsDefined(const std::string& name);
    // The samples at kSampleRate, made on the first request; none for an unknown name.
    static std::shared_ptr<const AudioClip> Samples(const std::string& name);
    // Makes every clip's samples now, so that no first play waits for them.
    static void PrepareAll();
    static std::vector<std::string> Names();

  private:
    struct Entry {
        ClipRecipe recipe;
        std::shared_ptr<const AudioClip> samples;
    };
    static inline std::map<std::string, Entry> entries_;
};

}  // namespace orrery
