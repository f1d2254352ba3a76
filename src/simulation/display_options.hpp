#pragma once
// How the player asked the game to be shown, set once from the command line (or the page's
// address) before the first scene: captions of what happens, high-contrast interface colours,
// and reduced motion. Every option is off by default, and off changes nothing.
namespace orrery {

struct DisplayOptions {
    // Lines such as "Earth placed" shown on screen and written to the log.
    static inline bool captions = false;
    static inline bool highContrast = false;
    // The showcase's bodies drift at half speed; merge bursts and supernova shells are drawn at
    // half their brightness.
    static inline bool reducedMotion = false;

    static void Reset() { captions = highContrast = reducedMotion = false; }
};

}  // namespace orrery
