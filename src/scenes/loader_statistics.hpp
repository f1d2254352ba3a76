#pragma once
// The statistics the loader's "Persistent" object carries through the run. Builds that keep
// statistics give it the database; the page, which has none, gives it nothing, so that it links
// no SQLite. Which one a program gets is chosen when it is linked.
#include "platform/world.hpp"

namespace orrery {

void AddLoaderStatistics(SceneObject& persistent);

}  // namespace orrery
