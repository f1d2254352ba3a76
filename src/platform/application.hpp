#pragma once
// Where the application keeps its files, and how it ends.
#include <string>

namespace orrery {

struct Application {
    static inline bool isEditor = false;
    static inline std::string dataPath = ".";
    static inline std::string persistentDataPath = ".";
    static inline std::string documentsPath = ".";
    static inline bool quitRequested = false;

    static void Quit() { quitRequested = true; }
    // Puts all three folders under one directory, as --data-dir asks.
    static void UseDataDir(const std::string& dir) {
        dataPath = dir + "/data";
        persistentDataPath = dir + "/persistent";
        documentsPath = dir + "/documents";
    }
};

}  // namespace orrery
