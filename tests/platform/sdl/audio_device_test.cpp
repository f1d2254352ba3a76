/*
 * Runs an audio device against SDL drivers chosen through the environment. Two driver names are
 * expected to give no sound, and the tests then count log lines; the disk driver writes its mix to
 * a file, which is read back as floats and checked for loudness. The driver variable has to be set
 * before the device is constructed, and the log cleared before that, because the counts cover
 * everything logged since. Sources made in a small world refer by name to clips defined
 * beforehand.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/audio.hpp"
#include "platform/audio_clips.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/log.hpp"
#include "platform/sdl/audio_device.hpp"
#include "platform/world.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

// Chooses SDL's audio driver for the test's lifetime.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { ::unsetenv("SDL_AUDIODRIVER"); }
};

int LinesStartingWith(const std::string& start) {
    const auto& lines = Log::Lines();
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

// A world of its own, so that sound sources have handles as in the game.
struct Sounds {
    // Declared before the world that is built on it: members are constructed in this order and
    // destroyed in reverse.
    HeadlessBackend backend;
    World world{backend};
    SoundSource* Make(const char* clip, bool loop = false) {
        auto* sound = world.CreateObject(clip)->AddComponent<SoundSource>();
        sound->clip = clip;
        sound->loop = loop;
        return sound;
    }
};

void DefineTestClips() {
    ClipRecipe tone;
    tone.length = 0.5f;
    tone.tones = {Tone{.length = 0.5f, .frequency = 440, .amplitude = 0.5f}};
    AudioClips::Define("test tone", tone);
    tone.loops = true;
    AudioClips::Define("test loop", tone);
}

TEST(AudioDevice, WithoutADeviceTheGameGoesOnSilentAndSaysSoOnce) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        AudioDriver chosen(driver);
        Log::Clear();
        DefineTestClips();
        Sounds sounds;
        AudioDevice device;
        EXPECT_FALSE(device.playing()) << driver;
        SoundSource* tone = sounds.Make("test tone");
        device.Play(*tone);
        device.SetMuted(true);
        device.Stop(*tone);
        EXPECT_EQ(LinesStartingWith("No sound"), 1) << driver;
        // The total catches messages of any other wording from Play, SetMuted or Stop.
        EXPECT_EQ(Log::Lines().size(), 1u) << driver;
    }
}

TEST(AudioDevice, AWaitingDeviceOpensAtTheFirstGestureOnly) {
    AudioDriver chosen("dummy");
    Log::Clear();
    // With true the device waits: had the constructor tried the dummy driver, the log would
    // already hold a line.
    AudioDevice device(true);
    EXPECT_TRUE(Log::Lines().empty()) << "opened before any gesture";
    device.NoteGesture();
    EXPECT_EQ(LinesStartingWith("No sound"), 1);
    // A second gesture must not try again, or the count would reach 2.
    device.NoteGesture();
    EXPECT_EQ(LinesStartingWith("No sound"), 1);
}

// Floats the disk driver has written so far.
std::vector<float> Written(const std::string& path) {
    std::vector<std::uint8_t> bytes = testing::ReadBytes(path);
    // The division drops a float only partly written when the file is read: 10 bytes give 2
    // floats.
    std::vector<float> samples(bytes.size() / sizeof(float));
    // The driver may not have written anything yet, and memcpy must not see a null pointer.
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Waits, within a generous deadline, until the driver has written at least count floats.
std::vector<float> WaitForSamples(const std::string& path, std::size_t count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<float> samples;
    // Past the deadline this returns whatever there is, so the result can be shorter than count.
    while ((samples = Written(path)).size() < count &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return samples;
}

float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0;
    // The end is clamped to the samples present; an empty range gives 0.
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

TEST(AudioDevice, ARealDriverHearsThePlaysAndMutingSilencesMusicAtOnce) {
    testing::TempFolder folder;
    const std::string file = folder / "sound.raw";
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioDriver chosen("disk");
    Log::Clear();
    DefineTestClips();
    Sounds sounds;
    const std::size_t second = 2 * AudioClips::kSampleRate;  // floats in one second of stereo
    {
        // The inner scope destroys the device before the sources, the folder and the file variable
        // go.
        AudioDevice device;
        ASSERT_TRUE(device.playing()) << (Log::Lines().empty() ? "" : Log::Lines()[0]);
        EXPECT_EQ(device.driver(), "disk");
        // Output may already have begun, so positions count from here.
        std::size_t start = Written(file).size();
        device.Play(*sounds.Make("test loop", true));
        std::vector<float> heard = WaitForSamples(file, start + second / 2);
        // The loop's amplitude is 0.5, so 0.4 leaves some margin.
        EXPECT_GT(Peak(heard, start, heard.size()), 0.4f);

        device.SetMuted(true);
        std::size_t muted = Written(file).size();
        // The device may already hold a buffer or two mixed before the switch.
        std::vector<float> after = WaitForSamples(file, muted + second / 2);
        // Skips the first quarter second after the switch; what follows must be exactly zero.
        EXPECT_EQ(Peak(after, muted + second / 4, after.size()), 0.0f);

        device.SetMuted(false);
        std::size_t unmuted = Written(file).size();
        std::vector<float> back = WaitForSamples(file, unmuted + second / 2);
        // No second Play is made: the loop must have outlasted the muting.
        EXPECT_GT(Peak(back, unmuted + second / 4, back.size()), 0.4f);
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace orrery
