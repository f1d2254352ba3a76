#include "platform/sdl/audio_device.hpp"

#include <SDL.h>

#include "platform/build_target.hpp"

#ifdef ORRERY_LINUX
#include <dlfcn.h>
#endif

#include "platform/audio.hpp"
#include "platform/log.hpp"

namespace orrery {

namespace {

std::uint64_t OwnerOf(const SoundSource& sound) {
    return (static_cast<std::uint64_t>(sound.HandleGeneration()) << 32) | sound.HandleIndex();
}

// The mixer's stream is 512 frames at a time: about 11 ms, short enough that a merge is heard
// in the frame it happens.
constexpr Uint16 kBufferFrames = 512;

#ifdef ORRERY_LINUX
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card libasound prints its own lines on standard error, eight of them, before
// SDL gives the one failure the game logs. Its error handler is set to one that says nothing,
// on the copy SDL will open; the library stays open so that the handler outlives SDL's use.
void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(SayNothing);
}
#else
void SilenceAlsa() {}
#endif

}  // namespace

AudioDevice::AudioDevice(bool waitForGesture) : waiting_(waitForGesture) {
    if (!waiting_) Open();
}

AudioDevice::~AudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::NoteGesture() {
    if (!waiting_) return;
    waiting_ = false;
    Open();
}

void AudioDevice::Open() {
    tried_ = true;
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver swallows sound without playing it: the same as none, minus the mixing.
    if (!driver || std::string(driver) == "dummy") {
        Log::Warning("No sound: no audio device (driver dummy)");
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioClips::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioDevice::Fill;
    wanted.userdata = this;
    // SDL converts to whatever the card wants, so the mixer always runs at the clips' rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device_) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        return;
    }
    driver_ = driver;
    AudioClips::PrepareAll();
    SDL_PauseAudioDevice(device_, 0);
}

void AudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    device->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void AudioDevice::Play(const SoundSource& sound) {
    if (!device_) return;
    std::shared_ptr<const AudioClip> clip = AudioClips::Samples(sound.clip);
    if (!clip) return;
    SDL_LockAudioDevice(device_);
    mixer_.Play(std::move(clip), sound.volume, sound.loop, OwnerOf(sound));
    SDL_UnlockAudioDevice(device_);
}

void AudioDevice::Stop(const SoundSource& sound) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_.Stop(OwnerOf(sound));
    SDL_UnlockAudioDevice(device_);
}

void AudioDevice::SetMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (device_) SDL_LockAudioDevice(device_);
    mixer_.SetMuted(muted);
    if (device_) SDL_UnlockAudioDevice(device_);
}

}  // namespace orrery
