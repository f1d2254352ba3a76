#pragma once
// Templates of the play scene: bodies and the effects around them.
#include "platform/world.hpp"

namespace orrery {

class Planet;

// Bodies are drawn at their collision radius (3 per unit of scale), so that bodies merge when
// they are seen to touch.
inline constexpr float kBodyMeshRadius = 3;

struct BodyTemplates {
    SceneObject* planet;
    SceneObject* asteroid;
    SceneObject* comet;
    SceneObject* explosion;
    SceneObject* halo;
    SceneObject* rings;
    SceneObject* flare;
    SceneObject* supernova;
    SceneObject* blackHole;

    // Gives a body the effect templates it may need: halo, rings, flares, collapse.
    void LinkEffects(Planet& planet) const;
};

BodyTemplates MakeBodyTemplates(World& world);

// Lets a tap in camera mode pick the body: a trigger sphere, larger than the body, that the
// pointer gestures pass through.
void AddPickSphere(SceneObject& body);

}  // namespace orrery
