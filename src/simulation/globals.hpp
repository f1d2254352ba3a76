#pragma once
// Build-wide values every scene reads. The platform string tells the builds apart:
// "pc" desktop, "webgl" web, "mobile" mobile.
#include <string>

#include "platform/audio.hpp"

namespace orrery {

struct Globals {
    static inline std::string version = "mobile";
    static inline std::string mobile = "android";
    // The engine's sound switch under the game's name: every sound obeys it in one place.
    static inline bool& volumeOn = AudioListener::enabled;

    // The settings file keeps the sound switch and the two tutorial flags. The front end reads
    // and writes it; the layers below it save through this writer, which the game's reset
    // sets to the front end's.
    static inline void (*writeSettings)() = nullptr;
    static void SaveGame() {
        if (writeSettings) writeSettings();
    }
};

}  // namespace orrery
