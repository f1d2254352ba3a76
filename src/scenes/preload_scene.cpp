// The asset preload: a scene that only leads on to "main" once it has started.
#include "frontend/credits.hpp"
#include "scenes/front_end_scenes.hpp"
#include "scenes/menu_content.hpp"

namespace orrery {

void BuildPreloadScene(World& world) {
    MakeMenuCamera(world);
    MakeMenuText(world, "Loading", Anchor::Center, {0, 0}, "Loading...", 32);
    world.CreateObject("Assets")->AddComponent<Assets>();
}

}  // namespace orrery
