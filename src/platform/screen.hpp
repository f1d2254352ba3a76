#pragma once
// The screen in pixels; the origin of screen coordinates is the bottom left, y grows upwards.

namespace orrery {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline bool fullScreen = false;
};

}  // namespace orrery
