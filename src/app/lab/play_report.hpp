#pragma once
// What `orrery-lab play` prints: the state a run leaves, as JSON.
#include <string>

#include "app/lab/session.hpp"

namespace orrery::lab {

// The scene, the play controller's state, the bodies, the camera rig, the labels, what is
// shown, the dock, the log, the sounds played, whether the game quit, and the game's files;
// with `interface`, also every element the interface shows and where.
std::string PlayReport(Session& session, int framesRun, bool interface = false);

}  // namespace orrery::lab
