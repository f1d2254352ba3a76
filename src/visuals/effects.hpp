#pragma once
// Short-lived effects around the bodies: flares on a star's rim, the supernova shell and the
// black-hole visual that follows a collapsed star.
#include "platform/scene_object.hpp"

namespace orrery {

class FlareScript : public ComponentOf<FlareScript> {
  public:
    Ref<SceneObject> parentObj;
    float xOffset = 0;
    float yOffset = 0;

    void Awake() override;
    void Update() override;
};

class Supernova : public ComponentOf<Supernova> {
  public:
    void Awake() override;
    void Update() override;
};

class BlackHole : public ComponentOf<BlackHole> {
  public:
    Ref<SceneObject> parentObj;

    void Awake() override;
    void Update() override;
    static Vector3 LerpByDistance(Vector3 a, Vector3 b, float x);

  private:
    Ref<SceneObject> camHolder;
};

}  // namespace orrery
