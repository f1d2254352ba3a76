#pragma once
// Frame clock, set by the world at the start of every frame.

namespace orrery {

struct Time {
    static inline float deltaTime = 0;          // seconds of the last frame
    static inline float unscaledDeltaTime = 0;  // the same, unaffected by time scaling
    static inline float time = 0;               // seconds since the world began
    static inline int frameCount = 0;

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = 0;
        frameCount = 0;
    }
};

}  // namespace orrery
