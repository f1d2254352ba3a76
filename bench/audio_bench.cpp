// What sound costs: making the game's clips at start-up, and one device buffer mixed from a
// full set of voices.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio_clips.hpp"
#include "platform/audio_mixer.hpp"
#include "scenes/scenes.hpp"

namespace orrery {
namespace {

void BM_SynthesiseEveryClip(benchmark::State& state) {
    DefineSoundClips();
    for (auto _ : state) {
        state.PauseTiming();
        // Defined as something else and back, every clip's samples are made again.
        for (const std::string& name : AudioClips::Names())
            AudioClips::Define(name, ClipRecipe{});
        DefineSoundClips();
        state.ResumeTiming();
        AudioClips::PrepareAll();
    }
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

void BM_MixOneBuffer(benchmark::State& state) {
    DefineSoundClips();
    AudioMixer mixer;
    const int voices = static_cast<int>(state.range(0));
    mixer.Play(AudioClips::Samples("theme"), 1, true, 0);
    std::vector<float> buffer(2 * 512);
    int played = 1;
    for (auto _ : state) {
        // Keep the voices full: every boom ends after a while.
        while (mixer.voicesSounding() < voices)
            mixer.Play(AudioClips::Samples("boom"), 1, false, played++);
        mixer.Mix(buffer.data(), 512);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixOneBuffer)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orrery
