#include "simulation/play_statistics.hpp"

#include "platform/world.hpp"

namespace orrery {

PlayStatistics* FindStatistics(const World& world) {
    SceneObject* persistent = world.Find("Persistent");
    return persistent ? persistent->GetComponent<PlayStatistics>() : nullptr;
}

}  // namespace orrery
