#include "platform/sdl/sdl_backend.hpp"

#include <SDL.h>

#include "platform/build_target.hpp"
#ifdef ORRERY_WEB
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>

#include "platform/application.hpp"
#include "platform/audio.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/audio_device.hpp"
#include "platform/sdl/gl.hpp"
#include "platform/sdl/png_file.hpp"
#include "platform/sdl/renderer.hpp"

namespace orrery {

namespace {

// The page's canvas is the only display there is.
constexpr bool kInBrowser = orrery::kWebBuild;

Key KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        default:
            return Key::None;
    }
}

int MouseButtonOf(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

struct ContextKind {
    int profile;
    int major, minor;
    const char* name;
};

constexpr ContextKind kContextKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
};

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const WindowOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Wayland needs its socket; trying it without one only prints a complaint.
    if (options.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (!kInBrowser && !SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM,offscreen,dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible = driver == "offscreen" || driver == "dummy";
    bool allowed = options.allowInvisibleDriver || options.offscreen || (asked && driver == asked);
    if (invisible && !allowed) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->options_ = options;
    if (!backend->CreateContext(error)) return nullptr;
    if (options.sound) {
        // A browser lets sound start only after the player's first click or key.
        backend->audio_ = std::make_unique<AudioDevice>(kWebBuild);
    }
    backend->lastTick_ = SDL_GetPerformanceCounter();
    Input::touchSupported = SDL_GetNumTouchDevices() > 0;
    backend->UpdateScreenSize();
    Screen::fullScreen = (SDL_GetWindowFlags(backend->window_) & SDL_WINDOW_FULLSCREEN) != 0;
    return backend;
}

bool SdlBackend::CreateContext(std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    std::string tried;
    for (const ContextKind& kind : kContextKinds) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ =
            SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options_.width), std::max(1, options_.height), flags);
        if (!window_) {
            error = std::string("cannot open a window (") + SDL_GetError() + ")";
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            SDL_GL_MakeCurrent(window_, context_);
            std::string missing = gl::LoadFunctions();
            if (missing.empty()) {
                bool es = kind.profile == SDL_GL_CONTEXT_PROFILE_ES;
                renderer_ = std::make_unique<Renderer>(es);
                std::string failure = renderer_->Init();
                if (failure.empty()) {
                    contextDescription_ = std::string(kind.name) + " (" +
                                          reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                                          ")";
                    SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
                    return true;
                }
                tried += std::string(tried.empty() ? "" : "; ") + kind.name + ": " + failure;
                renderer_.reset();
            } else {
                tried += std::string(tried.empty() ? "" : "; ") + kind.name + ": no " + missing;
            }
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        } else {
            tried += std::string(tried.empty() ? "" : "; ") + kind.name + ": " + SDL_GetError();
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    error = "no OpenGL ES 3.0 or OpenGL 3.3 context (" + tried + ")";
    return false;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

float SdlBackend::NextFrameDuration() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds =
        static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = now;
    return std::clamp(static_cast<float>(seconds), 1e-4f, kMaxFrameSeconds);
}

void SdlBackend::PushEvent(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

void SdlBackend::PollInput() {
    beganThisFrame_.clear();
    std::vector<SDL_Event> waiting;
    waiting.swap(deferred_);
    for (const SDL_Event& event : waiting)
        Handle(event);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (audio_ && (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                       event.type == SDL_FINGERDOWN)) {
            audio_->NoteGesture();
        }
        Handle(event);
    }
    if (audio_) audio_->SetMuted(!AudioListener::enabled);
}

Vector2 SdlBackend::ToScreen(int windowX, int windowY) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    float sx = static_cast<float>(Screen::width) / static_cast<float>(std::max(1, w));
    float sy = static_cast<float>(Screen::height) / static_cast<float>(std::max(1, h));
    return {static_cast<float>(windowX) * sx,
            static_cast<float>(Screen::height) - static_cast<float>(windowY) * sy};
}

int SdlBackend::FingerSlot(std::int64_t sdlFinger, bool claim) {
    auto found = fingers_.find(sdlFinger);
    if (found != fingers_.end()) return found->second;
    if (!claim) return -1;
    // Mouse emulation holds finger 0 while its button is down.
    for (int slot = 0; slot < Input::kMaxFingers; ++slot) {
        bool taken = (slot == 0 && mouseFingerDown_) ||
                     std::any_of(fingers_.begin(), fingers_.end(),
                                 [slot](const auto& entry) { return entry.second == slot; });
        if (taken) continue;
        fingers_[sdlFinger] = slot;
        return slot;
    }
    return -1;
}

void SdlBackend::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(event);
            break;
        case SDL_KEYDOWN:
            // A held key's repeats are no new presses: one press acts once.
            if (event.key.repeat) break;
            if (Key key = KeyOf(event.key.keysym.sym); key != Key::None) Input::PressKey(key);
            break;
        case SDL_KEYUP:
            if (Key key = KeyOf(event.key.keysym.sym); key != Key::None) Input::ReleaseKey(key);
            break;
        case SDL_MOUSEMOTION: {
            Vector2 at = ToScreen(event.motion.x, event.motion.y);
            Input::MoveMouse(at);
            if (mouseFingerDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                Input::FeedTouch(0, TouchPhase::Moved, at);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            HandleMouseButton(event, true);
            break;
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event, false);
            break;
        case SDL_MOUSEWHEEL: {
            float notches = static_cast<float>(event.wheel.y);
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Input::Scroll(notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event);
            break;
        default:
            break;
    }
}

void SdlBackend::HandleMouseButton(const SDL_Event& event, bool down) {
    Vector2 at = ToScreen(event.button.x, event.button.y);
    Input::MoveMouse(at);
    int button = MouseButtonOf(event.button.button);
    if (button < 0) return;
    bool emulate = options_.mouseAsTouch && !Input::touchSupported && button == 0 &&
                   event.button.which != SDL_TOUCH_MOUSEID;
    if (down) {
        Input::PressMouse(button);
        if (emulate && !mouseFingerDown_) {
            mouseFingerDown_ = true;
            Input::FeedTouch(0, TouchPhase::Began, at);
            beganThisFrame_.push_back(0);
        }
        return;
    }
    if (emulate && mouseFingerDown_ &&
        std::find(beganThisFrame_.begin(), beganThisFrame_.end(), 0) != beganThisFrame_.end()) {
        deferred_.push_back(event);  // the button and the finger lift together next frame
        return;
    }
    Input::ReleaseMouse(button);
    if (emulate && mouseFingerDown_) {
        mouseFingerDown_ = false;
        Input::FeedTouch(0, TouchPhase::Ended, at);
    }
}

void SdlBackend::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    Vector2 at{f.x * static_cast<float>(Screen::width),
               (1 - f.y) * static_cast<float>(Screen::height)};
    if (event.type == SDL_FINGERDOWN) {
        int slot = FingerSlot(f.fingerId, true);
        if (slot < 0) return;
        Input::FeedTouch(slot, TouchPhase::Began, at);
        beganThisFrame_.push_back(slot);
        return;
    }
    int slot = FingerSlot(f.fingerId, false);
    if (slot < 0) return;
    if (event.type == SDL_FINGERMOTION) {
        Input::FeedTouch(slot, TouchPhase::Moved, at);
        return;
    }
    if (std::find(beganThisFrame_.begin(), beganThisFrame_.end(), slot) != beganThisFrame_.end()) {
        deferred_.push_back(event);
        return;
    }
    Input::FeedTouch(slot, TouchPhase::Ended, at);
    fingers_.erase(f.fingerId);
}

void SdlBackend::HandleWindow(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            minimised_ = false;
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        default:
            break;
    }
    Screen::fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The screen is the drawable in pixels, never smaller than one pixel either way, so that a
// window squeezed to nothing still has an aspect ratio.
void SdlBackend::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    if (w <= 0 || h <= 0) w = windowW, h = windowH;
    Screen::width = std::max(1, w);
    Screen::height = std::max(1, h);
    float ratio = options_.pixelRatio;
#ifdef ORRERY_WEB
    // The canvas has the page's size in device pixels; a point is a CSS pixel.
    if (ratio <= 0) ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
#endif
    if (ratio <= 0 && windowW > 0) ratio = static_cast<float>(w) / static_cast<float>(windowW);
    Screen::pixelRatio = Screen::IsPixelRatio(ratio) ? ratio : 1;
}

void SdlBackend::Render(const DrawList& list, TaskRunner& tasks) {
    lastList_ = &list;
    lastTasks_ = &tasks;
    if (minimised_) {
        SDL_Delay(16);  // nothing to show; keep the frame clock from spinning
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    auto started = Clock::now();
    renderer_->Draw(list, Screen::width, Screen::height, tasks);
    double drawing = since(started);
    auto swapping = Clock::now();
    SDL_GL_SwapWindow(window_);
    drawCosts_.swapMs += since(swapping);
    double prepare = renderer_->lastTimes().prepareMs;
    drawCosts_.rendererMs += prepare;
    drawCosts_.glCallsMs += std::max(0.0, drawing - prepare);
    ++drawCosts_.frames;
}

bool SdlBackend::RenderToPixels(int width, int height, Pixels& out) {
    if (!lastList_ || !lastTasks_ || width <= 0 || height <= 0) return false;
    return renderer_->DrawToPixels(*lastList_, width, height, *lastTasks_, out);
}

bool SdlBackend::SaveScreenshot(const std::string& path, int width, int height,
                                std::string& error) {
    Pixels pixels;
    if (!RenderToPixels(width, height, pixels)) {
        error = "the frame could not be drawn at " + std::to_string(width) + "x" +
                std::to_string(height);
        return false;
    }
    return WritePng(path, pixels, error);
}

void SdlBackend::PlaySound(const SoundSource& sound) {
    if (audio_) audio_->Play(sound);
}

void SdlBackend::StopSound(const SoundSource& sound) {
    if (audio_) audio_->Stop(sound);
}

void SdlBackend::RequestFullScreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("full screen refused: ") + SDL_GetError());
    }
    Screen::fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    UpdateScreenSize();
}

}  // namespace orrery
