// "intro mobile": the phone and tablet menu. Apps there always fill the screen.
#include "scenes/front_end_scenes.hpp"

namespace orrery {

void BuildIntroMobileScene(World& world) {
    BuildIntroMenu(world, {.fullScreen = false, .fullScreenOnPress = false, .close = true});
}

}  // namespace orrery
