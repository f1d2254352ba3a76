#pragma once
// The windowed backend: one SDL window with an OpenGL ES 3.0 context (desktop OpenGL 3.3 core
// where ES is missing), its events turned into the engine's input, real frame durations, and
// the renderer. The window owns SDL and GL and nothing else; the game never sees either.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.hpp"
#include "platform/math.hpp"

struct SDL_Window;
union SDL_Event;

namespace orrery {

class AudioDevice;
class Renderer;

struct WindowOptions {
    std::string title = "Orrery";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool resizable = true;
    bool vsync = true;
    // The left mouse button also acts as finger 0 when the device has no touch screen, for
    // builds that read touches.
    bool mouseAsTouch = true;
    // A window that is never shown, for tests and benchmarks that only read pixels.
    bool hidden = false;
    // Open the sound device (a silent game says so once in the log when there is none).
    bool sound = true;
    // SDL falls back to drivers that show nothing (offscreen, dummy) when there is no display;
    // a game must not run unseen, so that counts as no display unless allowed here or asked
    // for by name in SDL_VIDEODRIVER.
    bool allowInvisibleDriver = false;
    // Draws with no display at all, through SDL's offscreen driver, whatever the environment
    // says: for pictures made by tools and tests.
    bool offscreen = false;
    // Pixels to a point of the interface; 0 takes the drawable's size over the window's.
    float pixelRatio = 0;
};

// Milliseconds summed over the frames drawn: the renderer's own work on the processor, its GL
// calls, and the swap, where a software driver finishes the frame's pixels and shows them.
struct DrawCosts {
    long long frames = 0;
    double rendererMs = 0;
    double glCallsMs = 0;
    double swapMs = 0;
};

class SdlBackend : public Backend {
  public:
    // Opens the window and its context, or gives the reason it could not, in one line.
    static std::unique_ptr<SdlBackend> Open(const WindowOptions& options, std::string& error);
    ~SdlBackend() override;

    float NextFrameDuration() override;
    void PollInput() override;
    void Render(const DrawList& list, TaskRunner& tasks) override;
    void PlaySound(const SoundSource& sound) override;
    void StopSound(const SoundSource& sound) override;
    void RequestFullScreen(bool on) override;
    void RequestQuit() override { closing_ = true; }
    bool RenderToPixels(int width, int height, Pixels& out) override;
    bool SaveScreenshot(const std::string& path, int width, int height,
                        std::string& error) override;

    // False once the window was closed or the game asked to quit.
    bool running() const { return !closing_; }
    // "OpenGL ES 3.0 ..." or "OpenGL 3.3 core ...": what the context turned out to be.
    const std::string& contextDescription() const { return contextDescription_; }
    Renderer& renderer() { return *renderer_; }
    const DrawCosts& drawCosts() const { return drawCosts_; }
    // Tests push SDL events (touches above all, which a virtual display cannot make) and
    // they are read with the next frame's input like any other.
    static void PushEvent(const SDL_Event& event);

    // The longest step one frame may stand for, so that a stall is not one giant step.
    static inline constexpr float kMaxFrameSeconds = 0.1f;

  private:
    SdlBackend() = default;
    bool CreateContext(std::string& error);
    void Handle(const SDL_Event& event);
    void HandleWindow(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void HandleMouseButton(const SDL_Event& event, bool down);
    Vector2 ToScreen(int windowX, int windowY) const;
    int FingerSlot(std::int64_t sdlFinger, bool claim);
    void UpdateScreenSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioDevice> audio_;
    WindowOptions options_;
    std::string contextDescription_;
    std::uint64_t lastTick_ = 0;
    bool closing_ = false;
    bool minimised_ = false;
    bool mouseFingerDown_ = false;
    const DrawList* lastList_ = nullptr;
    TaskRunner* lastTasks_ = nullptr;
    DrawCosts drawCosts_;
    std::unordered_map<std::int64_t, int> fingers_;
    // Lifts that came in the same frame as their finger's touch-down wait one frame, so that
    // every touch is seen beginning.
    std::vector<SDL_Event> deferred_;
    std::vector<int> beganThisFrame_;
};

}  // namespace orrery
