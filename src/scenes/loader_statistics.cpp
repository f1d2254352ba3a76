#include "scenes/loader_statistics.hpp"

#include "frontend/db.hpp"

namespace orrery {

void AddLoaderStatistics(SceneObject& persistent) {
    persistent.AddComponent<DB>();
}

}  // namespace orrery
