#pragma once
// Attract mode: planets of random look and size appear one after another, drift towards the
// viewer while spinning and vanish, while a prompt turns; a mouse release opens the menu.
#include <array>
#include <vector>

#include "platform/component.hpp"
#include "platform/rendering.hpp"
#include "platform/scene_object.hpp"
#include "simulation/bodies.hpp"

namespace orrery {

class Attract : public ComponentOf<Attract> {
  public:
    Ref<SceneObject> planet;
    std::vector<Material> materials;
    Ref<SceneObject> touch;
    // The drift's share of its speed: below 1 for a player who asked for less motion.
    float driftScale = 1;

    void Update() override;

    const std::vector<Ref<Planet>>& showcase() const { return planets; }

  private:
    void AddPlanet();
    void MovePlanets();

    std::array<float, 7> scales = {0.2f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.6f};
    std::vector<Ref<Planet>> planets;
    float rate = 0.2f;
    float curTime = 0;
};

}  // namespace orrery
