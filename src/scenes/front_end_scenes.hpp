#pragma once
// The scenes around play: the loader, attract mode, the three intro menus, the credits and the
// asset preload. Each is built by its own file.
#include "platform/world.hpp"

namespace orrery {

void BuildLoaderScene(World& world);
void BuildAttractScene(World& world);
void BuildIntroScene(World& world);
void BuildIntroWebScene(World& world);
void BuildIntroMobileScene(World& world);
void BuildCreditsScene(World& world);
void BuildSystemsScene(World& world);
void BuildPreloadScene(World& world);

// What the three intro menus differ in.
struct IntroControls {
    bool fullScreen = false;         // a full-screen button
    bool fullScreenOnPress = false;  // switched from inside the press (browsers need this)
    bool close = false;              // a button that quits
};
void BuildIntroMenu(World& world, const IntroControls& controls);

}  // namespace orrery
