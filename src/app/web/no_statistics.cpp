// The page keeps no statistics: its first scene is "intro web", and its loader, never shown,
// carries no database.
#include "scenes/loader_statistics.hpp"

namespace orrery {

void AddLoaderStatistics(SceneObject&) {}

}  // namespace orrery
