#pragma once
// The camera tutorial: pinch, then drag, then pan, each step once.
#include "simulation/game_state.hpp"

namespace orrery {

void PinchedCamera(GameState& game);
void DraggedCamera(GameState& game);
void PannedCamera(GameState& game);

}  // namespace orrery
