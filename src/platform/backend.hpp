#pragma once
// What a backend gives the world: a frame clock, input, drawing, sound, the window's state and
// pixels. The world starts each frame's input (Input::BeginFrame) before PollInput, so a
// backend only reports news. Full screen and quitting are requests: a backend grants them when
// it can (a browser, for one, only inside its own event handler).
#include <cstdint>
#include <string>
#include <vector>

namespace orrery {

struct DrawList;
class SoundSource;
class TaskRunner;

// Rows bottom first, four bytes a pixel (red, green, blue, alpha).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Seconds the coming frame stands for.
    virtual float NextFrameDuration() = 0;
    // Feeds Input and Screen with what happened since the last frame.
    virtual void PollInput() = 0;
    // Whether Render wants a draw list; a backend that draws nothing spares the world the work.
    virtual bool DrawsFrames() const { return true; }
    // Draws the list, spreading its preparation over the world's runner.
    virtual void Render(const DrawList& list, TaskRunner& tasks) = 0;
    // Plays the source's clip, over and over when the source loops, until StopSound. The
    // sound switch (AudioListener) has already been applied.
    virtual void PlaySound(const SoundSource& sound) = 0;
    virtual void StopSound(const SoundSource& sound) = 0;
    virtual void RequestFullScreen(bool on) = 0;
    virtual void RequestQuit() {}
    // Draws the last draw list again into an offscreen target of that size and reads it back.
    virtual bool RenderToPixels(int width, int height, Pixels& out) = 0;
    // Draws the frame just rendered again at width by height pixels and writes it to path as
    // a PNG, replacing any file there; on failure error says why.
    virtual bool SaveScreenshot(const std::string& path, int width, int height,
                                std::string& error) = 0;
};

}  // namespace orrery
