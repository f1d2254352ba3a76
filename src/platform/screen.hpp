#pragma once
// The screen in pixels; the origin of screen coordinates is the bottom left, y grows upwards.
// The backend keeps these up to date; the game asks for full screen and learns the outcome
// from fullScreen once the backend has granted it.

namespace orrery {

struct Screen {
    static constexpr int kStartWidth = 1280;
    static constexpr int kStartHeight = 720;
    static inline int width = kStartWidth;
    static inline int height = kStartHeight;
    static inline bool fullScreen = false;

    static void Reset() {
        width = kStartWidth;
        height = kStartHeight;
        fullScreen = false;
    }

    static void RequestFullScreen(bool on);
};

}  // namespace orrery
