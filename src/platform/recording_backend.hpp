#pragma once
// A backend around another that keeps everything that reaches the engine each frame: the
// frame's duration, every piece of input news in the order it came, and changes of the
// screen's size. Script writes it as an `orrery-lab play` script, which plays the session
// again headless to the same state, bit for bit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.hpp"
#include "platform/input.hpp"

namespace orrery {

// What the script says about the run's start.
struct RecordingStart {
    std::string platform;
    std::string scene;  // the first scene loaded
    std::uint32_t seed = 0;
    long long utcStart = 0;  // whole seconds since 1970
    std::string system;      // the system the play scene started with, as JSON; empty for none
};

class RecordingBackend : public Backend, private InputObserver {
  public:
    explicit RecordingBackend(Backend& inner);
    RecordingBackend(const RecordingBackend&) = delete;
    ~RecordingBackend() override;

    float NextFrameDuration() override;
    void PollInput() override;
    bool DrawsFrames() const override { return inner_.DrawsFrames(); }
    void Render(const DrawList& list, TaskRunner& tasks) override { inner_.Render(list, tasks); }
    void PlaySound(const SoundSource& sound) override { inner_.PlaySound(sound); }
    void StopSound(const SoundSource& sound) override { inner_.StopSound(sound); }
    void RequestFullScreen(bool on) override { inner_.RequestFullScreen(on); }
    void RequestQuit() override { inner_.RequestQuit(); }
    bool RenderToPixels(int width, int height, Pixels& out) override {
        return inner_.RenderToPixels(width, height, out);
    }
    bool SaveScreenshot(const std::string& path, int width, int height,
                        std::string& error) override {
        return inner_.SaveScreenshot(path, width, height, error);
    }

    int framesRecorded() const { return static_cast<int>(durations_.size()); }
    // The session so far as a play script.
    std::string Script(const RecordingStart& start) const;

  private:
    void Touched(int fingerId, TouchPhase phase, Vector2 position) override;
    void MousePressed(int button) override;
    void MouseReleased(int button) override;
    void MouseMoved(Vector2 to) override;
    void Scrolled(float notches) override;
    void KeyPressed(Key key) override;
    void KeyReleased(Key key) override;
    void NoteScreenSize();
    // Keeps one event of the script, the frame it came in and `kind` written, `write` writing
    // the event's value.
    template <class Write>
    void Add(const char* kind, Write write);

    Backend& inner_;
    std::vector<float> durations_;
    std::vector<std::string> events_;  // each one event of the script, frame included
    int startWidth_, startHeight_;
    int width_, height_;
};

}  // namespace orrery
