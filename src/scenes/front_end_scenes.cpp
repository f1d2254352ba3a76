#include "scenes/front_end_scenes.hpp"

#include "scenes/scenes.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

void RegisterFrontEndScenes(World& world) {
    world.RegisterScene(kLoaderScene, BuildLoaderScene);
    world.RegisterScene("attract", BuildAttractScene);
    world.RegisterScene("intro", BuildIntroScene);
    world.RegisterScene("intro web", BuildIntroWebScene);
    world.RegisterScene("intro mobile", BuildIntroMobileScene);
    world.RegisterScene("credits", BuildCreditsScene);
    world.RegisterScene("systems", BuildSystemsScene);
    world.RegisterScene(kPreloadScene, BuildPreloadScene);
}

}  // namespace orrery
