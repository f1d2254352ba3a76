// What the play scene's sounds are made of: a calm looping theme, a deep boom for merges, a
// short pop for asteroid impacts and a bright plink for comets.
#include <cmath>
#include <initializer_list>

#include "platform/audio_clips.hpp"
#include "scenes/scenes.hpp"

namespace orrery {

namespace {

float Note(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

constexpr float kChordSeconds = 6;

// Four chords, each a pad that swells in over the last one, with a slow bell figure above and
// a soft bass below; the last chord's tail wraps into the first.
ClipRecipe Theme() {
    const std::initializer_list<std::initializer_list<int>> chords = {
        {50, 57, 61, 64, 66},  // D major nine
        {47, 54, 57, 62, 66},  // B minor seven
        {43, 50, 54, 59, 62},  // G major seven
        {45, 52, 57, 59, 64},  // A, suspended
    };
    const int figure[] = {2, 4, 3, 1};
    ClipRecipe theme;
    theme.length = kChordSeconds * static_cast<float>(chords.size());
    theme.loops = true;
    float at = 0;
    for (const auto& chord : chords) {
        const int* notes = chord.begin();
        for (int note : chord) {
            theme.tones.push_back(Tone{.start = at - 1.5f,
                                       .length = kChordSeconds + 3,
                                       .frequency = Note(note),
                                       .amplitude = 0.035f,
                                       .attack = 2.5f,
                                       .release = 3});
            theme.tones.push_back(Tone{.start = at - 1.5f,
                                       .length = kChordSeconds + 3,
                                       .frequency = Note(note + 12),
                                       .amplitude = 0.008f,
                                       .wave = Wave::Triangle,
                                       .attack = 3,
                                       .release = 3});
        }
        theme.tones.push_back(Tone{.start = at - 0.5f,
                                   .length = kChordSeconds + 1.5f,
                                   .frequency = Note(notes[0] - 12),
                                   .amplitude = 0.06f,
                                   .attack = 1.5f,
                                   .release = 2});
        for (int step = 0; step < 4; ++step) {
            float frequency = Note(notes[figure[step]] + 12);
            float start = at + 0.5f + 1.5f * static_cast<float>(step);
            theme.tones.push_back(Tone{.start = start,
                                       .length = 3.5f,
                                       .frequency = frequency,
                                       .amplitude = 0.05f,
                                       .attack = 0.02f,
                                       .decay = 1.2f,
                                       .release = 0.5f});
            theme.tones.push_back(Tone{.start = start,
                                       .length = 1.5f,
                                       .frequency = 2 * frequency,
                                       .amplitude = 0.012f,
                                       .attack = 0.02f,
                                       .decay = 3,
                                       .release = 0.3f});
        }
        at += kChordSeconds;
    }
    return theme;
}

ClipRecipe Boom() {
    return ClipRecipe{.length = 2.4f,
                      .tones = {
                          Tone{.length = 2.3f,
                               .frequency = 70,
                               .endFrequency = 28,
                               .amplitude = 0.45f,
                               .decay = 1.8f,
                               .release = 0.4f},
                          Tone{.length = 0.5f,
                               .frequency = 140,
                               .endFrequency = 50,
                               .amplitude = 0.25f,
                               .decay = 6,
                               .release = 0.1f},
                          Tone{.length = 1.8f,
                               .frequency = 1,
                               .amplitude = 1.5f,
                               .wave = Wave::Noise,
                               .attack = 0.003f,
                               .decay = 2.5f,
                               .release = 0.4f,
                               .lowPass = 160},
                      }};
}

ClipRecipe Pop() {
    return ClipRecipe{.length = 0.15f,
                      .tones = {
                          Tone{.length = 0.13f,
                               .frequency = 520,
                               .endFrequency = 160,
                               .amplitude = 0.5f,
                               .attack = 0.002f,
                               .decay = 25,
                               .release = 0.02f},
                          Tone{.length = 0.04f,
                               .frequency = 1,
                               .amplitude = 0.3f,
                               .wave = Wave::Noise,
                               .attack = 0.001f,
                               .decay = 60,
                               .release = 0.01f,
                               .lowPass = 3000},
                      }};
}

ClipRecipe Plink() {
    ClipRecipe plink;
    plink.length = 1.0f;
    const struct {
        float frequency, amplitude, decay, length;
    } partials[] = {
        {Note(91), 0.35f, 6, 0.95f}, {Note(98), 0.15f, 9, 0.6f}, {Note(103), 0.08f, 14, 0.3f}};
    for (const auto& p : partials) {
        plink.tones.push_back(Tone{.length = p.length,
                                   .frequency = p.frequency,
                                   .amplitude = p.amplitude,
                                   .attack = 0.002f,
                                   .decay = p.decay,
                                   .release = 0.1f});
    }
    return plink;
}

}  // namespace

void DefineSoundClips() {
    AudioClips::Define("theme", Theme());
    AudioClips::Define("boom", Boom());
    AudioClips::Define("pop", Pop());
    AudioClips::Define("plink", Plink());
}

}  // namespace orrery
