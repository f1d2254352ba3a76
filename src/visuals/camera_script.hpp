#pragma once
// The camera controller on the main camera, active in camera mode.
#include "platform/scene_object.hpp"

namespace orrery {

class GameScript;

class CameraScript : public ComponentOf<CameraScript> {
public:
    Ref<SceneObject> holder;

    void Awake() override;
    // Puts the view back: holder at the view centre without rotation, camera at z = -15.
    void Reset();

private:
    Ref<GameScript> gameScript;
};

}  // namespace orrery
