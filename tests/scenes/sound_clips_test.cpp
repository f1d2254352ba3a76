#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio.hpp"
#include "platform/audio_clips.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"

namespace orrery {
namespace {

float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

float LargestStep(const std::vector<float>& samples) {
    float largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    }
    return largest;
}

std::set<std::string> ClipsNamedIn(const char* scene) {
    HeadlessBackend backend;
    World world(backend);
    RegisterScenes(world);
    world.LoadSceneNow(scene);
    std::set<std::string> names;
    for (SoundSource* sound : world.FindAll<SoundSource>())
        names.insert(sound->clip);
    return names;
}

TEST(SoundClips, EveryClipThePlayScenesNameIsMadeAudibleAndInsideFullScale) {
    for (const char* scene : {"main", "main web", "main mobile"}) {
        std::set<std::string> names = ClipsNamedIn(scene);
        EXPECT_EQ(names, (std::set<std::string>{"theme", "boom", "pop", "plink"})) << scene;
        for (const std::string& name : names) {
            auto clip = AudioClips::Samples(name);
            ASSERT_NE(clip, nullptr) << name;
            const std::vector<float>& s = clip->samples;
            float peak = Peak(s, 0, s.size());
            EXPECT_GT(peak, 0.1f) << name;
            EXPECT_LE(peak, 1.0f) << name;
        }
    }
}

TEST(SoundClips, EffectsFadeToSilenceAndTheThemeLoopsWithoutASeam) {
    HeadlessBackend backend;
    World world(backend);
    RegisterScenes(world);
    for (const char* name : {"boom", "pop", "plink"}) {
        const std::vector<float>& s = AudioClips::Samples(name)->samples;
        EXPECT_LT(std::fabs(s.back()), 1e-3f) << name;
    }
    const std::vector<float>& theme = AudioClips::Samples("theme")->samples;
    EXPECT_GE(theme.size(), 20u * AudioClips::kSampleRate) << "a theme that repeats too soon";
    std::vector<float> seam(theme.end() - 4800, theme.end());
    seam.insert(seam.end(), theme.begin(), theme.begin() + 4800);
    EXPECT_LE(LargestStep(seam), 1.01f * LargestStep(theme));
    // Calm: no attack anywhere sharper than a soft pad or bell.
    EXPECT_LT(LargestStep(theme), 0.05f);
}

}  // namespace
}  // namespace orrery
