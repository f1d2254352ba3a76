#include "scenes/front_end_scenes.hpp"

#include "scenes/contrast.hpp"
#include "scenes/scenes.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

void RegisterFrontEndScenes(World& world) {
    RegisterShownScene(world, kLoaderScene, BuildLoaderScene);
    RegisterShownScene(world, "attract", BuildAttractScene);
    RegisterShownScene(world, "intro", BuildIntroScene);
    RegisterShownScene(world, "intro web", BuildIntroWebScene);
    RegisterShownScene(world, "intro mobile", BuildIntroMobileScene);
    RegisterShownScene(world, "credits", BuildCreditsScene);
    RegisterShownScene(world, "systems", BuildSystemsScene);
    RegisterShownScene(world, kPreloadScene, BuildPreloadScene);
}

}  // namespace orrery
