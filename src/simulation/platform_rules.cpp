#include "simulation/platform_rules.hpp"

#include "simulation/globals.hpp"

namespace orrery {

namespace {
constexpr Platform kPlatforms[] = {
    {.name = "pc",
     .keepsStatistics = true,
     .warnsOfIdleReturn = true,
     .playsTheme = true,
     .repeatsTutorials = true},
    {.name = "webgl",
     .introScene = "intro web",
     .playScene = "main web",
     .startsAtLoader = false,
     .readsMouse = true,
     .menuShowsSwitches = true},
    {.name = "mobile",
     .introScene = "intro mobile",
     .playScene = "main mobile",
     .menuReadsSettings = true,
     .mobileSystem = true},
};
// Any other platform string: the first scenes, and none of the builds' particular ways.
constexpr Platform kOtherPlatform{};
}  // namespace

const Platform& PlatformNamed(std::string_view name) {
    for (const Platform& platform : kPlatforms) {
        if (platform.name == name) return platform;
    }
    return kOtherPlatform;
}

bool IsKnownPlatform(std::string_view name) {
    return &PlatformNamed(name) != &kOtherPlatform;
}

const Platform& CurrentPlatform() {
    return PlatformNamed(Globals::version);
}

}  // namespace orrery
