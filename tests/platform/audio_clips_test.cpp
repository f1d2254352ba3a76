/*
 * Renders small recipes of tones into samples and judges them by two measures: the highest
 * absolute sample in a stretch stands for loudness, and the number of sign changes stands for
 * pitch. Synthesise is called directly for placement, glides, wrapping and volume, so those checks
 * share no state apart from the random generator, which it must leave alone. The last test goes
 * through AudioClips, where a recipe is defined under a name first and its samples are then asked
 * for by that name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio_clips.hpp"
#include "platform/random.hpp"

namespace orrery {
namespace {

// A time in seconds times 8000 gives the sample index. The highest tone used, 1000 Hz, stays well
// below half this rate, above which a pitch could not be represented.
constexpr int kRate = 8000;

// Covers from up to but not including to, which is cut to the clip's length so that the default
// reaches the end. An empty stretch gives 0.
float Peak(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

// Zero counts as positive, so silence has no crossings. Unlike Peak this does not cut the range,
// so to must not exceed the number of samples.
int Crossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    return crossings;
}

TEST(Synthesise, ATonePlaysItsPitchAtItsPlaceAndLoudness) {
    struct Case {
        Wave wave;
        float frequency;
    } cases[] = {{Wave::Sine, 440}, {Wave::Triangle, 220}, {Wave::Sine, 1000}};
    for (const Case& c : cases) {
        ClipRecipe recipe;
        recipe.length = 2;
        // The tone fills samples 4000 to 11999 of 16000, leaving half a second of silence on each
        // side.
        recipe.tones = {Tone{.start = 0.5f,
                             .length = 1,
                             .frequency = c.frequency,
                             .amplitude = 0.4f,
                             .wave = c.wave}};
        AudioClip clip = Synthesise(recipe, kRate);
        ASSERT_EQ(clip.samples.size(), 2u * kRate);
        EXPECT_EQ(Peak(clip.samples, 0, kRate / 2), 0) << "silent before the tone";
        EXPECT_EQ(Peak(clip.samples, 3 * kRate / 2), 0) << "silent after the tone";
        EXPECT_NEAR(Peak(clip.samples), 0.4f, 0.01f);
        // Two zero crossings a cycle over the tone's one second.
        EXPECT_NEAR(Crossings(clip.samples, kRate / 2, 3 * kRate / 2), 2 * c.frequency, 3)
            << c.frequency;
    }
}

TEST(Synthesise, AGlideEndsAtItsEndFrequency) {
    ClipRecipe recipe;
    recipe.length = 1;
    recipe.tones = {Tone{.length = 1, .frequency = 400, .endFrequency = 100, .amplitude = 0.5f}};
    AudioClip clip = Synthesise(recipe, kRate);
    // Each stretch is a tenth of a second, where a steady 400 Hz would cross zero 80 times and a
    // steady 100 Hz 20 times. The bounds of 70 and 25 leave room for the pitch moving within the
    // stretch.
    int early = Crossings(clip.samples, 0, kRate / 10);
    int late = Crossings(clip.samples, 9 * kRate / 10, kRate);
    EXPECT_GT(early, 70);  // about 400 Hz
    EXPECT_LT(late, 25);   // about 100 Hz
}

TEST(Synthesise, ALoopingClipWrapsTonesThatRunPastItsEnd) {
    ClipRecipe recipe;
    recipe.length = 1;
    // Runs from 0.75 s to 1.25 s in a clip of 1 s, so the last quarter second is either cut off or
    // lands on samples 0 to 1999.
    recipe.tones = {Tone{.start = 0.75f, .length = 0.5f, .frequency = 300, .amplitude = 0.3f}};
    recipe.loops = false;
    AudioClip cut = Synthesise(recipe, kRate);
    recipe.loops = true;
    AudioClip wrapped = Synthesise(recipe, kRate);
    EXPECT_EQ(Peak(cut.samples, 0, kRate / 4), 0);
    EXPECT_GT(Peak(wrapped.samples, 0, kRate / 5), 0.25f);
    EXPECT_EQ(Peak(wrapped.samples, kRate / 4 + 1, 3 * kRate / 4), 0);
}

TEST(Synthesise, TooLoudARecipeIsTurnedDownWholeAndNoiseIsTheSameEachTime) {
    ClipRecipe recipe;
    recipe.length = 0.5f;
    // Six equal tones in step add up to a peak near 3, far above the full scale of 1.
    for (int i = 0; i < 6; ++i) {
        recipe.tones.push_back(Tone{.length = 0.5f, .frequency = 200, .amplitude = 0.5f});
    }
    recipe.tones.push_back(Tone{
        .length = 0.5f, .frequency = 1, .amplitude = 0.5f, .wave = Wave::Noise, .lowPass = 500});
    // Notes the first value after seeding, then seeds again. If Synthesise drew even one number
    // for its noise, the value read at the end would be a later one.
    Random::InitState(3);
    float before = Random::value();
    Random::InitState(3);
    AudioClip first = Synthesise(recipe, kRate);
    AudioClip second = Synthesise(recipe, kRate);
    EXPECT_LE(Peak(first.samples), 1.0f);
    EXPECT_GT(Peak(first.samples), 0.99f);
    EXPECT_EQ(first.samples, second.samples);
    EXPECT_EQ(Random::value(), before) << "sound making drew from the game's random numbers";
}

TEST(AudioClips, SamplesAreMadeOnceAndRemadeWhenTheRecipeChanges) {
    ClipRecipe recipe;
    recipe.length = 0.1f;
    recipe.tones = {Tone{.length = 0.1f, .frequency = 500}};
    AudioClips::Define("test tone", recipe);
    EXPECT_TRUE(AudioClips::IsDefined("test tone"));
    auto first = AudioClips::Samples("test tone");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sampleRate, AudioClips::kSampleRate);
    EXPECT_EQ(AudioClips::Samples("test tone"), first);
    // Only the amplitude changes, under the same name, and that must be enough to make new
    // samples. The clip handed out earlier is still read below, after its recipe has been
    // replaced.
    recipe.tones[0].amplitude = 0.1f;
    AudioClips::Define("test tone", recipe);
    auto second = AudioClips::Samples("test tone");
    EXPECT_NE(second, first);
    EXPECT_LT(Peak(second->samples), Peak(first->samples));
    EXPECT_EQ(AudioClips::Samples("no such clip"), nullptr);
    EXPECT_FALSE(AudioClips::IsDefined("no such clip"));
}

}  // namespace
}  // namespace orrery
