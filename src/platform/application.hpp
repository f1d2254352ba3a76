#pragma once
// Where the application keeps its files, and how it ends.
#include <string>

namespace orrery {

struct Application {
    static inline bool isEditor = false;
    // Empty until the program chooses its folders: nothing is read or written before that.
    static inline std::string dataPath;
    static inline std::string persistentDataPath;
    static inline std::string documentsPath;
    static inline bool quitRequested = false;

    // Marks the run as over and asks the backend to close; programs end after the frame.
    static void Quit();
    // Puts all three folders under one directory, as --data-dir asks.
    static void UseDataDir(const std::string& dir) {
        dataPath = dir + "/data";
        persistentDataPath = dir + "/persistent";
        documentsPath = dir + "/documents";
    }
    // The folders of the user who runs the program: persistent data under $XDG_DATA_HOME
    // (else ~/.local/share), documents in the XDG documents folder (else ~/Documents), data
    // in the install's share folder or beside the binary in a build tree. Nothing is created
    // here; whoever writes first creates what is missing.
    static void UseStandardFolders();
};

}  // namespace orrery
