// "intro": the desktop kiosk's menu.
#include "scenes/front_end_scenes.hpp"

namespace orrery {

void BuildIntroScene(World& world) {
    BuildIntroMenu(world, {.fullScreen = true, .fullScreenOnPress = false, .close = true});
}

}  // namespace orrery
