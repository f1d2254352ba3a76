#pragma once
// Build-wide values every scene reads. The platform string tells the builds apart:
// "pc" desktop, "webgl" web, "mobile" mobile.
#include <string>

namespace orrery {

struct Globals {
    static inline std::string version = "mobile";
    static inline std::string mobile = "android";
    static inline bool volumeOn = true;

    // The settings file: the sound switch and the two tutorial flags.
    static void SaveGame();
    static void LoadGame();
};

}  // namespace orrery
