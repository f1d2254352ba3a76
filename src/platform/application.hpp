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
    // False where the program cannot end itself (a page: closing it is the browser's), so that
    // Quit does nothing and the menus offer no quit.
    static inline bool canQuit = true;
    // Screenshots: beside the data folder in a build tree or under --data-dir, the player's
    // pictures folder for an installed game, which must not write beside its data.
    static inline std::string screenshotsPath;
    // Where paths shown in the interface and the log are relative to; empty shows them whole.
    // The lab sets its data folder, so that a run prints the same wherever its folder is.
    static inline std::string shownRoot;

    // Marks the run as over and asks the backend to close; programs end after the frame. Does
    // nothing where the program cannot quit.
    static void Quit();
    // The path as the interface and the log show it: relative to shownRoot when under it.
    static std::string ShownPath(const std::string& path);
    // Puts all three folders under one directory, as --data-dir asks.
    static void UseDataDir(const std::string& dir) {
        dataPath = dir + "/data";
        persistentDataPath = dir + "/persistent";
        documentsPath = dir + "/documents";
        screenshotsPath = dir + "/Screenshots";
    }
    // The folders of the user who runs the program: persistent data under $XDG_DATA_HOME
    // (else ~/.local/share), documents in the XDG documents folder (else ~/Documents), data
    // in the install's share folder or beside the binary in a build tree, and screenshots in
    // the XDG pictures folder (else ~/Pictures) when installed. Nothing is created here;
    // whoever writes first creates what is missing.
    static void UseStandardFolders();
};

}  // namespace orrery
