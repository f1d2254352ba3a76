#pragma once
// Templates of the play scene: bodies and the effects around them.
#include "platform/world.hpp"

namespace orrery {

class Planet;

// A body's disc is drawn at the distance at which it touches: its radius (3 per unit of scale)
// over 10, so that two bodies merge when their discs meet.
inline constexpr float kBodyMeshRadius = 0.3f;
// However far away, a body stays a dot the eye can find.
inline constexpr float kBodyMinPoints = 1.5f;
// A body's trail is narrower than its disc, so the body stays in sight at the trail's head.
inline constexpr float kTrailWidthPerScale = 2 * kBodyMeshRadius * 0.6f;
inline constexpr float kTrailMinPoints = 1;

void AddBodyTrail(SceneObject& body);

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

}  // namespace orrery
