#pragma once
// The screen in pixels; the origin of screen coordinates is the bottom left, y grows upwards.
// The backend keeps these up to date; the game asks for full screen and learns the outcome
// from fullScreen once the backend has granted it. The interface is sized in points: one point
// is pixelRatio pixels (the device's pixel ratio), so a control keeps its size to a finger.

namespace orrery {

struct Screen {
    static constexpr int kStartWidth = 1280;
    static constexpr int kStartHeight = 720;
    static inline int width = kStartWidth;
    static inline int height = kStartHeight;
    static inline bool fullScreen = false;
    static constexpr float kMaxPixelRatio = 8;
    static inline float pixelRatio = 1;

    static void Reset() {
        width = kStartWidth;
        height = kStartHeight;
        fullScreen = false;
        pixelRatio = 1;
    }

    // Above 0 and at most kMaxPixelRatio; NaN is not a ratio.
    static bool IsPixelRatio(float ratio) { return ratio > 0 && ratio <= kMaxPixelRatio; }
    static float widthInPoints() { return static_cast<float>(width) / pixelRatio; }
    static float heightInPoints() { return static_cast<float>(height) / pixelRatio; }

    static void RequestFullScreen(bool on);
};

}  // namespace orrery
