// The loader: the first scene of the run. Its "Persistent" object carries the idle timer and
// the statistics and lives through every later scene.
#include "frontend/load_script.hpp"
#include "scenes/front_end_scenes.hpp"
#include "scenes/loader_statistics.hpp"
#include "scenes/menu_content.hpp"

namespace orrery {

void BuildLoaderScene(World& world) {
    MakeMenuCamera(world);
    MakeMenuText(world, "Loading", Anchor::Center, {0, 0}, "Loading...", 32);
    SceneObject* persistent = world.CreateObject("Persistent");
    persistent->AddComponent<LoadScript>();
    AddLoaderStatistics(*persistent);
}

}  // namespace orrery
