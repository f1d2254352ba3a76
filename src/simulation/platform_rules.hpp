#pragma once
// What the platform string changes, in one table: each question the code asks of the build,
// and the scenes each build leads to. Every change of scene that depends on the build reads
// its scene from here, so the three builds cannot drift apart.
#include <string_view>

namespace orrery {

// The first scene of the builds that keep "Persistent"; no game code loads it by name.
inline constexpr const char* kLoaderScene = "loader";
// The scene that preloads assets and goes on to "main".
inline constexpr const char* kPreloadScene = "preload";

struct Platform {
    std::string_view name;
    const char* introScene = "intro";
    const char* playScene = "main";
    // The web build starts at its menu without a loader, so it keeps no statistics and never
    // returns to attract mode.
    bool startsAtLoader = true;
    // The mouse drives play, the dock and the camera's orbit; otherwise touches do.
    bool readsMouse = false;
    // The desktop kiosk's ways: statistics, the countdown before the idle return, the theme
    // with the first dropped body, and tutorials shown in every game whatever the done flags.
    bool keepsStatistics = false;
    bool warnsOfIdleReturn = false;
    bool playsTheme = false;
    bool repeatsTutorials = false;
    // The menu sets its volume and full-screen images when it starts.
    bool menuShowsSwitches = false;
    // The menu reads the settings file when it starts.
    bool menuReadsSettings = false;
    // The mobile system string applies: an iOS app does not quit itself, so its menu has no
    // close control.
    bool mobileSystem = false;

    bool readsTouches() const { return !readsMouse; }
    const char* firstScene() const { return startsAtLoader ? kLoaderScene : introScene; }
};

// The row of a platform string: "pc", "webgl" or "mobile". Any other string plays the "intro"
// and "main" scenes with none of the builds' particular ways.
const Platform& PlatformNamed(std::string_view name);
// True for "pc", "webgl" and "mobile", the strings a build may be given.
bool IsKnownPlatform(std::string_view name);
// The row of Globals::version.
const Platform& CurrentPlatform();

}  // namespace orrery
