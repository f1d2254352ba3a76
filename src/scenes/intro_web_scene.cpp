// "intro web": the browser's menu. A page cannot close its tab, so there is no quit button,
// and full screen is asked for from inside the press.
#include "scenes/front_end_scenes.hpp"

namespace orrery {

void BuildIntroWebScene(World& world) {
    BuildIntroMenu(world, {.fullScreen = true, .fullScreenOnPress = true, .close = false});
}

}  // namespace orrery
