#pragma once
// The screen in pixels; the origin of screen coordinates is the bottom left, y grows upwards.
// The backend keeps these up to date; the game asks for full screen and learns the outcome
// from fullScreen once the backend has granted it.

namespace orrery {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline bool fullScreen = false;

    static void RequestFullScreen(bool on);
};

}  // namespace orrery
