#pragma once
// The windowed backend on SDL's offscreen driver, for tests that draw or push input events:
// a window that is never shown, no sound, no vsync.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/rendering.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/world.hpp"

namespace orrery::testing {

inline std::unique_ptr<SdlBackend> OpenOffscreen(int width, int height, std::string& error,
                                                 bool mouseAsTouch = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.sound = false;
    options.mouseAsTouch = mouseAsTouch;
    options.allowInvisibleDriver = true;
    return SdlBackend::Open(options, error);
}

// The main camera 15 units back along -z, looking at the origin over a black sky.
inline void AddMainCamera(World& world) {
    SceneObject* camera = world.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.localPosition = {0, 0, -15};
    camera->AddComponent<Camera>()->background = {0, 0, 0, 1};
}

}  // namespace orrery::testing
