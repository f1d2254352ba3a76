#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/audio_mixer.hpp"

namespace orrery {
namespace {

constexpr int kRate = 48000;

std::shared_ptr<const AudioClip> Constant(float value, int length) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = kRate;
    clip->samples.assign(static_cast<std::size_t>(length), value);
    return clip;
}

// Samples that tell where in the clip a voice is: sample i is i / length.
std::shared_ptr<const AudioClip> Ramp(int length) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = kRate;
    for (int i = 0; i < length; ++i)
        clip->samples.push_back(static_cast<float>(i) / length);
    return clip;
}

// The left channel of frames mixed now; the right one is checked to be the same.
std::vector<float> Mix(AudioMixer& mixer, int frames) {
    std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
    mixer.Mix(stereo.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "frame " << i;
        left.push_back(stereo[2 * i]);
    }
    return left;
}

double Sum(const std::vector<float>& samples) {
    return std::accumulate(samples.begin(), samples.end(), 0.0);
}

float LargestStep(const std::vector<float>& samples) {
    float largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    }
    return largest;
}

TEST(AudioMixer, OnePlaySumsToTheClipLessItsFades) {
    AudioMixer mixer(kRate);
    const int fade = mixer.fadeFrames();
    const int length = 1000;
    mixer.Play(Constant(0.25f, length), 1, false, 1);
    std::vector<float> out = Mix(mixer, 2 * length);
    // Linear fades in and out over `fade` frames each take half of `fade` frames of sound away.
    EXPECT_NEAR(Sum(out), 0.25 * (length - fade), 1e-3);
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(length / 2)], 0.25f);
    EXPECT_EQ(out.front(), 0.0f);
    EXPECT_TRUE(std::all_of(out.begin() + length, out.end(), [](float s) { return s == 0; }));
    EXPECT_EQ(mixer.voicesSounding(), 0);
}

TEST(AudioMixer, VoicesAddUpAndVolumeScales) {
    struct Case {
        float first, second, volume, expected;
    } cases[] = {
        {0.1f, 0.2f, 1, 0.3f},
        {0.2f, 0.2f, 0.5f, 0.2f},
        {0.3f, -0.3f, 1, 0},
    };
    for (const Case& c : cases) {
        AudioMixer mixer(kRate);
        mixer.Play(Constant(c.first, 4000), c.volume, false, 1);
        mixer.Play(Constant(c.second, 4000), c.volume, false, 2);
        std::vector<float> out = Mix(mixer, 2000);
        EXPECT_NEAR(out[1000], c.expected, 1e-6) << c.first << " + " << c.second;
    }
}

TEST(AudioMixer, LoudSumsAreTurnedDownInsideFullScaleAndRecoverAfterwards) {
    AudioMixer mixer(kRate);
    for (int voice = 1; voice <= AudioMixer::kDefaultVoices; ++voice) {
        mixer.Play(Constant(0.9f, 4800), 1, false, static_cast<std::uint64_t>(voice));
    }
    std::vector<float> loud = Mix(mixer, 4800);
    for (float s : loud)
        ASSERT_LE(std::fabs(s), 1.0f);
    // Turned down, not cut off: a steady sum comes out steady.
    EXPECT_NEAR(loud[1000], loud[3000], 1e-6);
    EXPECT_GT(loud[1000], 0.9f);

    mixer.Play(Constant(0.2f, 96000), 1, false, 99);
    std::vector<float> after = Mix(mixer, 90000);
    EXPECT_LT(after[100], 0.2f);
    EXPECT_NEAR(after.back(), 0.2f, 1e-4);
}

TEST(AudioMixer, NothingClicksWhenVoicesStartEndStopOrAreDropped) {
    const float level = 0.4f;  // two voices stay below the limiter's ceiling
    AudioMixer mixer(kRate, 2);
    const float allowed = level / static_cast<float>(mixer.fadeFrames()) + 1e-6f;
    std::vector<float> out;
    auto keep = [&](int frames) {
        std::vector<float> more = Mix(mixer, frames);
        out.insert(out.end(), more.begin(), more.end());
    };
    mixer.Play(Constant(level, 3000), 1, false, 1);
    keep(1000);
    mixer.Play(Constant(level, 30000), 1, true, 2);
    keep(1000);
    mixer.Play(Constant(level, 30000), 1, false, 3);  // over the cap: the first voice goes
    keep(1000);
    mixer.Stop(2);
    keep(1000);
    mixer.SetMuted(true);
    keep(1000);
    mixer.SetMuted(false);
    keep(3000);
    EXPECT_LE(LargestStep(out), allowed);
}

TEST(AudioMixer, MutingSilencesAtOnceAndUnmutingResumesWhereTheVoicesAre) {
    AudioMixer mixer(kRate);
    const int length = 48000;
    mixer.Play(Ramp(length), 1, true, 7);
    Mix(mixer, 1000);
    mixer.SetMuted(true);
    std::vector<float> fading = Mix(mixer, mixer.fadeFrames());
    EXPECT_GT(fading.front(), 0);
    std::vector<float> muted = Mix(mixer, 5000);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float s) { return s == 0; }));
    EXPECT_EQ(mixer.voicesSounding(), 1);

    mixer.SetMuted(false);
    std::vector<float> back = Mix(mixer, 2 * mixer.fadeFrames());
    // The looping voice went on in silence: it is heard 6000-odd frames into its clip.
    const std::size_t at = back.size() - 1;
    const float position = static_cast<float>(1000 + mixer.fadeFrames() + 5000 + at);
    EXPECT_NEAR(back[at], position / length, 1e-4);
}

TEST(AudioMixer, TheCapDropsTheOldestVoiceAndSparesTheMusic) {
    struct Case {
        const char* name;
        bool firstLoops;
        float expected;  // sum of the values still heard
    } cases[] = {
        {"effects only: the first goes", false, 0.2f + 0.4f},
        {"music first: the oldest effect goes", true, 0.1f + 0.4f},
    };
    for (const Case& c : cases) {
        AudioMixer mixer(kRate, 2);
        mixer.Play(Constant(0.1f, 100000), 1, c.firstLoops, 1);
        mixer.Play(Constant(0.2f, 100000), 1, false, 2);
        mixer.Play(Constant(0.4f, 100000), 1, false, 3);
        std::vector<float> out = Mix(mixer, 2000);
        EXPECT_NEAR(out.back(), c.expected, 1e-6) << c.name;
        EXPECT_EQ(mixer.voicesSounding(), 2) << c.name;
    }
}

TEST(AudioMixer, PlayingASoundingSourceAgainRestartsItInsteadOfAddingAVoice) {
    AudioMixer mixer(kRate);
    const int length = 4000;
    mixer.Play(Ramp(length), 1, true, 5);
    Mix(mixer, 3000);
    // The music played again, as when the system is back to one body and the next drop
    // starts the theme: heard once, from its start, not twice at +3 dB.
    mixer.Play(Ramp(length), 1, true, 5);
    std::vector<float> out = Mix(mixer, 1000);
    const int fade = mixer.fadeFrames();
    EXPECT_EQ(mixer.voicesSounding(), 1);
    for (int i = fade; i < 1000; ++i)
        ASSERT_NEAR(out[static_cast<std::size_t>(i)], static_cast<float>(i) / length, 1e-6)
            << "frame " << i;
    EXPECT_LT(LargestStep(out), 3000.0f / length / fade + 2.0f / length);
}

TEST(AudioMixer, StopEndsOnlyItsOwnersVoice) {
    AudioMixer mixer(kRate);
    for (int i = 0; i < 3; ++i)
        mixer.Play(Constant(0.1f, 100000), 1, false, 5);
    mixer.Play(Constant(0.05f, 100000), 1, false, 6);
    EXPECT_NEAR(Mix(mixer, 1000).back(), 0.15f, 1e-6);
    mixer.Stop(5);
    std::vector<float> out = Mix(mixer, 1000);
    EXPECT_NEAR(out.back(), 0.05f, 1e-6);
    EXPECT_EQ(mixer.voicesSounding(), 1);
}

TEST(AudioMixer, ALoopingVoiceWrapsWithoutADip) {
    AudioMixer mixer(kRate);
    mixer.Play(Constant(0.3f, 100), 1, true, 1);
    std::vector<float> out = Mix(mixer, 5000);
    EXPECT_TRUE(std::all_of(out.begin() + mixer.fadeFrames(), out.end(),
                            [](float s) { return s == 0.3f; }));
}

TEST(AudioMixer, EmptyOrMissingClipsPlayNothing) {
    AudioMixer mixer(kRate);
    mixer.Play(nullptr, 1, false, 1);
    mixer.Play(std::make_shared<AudioClip>(), 1, true, 2);
    EXPECT_EQ(mixer.voicesSounding(), 0);
    std::vector<float> out = Mix(mixer, 100);
    EXPECT_EQ(Sum(out), 0);
}

}  // namespace
}  // namespace orrery
