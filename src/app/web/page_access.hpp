#pragma once
// The page's live region and its list of the screen's controls, for screen readers.
#include "platform/world.hpp"

namespace orrery::web {

// From now on the game's lines go to the page, and the page may list and press the controls
// of this world.
void ConnectPageAccess(World& world);

}  // namespace orrery::web
