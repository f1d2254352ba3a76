#pragma once
// The look of planets and stars: the set-up of a body's material, trail, light, halo and rings,
// the timed flares of stars, and a star's class colours and collapse. A planet's template names
// it; the play layer shows a merge through it.
#include "simulation/bodies.hpp"

namespace orrery {

class BodyLook : public PlanetLook {
  public:
    void SetUp(Planet& planet) const override;
    void Update(Planet& planet) const override;
    void ShowMass(Planet& planet, float mass, Vector3 at) const override;
    void ShowCollapsed(Planet& planet) const override;

    // The one look every template names.
    static const BodyLook& Instance();
};

// The glow and its light take the colour of the star's class, the disc keeping its own: from
// the star's first frame, and at each change of mass.
void ShowClassGlow(Planet& planet);
void TintHalo(Planet& planet, Color colour);

// A comet's tail points away from the pull it feels and grows with it.
void TurnTail(Comet& comet);
// The same in two halves: the tail's strength and angle from the comet's own values, which any
// thread may take, and their showing on its object, which the frame's serial pass does.
struct TailPose {
    float strength;
    float angle;
};
TailPose TailOf(const Comet& comet);
// A tail of that strength, pointing `angle` degrees from the x axis.
void ShowTail(Comet& comet, float strength, float angle);

}  // namespace orrery
